/*
 * Checks small helpers for signs, random picks, conditional actions, ground-plane vectors and
 * object trees, mainly at their edges: zero, empty or null containers, one-value ranges and empty
 * functions. Random tests fix the seed first, which keeps their draws repeatable. The tests on
 * destroying children run once per mode, immediate and deferred, each in a new world, because the
 * two modes differ only until the frame ends.
 */
#include "game/core/WowExtensions.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

TEST(WowExtensions, SignCountsZeroAsNegative) {
    struct Case {
        float value;
        int sign;
    };
    // Negative zero compares equal to zero and so gets -1 as well. The value 1e-30 gives 1, which
    // rules out a tolerance around zero.
    for (Case c : {Case{0.0f, -1}, Case{-0.0f, -1}, Case{1e-30f, 1}, Case{0.5f, 1}, Case{-3.0f, -1}})
        EXPECT_EQ(WowExtensions::Sign(c.value), c.sign) << "Sign(" << c.value << ")";
}

TEST(WowExtensions, ARandomElementOfNothingIsEmptyWithoutError) {
    std::vector<int> empty;
    EXPECT_EQ(WowExtensions::GetRandomElement(empty), nullptr);
    // A null pointer to a container is treated like an empty container, so callers need no check
    // of their own before asking.
    std::vector<int>* missing = nullptr;
    EXPECT_EQ(WowExtensions::GetRandomElement(missing), nullptr);
}

TEST(WowExtensions, ARandomElementReachesEveryElement) {
    Random::Seed(11);
    const std::array<int, 3> items{4, 5, 6};
    std::set<int> seen;
    // The result is a pointer to the element, null when there is none; it can be dereferenced here
    // because the array has three. With 200 draws, missing one of them is practically impossible.
    for (int i = 0; i < 200; ++i) seen.insert(*WowExtensions::GetRandomElement(items));
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6}));
}

TEST(WowExtensions, AnIntegerRangeIncludesItsTopOnlyWhenAsked) {
    Random::Seed(3);
    std::set<int> without, with;
    for (int i = 0; i < 300; ++i) {
        without.insert(WowExtensions::RandomValue(Vector2Int{2, 4}, false));
        with.insert(WowExtensions::RandomValue(Vector2Int{2, 4}, true));
    }
    EXPECT_EQ(without, (std::set<int>{2, 3}));
    EXPECT_EQ(with, (std::set<int>{2, 3, 4}));
    // With the top included, a range whose ends are equal still has one value to give.
    EXPECT_EQ(WowExtensions::RandomValue(Vector2Int{5, 5}, true), 5);
}

TEST(WowExtensions, FloatRangesStayBetweenTheirEnds) {
    Random::Seed(5);
    for (int i = 0; i < 200; ++i) {
        const float a = WowExtensions::RandomValue(Vector2{-1.5f, 2.5f});
        const float b = WowExtensions::RandomValue(Vector2Int{3, 4});
        // Both ends are accepted, so the test doesn't depend on whether a draw can hit the top
        // exactly.
        EXPECT_TRUE(a >= -1.5f && a <= 2.5f) << a;
        EXPECT_TRUE(b >= 3.0f && b <= 4.0f) << b;
    }
}

TEST(WowExtensions, WithRunsItsActionOnlyWhenSetAndAllowed) {
    int value = 1;
    auto twice = [](int& v) { v *= 2; };
    // The same object comes back, not a copy, so calls can be chained. The value goes from 1 to 2
    // here, stays 2 when the condition is false, and becomes 4 when the predicate returns true.
    EXPECT_EQ(&WowExtensions::With(value, twice), &value);
    EXPECT_EQ(value, 2);
    WowExtensions::With(value, twice, false);
    EXPECT_EQ(value, 2);
    WowExtensions::With(value, twice, [] { return true; });
    EXPECT_EQ(value, 4);
    // Calling an empty std::function would throw std::bad_function_call, so it has to be
    // recognised before the call.
    WowExtensions::With(value, std::function<void(int&)>{});
    EXPECT_EQ(value, 4) << "an empty action is skipped";
}

