/*
 * Checks how a DamageTaker counts hit points from Init through hits, death and RestoreHp. The
 * fixture puts it on one object with an owner that forwards hits to it and raises the damage and
 * death events, which two vectors record. Calls through the owner exercise the guard and the
 * events, while calls straight on the component show what it does by itself.
 */
#include "game/core/DamageTaker.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/core/IDamageable.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

// An owner in the way the player and the soldiers are built: it keeps its hit points in its
// DamageTaker and follows the damageable contract around it (hits on the dead are ignored, death
// is told once).
class Target final : public Component, public IDamageable {
public:
    int MaxHitPoints() const override { return _hp->MaxHitPoints(); }
    int CurrentHitPoints() const override { return _hp->CurrentHitPoints(); }
    bool IsAlive() const override { return _hp->IsAlive(); }
    void TakeDamage(int damage, BulletType type) override {
        // Leaving before the forward keeps a hit on the dead silent: neither event is raised.
        if (!_hp->IsAlive()) return;
        _hp->TakeDamage(damage, type);
        OnTakeDamage.Raise(damage, type);
        // He was alive at the top, so being dead here means this very hit killed him.
        if (!_hp->IsAlive()) OnDeath.Raise(*this, type);
    }
    void Awake() override { _hp = GetComponent<DamageTaker>(); }

private:
    Ref<DamageTaker> _hp;
};

struct DamageTakerTest : ::testing::Test {
    test::TestWorld world;
    // Members are built in declaration order, so the DamageTaker is already on the object when the
    // Target that looks it up is added.
    GameObject& object = world.Create("Soldier");
    DamageTaker& hp = object.AddComponent<DamageTaker>();
    Target& target = object.AddComponent<Target>();
    std::vector<int> damages;
    std::vector<BulletType> deaths;

    void SetUp() override {
        target.OnTakeDamage.Add(this, [this](int d, BulletType) { damages.push_back(d); });
        target.OnDeath.Add(this, [this](IDamageable& who, BulletType t) {
            EXPECT_EQ(&who, static_cast<IDamageable*>(&target));
            deaths.push_back(t);
        });
    }
};

TEST_F(DamageTakerTest, HoldsNothingUntilInitThenFullHealth) {
    EXPECT_EQ(hp.CurrentHitPoints(), 0);
    EXPECT_FALSE(hp.IsAlive());
    hp.Init(100);
    EXPECT_EQ(hp.CurrentHitPoints(), 100);
    EXPECT_EQ(hp.MaxHitPoints(), 100);
    EXPECT_TRUE(hp.IsAlive());
}

TEST_F(DamageTakerTest, AHitAtExactlyZeroChangesNothingAndTellsNobody) {
    hp.Init(10);
    target.TakeDamage(10, BulletType::Rifle);
    ASSERT_EQ(hp.CurrentHitPoints(), 0);
    damages.clear();
    deaths.clear();
    target.TakeDamage(5, BulletType::Rifle);
    // This call goes round the owner's guard, so the component itself must ignore a hit at zero.
    hp.TakeDamage(5, BulletType::Rifle);
    EXPECT_EQ(hp.CurrentHitPoints(), 0);
    EXPECT_TRUE(damages.empty());
    EXPECT_TRUE(deaths.empty());
}

TEST_F(DamageTakerTest, AnOverkillLeavesNegativeHitPointsAndDeathIsToldOnce) {
    hp.Init(10);
    target.TakeDamage(30, BulletType::Explosive);
    // 10 - 30 is kept as -20, not clamped to zero.
    EXPECT_EQ(hp.CurrentHitPoints(), -20);
    EXPECT_FALSE(target.IsAlive());
    target.TakeDamage(30, BulletType::Rifle);
    EXPECT_EQ(hp.CurrentHitPoints(), -20) << "the dead take no more damage";
    EXPECT_EQ(damages, std::vector<int>{30});
    EXPECT_EQ(deaths, std::vector<BulletType>{BulletType::Explosive}) << "the killing hit's kind, once";
}

TEST_F(DamageTakerTest, AliveOnlyAboveZero) {
    struct Case {
        int damage;
        bool alive;
    };
    // One hit either side of the boundary: 10 hit points become 1, 0 and -1, and only 1 counts as
    // alive.
    for (Case c : {Case{9, true}, Case{10, false}, Case{11, false}}) {
        hp.Init(10);
        hp.TakeDamage(c.damage, BulletType::Rifle);
        EXPECT_EQ(hp.IsAlive(), c.alive) << c.damage << " damage on 10 hit points";
    }
}

TEST_F(DamageTakerTest, RestoreBringsBackTheMaximumEvenAfterDeath) {
    hp.Init(40);
    hp.TakeDamage(55, BulletType::Rifle);
    hp.RestoreHp();
    // From -15 the value is set to 40; adding the maximum would give 25.
    EXPECT_EQ(hp.CurrentHitPoints(), 40);
    EXPECT_TRUE(hp.IsAlive());
}

}  // namespace
}  // namespace rb
