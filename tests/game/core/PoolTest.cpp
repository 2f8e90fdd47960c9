/*
 * Exercises ComponentPool and the keyed ComponentPoolDictionary with a small component copied from
 * a template. The fixture's factory counts the instances it is asked for, so a test can tell a
 * reused instance from a new one. Copies are parented to the holder object, which lets tests reach
 * the idle stock through the holder's children without going through the pool. An instance goes
 * back either by its own ReturnToPool, which calls the action the pool gave it, or through the
 * dictionary's Return. Idle instances form a stack, and several expectations rest on that order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/core/ComponentPoolDictionary.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

// A pooled component the way bullets and hit effects are: it returns itself.
class PooledShell final : public Component, public IPoolable<PooledShell> {
public:
    void SetReturnAction(ReturnAction returnAction) override { _returnAction = std::move(returnAction); }
    void ReturnToPool() override { _returnAction(*this); }
    void Fields(FieldVisitor& v) override { v("_label", _label); }
    int _label = 0;

private:
    ReturnAction _returnAction;
};
// Instantiate copies registered components only, so without this the copies would come out with no
// PooledShell.
const ComponentRegistration<PooledShell> kRegistration{"TestPooledShell"};

enum class ShellKind { Small, Large };

struct PoolTest : ::testing::Test {
    test::TestWorld world;
    // The members below build on one another: the prototype needs the template, and both need the
    // world, so the declaration order matters.
    GameObject& shellTemplate = world.scene.CreateTemplate("Shell");
    PooledShell& prototype = shellTemplate.AddComponent<PooledShell>();
    GameObject& holder = world.Create("Pool");
    int made = 0;

    // Wraps the real factory and counts before copying, so a call that yields nothing would be
    // counted too. The lambda keeps a pointer to the fixture and its own copy of the inner
    // factory; a pool using it must not outlive the fixture.
    ComponentPool<PooledShell>::Factory CountingFactory() {
        auto copy = InstantiateFactory(prototype, &holder.transform());
        return [this, copy] {
            ++made;
            return copy();
        };
    }
};

TEST_F(PoolTest, APoolOfThreeStartsWithThreeInactiveCopiesUnderItsParent) {
    prototype._label = 7;
    ComponentPool<PooledShell> pool(CountingFactory(), 3);
    EXPECT_EQ(pool.idleCount(), 3);
    ASSERT_EQ(holder.transform().childCount(), 3);
    for (Transform* child : holder.transform().children()) {
        EXPECT_FALSE(child->gameObject().activeSelf());
        ASSERT_NE(child->gameObject().GetComponent<PooledShell>(), nullptr);
        EXPECT_EQ(child->gameObject().GetComponent<PooledShell>()->_label, 7) << "copied from the template";
    }
}

TEST_F(PoolTest, TakingPastTheStockMakesANewOneAndAllReturnedJoinThePool) {
    ComponentPool<PooledShell> pool(CountingFactory(), 3);
    std::vector<PooledShell*> stocked;
    for (Transform* child : holder.transform().children())
        stocked.push_back(child->gameObject().GetComponent<PooledShell>());

    std::vector<PooledShell*> taken;
    // Three takes empty the stock and the fourth makes a new instance, which brings made from 3 to
    // 4.
    for (int i = 0; i < 4; ++i) taken.push_back(pool.Take());
    // Last pushed first.
    EXPECT_EQ(taken[0], stocked[2]);
    EXPECT_EQ(taken[1], stocked[1]);
    EXPECT_EQ(taken[2], stocked[0]);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(taken[static_cast<size_t>(i)]->gameObject().activeSelf()) << "take " << i;
    EXPECT_EQ(made, 4);
    EXPECT_EQ(pool.idleCount(), 0);

    // Returned in the order 0 to 3, so taken[3] ends on top and is the next one out.
    for (PooledShell* shell : taken) shell->ReturnToPool();
    EXPECT_EQ(pool.idleCount(), 4) << "the pool grows to its peak demand";
    for (PooledShell* shell : taken) EXPECT_FALSE(shell->gameObject().activeSelf());
    EXPECT_EQ(pool.Take(), taken[3]) << "the last returned is reused first";
    EXPECT_EQ(made, 4);
}

TEST_F(PoolTest, AnIdleInstanceDestroyedElsewhereIsNeverHandedOut) {
    ComponentPool<PooledShell> pool(CountingFactory(), 2);
    // Child 1 was made last and is therefore next in line. Destroying it forces the pool to skip a
    // dead entry and hand out child 0.
    PooledShell* top = holder.transform().GetChild(1)->gameObject().GetComponent<PooledShell>();
    PooledShell* below = holder.transform().GetChild(0)->gameObject().GetComponent<PooledShell>();
    world.scene.DestroyImmediate(top->gameObject());
    EXPECT_EQ(pool.Take(), below);
}

TEST_F(PoolTest, AFactoryWhoseTemplateIsGoneMakesNothing) {
    // An initial stock of 0 means the factory first runs in Take, after the template is gone.
    ComponentPool<PooledShell> pool(CountingFactory(), 0);
    world.scene.DestroyImmediate(shellTemplate);
    EXPECT_EQ(pool.Take(), nullptr);
}

TEST_F(PoolTest, ADictionaryKeepsOnePoolPerKey) {
    ComponentPoolDictionary<ShellKind, PooledShell> pools(2);
    pools.Add(ShellKind::Small, CountingFactory(), 1);
    pools.Add(ShellKind::Large, CountingFactory(), 2);
    PooledShell* small = pools.Take(ShellKind::Small);
    ASSERT_NE(small, nullptr);
    PooledShell* extra = pools.Take(ShellKind::Small);
    EXPECT_NE(extra, small);
    // Stocking makes 1 + 2 = 3 instances, and the second small Take makes the fourth.
    EXPECT_EQ(made, 4) << "the small pool had one; the large pool's two are untouched";

    // One goes back through the dictionary and one through its own return action. Both must land
    // in the small pool, with small on top because it came last.
    pools.Return(ShellKind::Small, *extra);
    small->ReturnToPool();
    EXPECT_EQ(pools.Take(ShellKind::Small), small);
    EXPECT_EQ(pools.Take(ShellKind::Small), extra);
}

TEST_F(PoolTest, ADictionaryAnswersAMissingKeyWithNothingAndALoggedError) {
    ComponentPoolDictionary<ShellKind, PooledShell> pools(1);
    pools.Add(ShellKind::Small, CountingFactory(), 1);
    LogCapture log;
    EXPECT_EQ(pools.Take(ShellKind::Large), nullptr);
    // Key 1 is the numeric value of ShellKind::Large, the second enumerator.
    EXPECT_TRUE(log.Contains("no pool under key 1"));
}

}  // namespace
}  // namespace rb
