// The level's pools: made at creation in list order, handed out live, growing past their stock,
// and hit effects that come back by themselves.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/ExplosiveBullet.h"
#include "game/combat/RifleBullet.h"
#include "tests/game/combat/CombatFixture.h"

namespace rb {
namespace {

using BulletPoolTest = test::CombatTest;

TEST_F(BulletPoolTest, ThePoolMakesBulletsFirstThenEffectsEachInListOrder) {
    BulletPool& pool = Pool();
    // combat_Rifle 4, combat_EnemyRifle 2, combat_Launcher 2, then HitEnemy 2 and Explosion 1.
    std::vector<std::string> expected;
    // The player's four and the enemies' two come from templates of the same name, so names alone
    // give six equal entries. The loop further down tells them apart by their weapon data.
    for (int i = 0; i < 6; ++i) expected.push_back("RifleBullet");
    for (int i = 0; i < 2; ++i) expected.push_back("Shell");
    for (int i = 0; i < 2; ++i) expected.push_back("HitEnemyEffect");
    expected.push_back("ExplosionEffect");
    std::vector<std::string> made;
    for (Transform* child : pool.transform().children()) {
        made.push_back(child->gameObject().name());
        EXPECT_FALSE(child->gameObject().activeSelf()) << made.back() << " waits inactive";
    }
    EXPECT_EQ(made, expected);
    // The first four rifle bullets are the player's, the next two the enemies'.
    const auto& children = pool.transform().children();
    for (int i = 0; i < 6; ++i) {
        const Bullet* b = children[static_cast<size_t>(i)]->gameObject().GetComponent<Bullet>();
        // Stops the test here on a child without a Bullet, as the next line dereferences it.
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->bulletData()->Type, i < 4 ? BulletType::Rifle : BulletType::EnemyBullet) << "child " << i;
        EXPECT_EQ(b->bulletPool(), &pool);
    }
}

TEST_F(BulletPoolTest, TakingPastTheStockHandsOutLiveTopUpsThatJoinThePoolOnReturn) {
    auto rifle = Asset("combat_Rifle");
    // Retuned before Pool() is called, since the pool shares this loaded asset. The short flight
    // brings each bullet back well within the 0.5 s run below.
    rifle->FlyTime = 0.2f;
    BulletPool& pool = Pool();
    const int stock = rifle->AmountInPool;
    // Counts the enemies' rifle bullets too, as they have the same component: 4 + 2 = 6 here. The
    // later checks therefore compare against this number and not against the stock.
    const int before = ChildrenWith<RifleBullet>(pool);
    std::set<Bullet*> taken;
    // With a stock of 4 this takes six bullets, so the last two have to be made on demand.
    for (int i = 0; i < stock + 2; ++i) {
        Bullet* b = pool.TakeBullet(BulletType::Rifle);
        ASSERT_NE(b, nullptr);
        // The rifle template is kept inactive in content: a top-up copy of it must still be live.
        EXPECT_TRUE(b->gameObject().activeSelf()) << "bullet " << i;
        EXPECT_EQ(b->bulletData(), rifle) << "bullet " << i;
        // The insert reports false for a pointer already in the set, which would mean one bullet
        // was given to two shooters at once.
        EXPECT_TRUE(taken.insert(b).second) << "handed out twice";
        b->Shoot({0, 1, 0}, {0, 1, 1});
    }
    // The top-ups already hang under the pool while still in flight, so the count rises from 6 to
    // 8 before anything returns.
    EXPECT_EQ(ChildrenWith<RifleBullet>(pool), before + 2);
    world.RunFor(0.5f);
    for (Bullet* b : taken) EXPECT_FALSE(b->gameObject().activeSelf());
    std::set<Bullet*> again;
    for (int i = 0; i < stock + 2; ++i) again.insert(pool.TakeBullet(BulletType::Rifle));
    // Sets compare without regard to order, so the pool may hand the bullets back in another
    // sequence as long as they are the same six.
    EXPECT_EQ(again, taken) << "the top-ups came back into the pool";
    EXPECT_EQ(ChildrenWith<RifleBullet>(pool), before + 2) << "and nothing new was made";
}

TEST_F(BulletPoolTest, HitEffectsPlayFromThePoolAndComeBackAfterTheirDuration) {
    BulletPool& pool = Pool();
    pool.PlayParticle({1, 2, 3}, ParticleType::HitEnemy);
    world.RunFor(0.2f);
    // Started 0.2 s after the first, so that the two effects end at different times and each
    // return can be seen on its own.
    pool.PlayParticle({4, 5, 6}, ParticleType::HitEnemy);
    EXPECT_EQ(ActiveEffects(pool), 2) << "two pooled effects";
    std::vector<HitParticle*> playing;
    for (Transform* child : pool.transform().children())
        if (child->gameObject().activeSelf())
            if (auto* e = child->gameObject().GetComponent<HitParticle>()) playing.push_back(e);
    ASSERT_EQ(playing.size(), 2u);
    for (HitParticle* e : playing) {
        EXPECT_TRUE(e->particle()->isPlaying());
        const Vector3 p = e->transform().position();
        EXPECT_TRUE(p == Vector3(1, 2, 3) || p == Vector3(4, 5, 6));
    }
    // 0.5 s each: the first is back at 0.5, the second at 0.7.
    world.RunFor(0.32f);
    // The clock is at 0.2 + 0.32 = 0.52 s: past the first effect's end, before the second's. The
    // next step takes it to 0.72 s and past both.
    EXPECT_EQ(ActiveEffects(pool), 1);
    world.RunFor(0.2f);
    EXPECT_EQ(ActiveEffects(pool), 0);
    // The pointers gathered during play are still good here because returning effects are
    // deactivated, not destroyed.
    for (HitParticle* e : playing) EXPECT_EQ(e->particle()->particleCount(), 0) << "stopped and cleared";
}

TEST_F(BulletPoolTest, AnEffectPoolRunDryGrowsByTheEffectsStillPlaying) {
    BulletPool& pool = Pool();
    // The stock holds a single explosion, so the second and third calls find the pool dry and each
    // get a new effect.
    for (int i = 0; i < 3; ++i) pool.PlayParticle({0, 0, 0}, ParticleType::Explosion);
    EXPECT_EQ(ActiveEffects(pool), 3);
    world.RunFor(1.1f);
    EXPECT_EQ(ActiveEffects(pool), 0);
    // The two HitEnemy effects plus three explosions, one from stock and two made on demand. The
    // extra ones stay in the pool after playing.
    EXPECT_EQ(ChildrenWith<HitParticle>(pool), 2 + 3);
}

TEST_F(BulletPoolTest, APoolWithoutEffectsOrAnUnknownTypeLogsInsteadOfFailing) {
    LogCapture log;
    GameObject& object = world.Create("Pool");
    auto& pool = object.AddComponent<BulletPool>();
    // A pool component added in code has empty settings lists, so it makes no children and has no
    // entry for any type. Both calls below then take the missing-key path.
    EXPECT_EQ(object.transform().childCount(), 0);
    pool.PlayParticle({0, 0, 0}, ParticleType::HitEnemy);
    EXPECT_EQ(pool.TakeBullet(BulletType::Rifle), nullptr);
    EXPECT_TRUE(log.Contains("no pool under key"));
}

}  // namespace
}  // namespace rb
