/*
 * Checks which colliders Physics::OverlapSphereNonAlloc writes into a caller's array, and the
 * count it returns. Most tests query from the origin around a ring of small spheres, while the
 * others place a few shapes whose distances can be worked out by hand. The count is the number of
 * slots filled, so entries past it are leftovers from earlier calls and must not be read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "tests/engine/physics/PhysicsTestKit.h"

namespace rb {
namespace {

using test::MakeBox;
using test::MakeSphere;
using test::TestWorld;

// Thirty small spheres on a ring of radius 3 around the origin, alternating layers 8 and 9.
std::vector<Collider*> Ring(TestWorld& w, int count = 30) {
    std::vector<Collider*> ring;
    for (int i = 0; i < count; ++i) {
        // Neighbours sit 12 degrees apart, about 0.63 from centre to centre, so spheres of radius
        // 0.2 do not touch. Their far sides reach 3.2, well inside the query radius of 5.
        const float a = 2.0f * math::kPi * static_cast<float>(i) / static_cast<float>(count);
        GameObject& go =
            MakeSphere(w, "s" + std::to_string(i), {3.0f * std::cos(a), 0, 3.0f * std::sin(a)}, 0.2f, 8 + i % 2);
        ring.push_back(go.GetComponent<Collider>());
    }
    return ring;
}

TEST(OverlapSphere, FillsAFullArrayAndNeverWritesPastIt) {
    TestWorld w;
    Ring(w);
    // A made-up address that is compared and never dereferenced; a slot still holding it was not
    // written.
    Collider* sentinel = reinterpret_cast<Collider*>(uintptr_t{0x5e});
    std::array<Collider*, 24> storage;
    storage.fill(sentinel);
    // The window covers slots 2 to 21 and leaves two guard slots on each side. With 30 spheres in
    // range and room for 20, the result is the number written, not the number found.
    const int count = Physics::OverlapSphereNonAlloc({0, 0, 0}, 5.0f, std::span(storage).subspan(2, 20));
    EXPECT_EQ(count, 20);
    EXPECT_EQ(storage[0], sentinel);
    EXPECT_EQ(storage[1], sentinel);
    EXPECT_EQ(storage[22], sentinel);
    EXPECT_EQ(storage[23], sentinel);
    const std::set<Collider*> distinct(storage.begin() + 2, storage.begin() + 22);
    EXPECT_EQ(distinct.size(), 20u) << "each collider at most once";
    EXPECT_EQ(distinct.count(sentinel), 0u);
}

TEST(OverlapSphere, CountsEveryColliderInRangeOnce) {
    TestWorld w;
    const auto ring = Ring(w);
    std::array<Collider*, 64> results{};
    const int count = Physics::OverlapSphereNonAlloc({0, 0, 0}, 5.0f, results);
    ASSERT_EQ(count, 30);
    std::vector<Collider*> found(results.begin(), results.begin() + count), expected = ring;
    // Both lists are sorted by address because the query's order differs from the order of
    // creation.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

TEST(OverlapSphere, CountsEachColliderOfACompoundBodyOnItsOwn) {
    TestWorld w;
    GameObject& soldier = w.Create("soldier");
    soldier.AddComponent<Rigidbody>().SetKinematic(true);
    MakeSphere(w, "head", {0, 1.7f, 0}, 0.2f, 0, &soldier.transform());
    MakeBox(w, "chest", {0, 1.2f, 0}, {0.5f, 0.6f, 0.3f}, 0, &soldier.transform());
    MakeBox(w, "legs", {0, 0.5f, 0}, {0.4f, 1.0f, 0.3f}, 0, &soldier.transform());
    std::array<Collider*, 8> results{};
    // The head is the farthest part: its centre is about 2.12 away, within 2 + 0.2. Chest and legs
    // have their front faces at z = 0.15, 1.85 away.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 1, 2}, 2.0f, results), 3);
    // The head's centre is 0.5 away, less than 0.35 + 0.2. The chest's nearest point (0, 1.5,
    // 0.15) is about 0.40 away, just out of reach.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 1.7f, 0.5f}, 0.35f, results), 1) << "only the head";
    EXPECT_EQ(results[0]->gameObject().name(), "head");
}

TEST(OverlapSphere, KeepsToTheLayersInItsMask) {
    TestWorld w;
    Ring(w);
    std::array<Collider*, 64> results{};
    struct Case {
        LayerMask mask;
        int count;
    };
    // Layers alternate around the ring, so each of the two holds 15 of the 30 spheres; nothing is
    // on layer 0.
    for (auto [mask, count] : {Case{LayerMask::Of(8), 15}, Case{LayerMask::Of(9), 15},
                               Case{LayerMask::Of(8) | LayerMask::Of(9), 30}, Case{LayerMask::Of(0), 0}}) {
        const int n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 5.0f, results, mask);
        EXPECT_EQ(n, count) << "mask " << mask.value;
        for (int i = 0; i < n; ++i) EXPECT_TRUE(mask.Contains(results[static_cast<size_t>(i)]->gameObject().layer()));
    }
}

TEST(OverlapSphere, CountsWhatTouchesOrContainsTheSphereAndNothingFurther) {
    TestWorld w;
    struct Case {
        const char* name;
        Vector3 position;
        bool inside;
    };
    // A unit box and a sphere of radius 2 whose centre moves: touching counts, a gap does not.
    const Case cases[] = {
        {"centre inside the box", {0, 0, 0}, true},
        {"surface just reaching the face", {2.5f, 0, 0}, true},
        {"a hair beyond the face", {2.52f, 0, 0}, false},
        {"near a corner but outside", {2.0f, 2.0f, 0}, false},
        {"near a corner and touching", {1.6f, 1.6f, 0}, true},
    };
    // Its faces lie at 0.5. From (2, 2, 0) the nearest edge is 1.5 * sqrt(2) = 2.12 away, a miss
    // although the bounding boxes overlap; from (1.6, 1.6, 0) it is 1.56.
    MakeBox(w, "box", {0, 0, 0}, Vector3(1));
    std::array<Collider*, 4> results{};
    for (const Case& c : cases)
        EXPECT_EQ(Physics::OverlapSphereNonAlloc(c.position, 2.0f, results) == 1, c.inside) << c.name;
}

TEST(OverlapSphere, ListsTheNearestFirstInTheSameOrderEveryTime) {
    TestWorld w;
    Ring(w);
    // Its near face is 0.4 from the origin, against 2.8 for the ring, so it must come first
    // although it was created last.
    GameObject& closest = MakeBox(w, "closest", {0.5f, 0, 0}, Vector3(0.2f));
    std::array<Collider*, 10> first{}, second{};
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 5.0f, first), 10);
    EXPECT_EQ(first[0], closest.GetComponent<Collider>());
    // Physics steps run between the two queries. The ring spheres are practically equally far
    // away, so the comparison also needs ties to fall the same way again.
    w.RunFor(0.2f);
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 5.0f, second), 10);
    EXPECT_EQ(first, second);
}

TEST(OverlapSphere, LeavesOutTriggersUnlessAskedAndSkipsDisabledColliders) {
    TestWorld w;
    GameObject& zone = MakeBox(w, "zone", {0, 0, 0}, Vector3(1));
    zone.GetComponent<Collider>()->SetTrigger(true);
    GameObject& barrel = MakeSphere(w, "barrel", {1, 0, 0}, 0.5f);
    std::array<Collider*, 4> results{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2.0f, results), 1);
    EXPECT_EQ(results[0], barrel.GetComponent<Collider>());
    // The trigger option comes after the layer mask, so the mask has to be spelled out here.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2.0f, results, LayerMask::All(), QueryTriggers::Collide), 2);
    // No step follows, so the change must count for the very next query.
    barrel.GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2.0f, results), 0);
}

}  // namespace
}  // namespace rb