TEST(WowExtensions, GroundPlaneConversions) {
    EXPECT_EQ(WowExtensions::XZOnly({1, 2, 3}), (Vector3{1, 0, 3}));
    // The second component of the 2D vector carries z, not y, and the conversions below put it
    // back into z with a height of 0.
    EXPECT_EQ(WowExtensions::ToXZVector2({1, 2, 3}), (Vector2{1, 3}));
    EXPECT_EQ(WowExtensions::ToXZVector3(Vector2{4, 5}), (Vector3{4, 0, 5}));
    EXPECT_EQ(WowExtensions::ToXZVector3(Vector2Int{4, 5}), (Vector3Int{4, 0, 5}));
}

TEST(WowExtensions, ActivateAndDeactivateTheComponentsObject) {
    test::TestWorld world;
    GameObject& object = world.Create("Lamp");
    Transform& t = object.transform();
    WowExtensions::Deactivate(t);
    EXPECT_FALSE(object.activeSelf());
    WowExtensions::Activate(t);
    EXPECT_TRUE(object.activeSelf());
}

TEST(WowExtensions, DestroyChildrenAtOnceOrAtTheEndOfTheFrame) {
    for (bool immediate : {true, false}) {
        test::TestWorld world;
        GameObject& parent = world.Create("Parent");
        // A Ref turns false once its object is gone, so it can still be tested after the
        // destruction, where a plain reference could not.
        std::vector<Ref<GameObject>> children;
        for (int i = 0; i < 3; ++i) children.emplace_back(world.Create("Child", &parent.transform()));
        GameObject& grandchild = world.Create("Grandchild", &children[0]->transform());
        Ref<GameObject> grand(grandchild);

        WowExtensions::DestroyChildren(parent.transform(), immediate);
        // Immediate mode has emptied the handles by now; deferred mode leaves the children alive
        // until the frame below has run.
        for (auto& c : children) EXPECT_EQ(static_cast<bool>(c), !immediate) << "immediate " << immediate;
        world.Frame();
        for (auto& c : children) EXPECT_FALSE(c) << "after the frame, immediate " << immediate;
        EXPECT_FALSE(grand) << "children take their own children with them";
        EXPECT_TRUE(parent.IsAlive());
        EXPECT_EQ(parent.transform().childCount(), 0);
    }
}

TEST(WowExtensions, DestroyingChildrenKillsTheirTweensFirst) {
    for (bool immediate : {true, false}) {
        test::TestWorld world;
        GameObject& parent = world.Create("Parent");
        GameObject& child = world.Create("Child", &parent.transform());
        Transform& t = child.transform();
        int updates = 0, kills = 0;
        // Getter and setter hold a reference to the child's transform, so a tween that outlived
        // the child would reach into a destroyed object.
        Tween::To<Vector3>(t, [&t] { return t.localPosition(); }, [&t](Vector3 p) { t.SetLocalPosition(p); },
                           Vector3{0, 5, 0}, 1.0f)
            .OnUpdate([&updates] { ++updates; })
            .OnKill([&kills] { ++kills; });
        world.Frame();
        // Makes sure the tween is really running; otherwise the zero updates expected later would
        // prove nothing.
        ASSERT_GT(updates, 0);
        updates = 0;

        WowExtensions::DestroyChildren(parent.transform(), immediate);
        // Checked before the next frame, so in deferred mode too the kill comes with the call,
        // while the child still exists.
        EXPECT_EQ(kills, 1) << "killed, not left to die silently; immediate " << immediate;
        world.Frame();
        EXPECT_EQ(updates, 0) << "a child on its way out is not moved again; immediate " << immediate;
        EXPECT_EQ(world.scene.System<TweenManager>().activeCount(), 0u);
    }
}

}  // namespace
}  // namespace rb
