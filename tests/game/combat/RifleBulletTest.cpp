// Rifle tracers in a real scene: what a hit on each kind of surface shows, damages and throws off,
// how a tracer moves, and when it comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/combat/LayersIds.h"
#include "game/combat/RifleBullet.h"
#include "tests/game/combat/CombatFixture.h"

namespace rb {
namespace {

using RifleBulletTest = test::CombatTest;

// The tests take one world.Frame() to advance the game by this much, so a check at an exact time
// allows up to one kFrame of slack for the frame it falls in.
constexpr float kFrame = 1.0f / 60.0f;

// Frames until the bullet reacted to its hit (at most `limit`); false when it never did.
bool RunUntilReacted(test::TestWorld& world, const Bullet& bullet, int limit = 240) {
    // hasReacted() is tested before each step, so the loop stops in the very frame of the reaction
    // and the caller can read the bullet where the hit left it. The default limit of 240 frames is
    // four seconds.
    for (int i = 0; i < limit && !bullet.hasReacted(); ++i) world.Frame();
    return bullet.hasReacted();
}

// Fires one slanted shot per case, follows it through hit, ricochet and return, and keeps the
// cases apart by giving each its own lane. The table holds the rule: the player's rifle shows an
// effect on whatever it strikes and ricochets unless the struck layer is Enemy, while the enemy
// rifle does neither. Damage depends only on the target being damageable.
TEST_F(RifleBulletTest, AHitShowsDamagesAndRicochetsByWhatItStruck) {
    struct Case {
        const char* what;
        const char* settings;
        int layer;
        bool damageable;
        bool effect;
        bool ricochet;
    };
    // The third row tells layer and damageability apart: the prop takes damage like a soldier, yet
    // the bullet still ricochets, because it is the Enemy layer that holds a ricochet back.
    const Case cases[] = {
        {"a soldier's body (layer Enemy)", "combat_Rifle", LayersIds::Enemy, true, true, false},
        {"a plain wall", "combat_Rifle", LayersIds::Default, false, true, true},
        {"a damageable prop off the Enemy layer", "combat_Rifle", LayersIds::Default, true, true, true},
        {"an enemy bullet on a soldier's body", "combat_EnemyRifle", LayersIds::Enemy, true, false, false},
        {"an enemy bullet on a wall", "combat_EnemyRifle", LayersIds::Default, false, false, false},
    };
    // With any spread left, the ricochet would land off the exact mirror point that is checked
    // below to within 0.01.
    for (auto settings : {"combat_Rifle", "combat_EnemyRifle"}) Asset(settings)->Spread = Vector3(0.0f);
    BulletPool& pool = Pool();

    float lane = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Targets of earlier cases are not removed here, so lanes 20 units apart keep them out of
        // the way of later shots.
        lane += 20.0f;
        // The ray meets the struck face at z = 9.5, coming in at a slant so a ricochet leaves sideways.
        const Vector3 from(lane, 1.0f, 0.0f);
        // The aim drifts 2 in x over 10 in z. The box is 1 deep around z = 10, so its near face is
        // at 9.5, where the drift has reached 0.95 × 2 = 1.9: that gives hitPoint.
        const Vector3 aim(lane + 2.0f, 1.0f, 10.0f);
        test::HitLog struck, bystander;
        if (c.damageable) struck.Listen(Target({lane + 1.9f, 1.0f, 10.0f}, {4, 4, 1}, c.layer));
        else Wall({lane + 1.9f, 1.0f, 10.0f}, {4, 4, 1}, c.layer);
        const Vector3 hitPoint(lane + 1.9f, 1.0f, 9.5f);
        const Vector3 in = math::Normalized(aim - from);
        // The struck face looks along z, so mirroring the flight turns only z around: about
        // (0.196, 0, 0.981) becomes (0.196, 0, -0.981).
        const Vector3 away(in.x, in.y, -in.z);
        // A damageable right in the ricochet's way: the ricochet crosses it and never hurts it.
        const Vector3 bystanderAt = hitPoint + away * 6.0f;
        // The box's centre is at about x = lane + 3.08, z = 3.62, so its near side is at lane +
        // 1.58. The incoming shot is no further than about lane + 1.02 while it passes that depth,
        // so only the ricochet crosses the box.
        bystander.Listen(Target(bystanderAt, {3, 3, 3}, LayersIds::Default));

        Bullet* bullet = pool.TakeBullet(Asset(c.settings)->Type);
        ASSERT_NE(bullet, nullptr);
        int reported = 0;
        // The lambda refers to locals of this loop pass, so it must not be called after the pass
        // ends. The waits below last until the bullet is back in the pool.
        bullet->OnHitDamageable.Add(this, [&](Bullet& sender, BulletHitEventArgs args) {
            ++reported;
            EXPECT_EQ(&sender, bullet);
            EXPECT_EQ(args.BulletDamage(), Asset(c.settings)->Damage);
            // The event carries the hit points left after the damage, not those before it; the
            // expectation counts on targets that start with 100000.
            EXPECT_EQ(args.TargetCurrentHp(), 100000 - Asset(c.settings)->Damage);
        });
        // Effects of an earlier case may still be active, so only the difference made by this shot
        // is compared.
        const int effectsBefore = ActiveEffects(pool);
        bullet->Shoot(from, aim);
        ASSERT_TRUE(RunUntilReacted(world, *bullet));

        EXPECT_LT(glm::length(bullet->transform().position() - hitPoint), 1e-3f) << "the tracer ends on the hit";
        EXPECT_EQ(ActiveEffects(pool) - effectsBefore, c.effect ? 1 : 0) << "hit effect";
        EXPECT_EQ(struck.Count(), c.damageable ? 1 : 0);
        if (c.damageable) {
            EXPECT_EQ(struck.hits[0].type, Asset(c.settings)->Type);
        }
        EXPECT_EQ(reported, c.damageable ? 1 : 0) << "OnHitDamageable only for a damaged target";

        // Starts at the 6 units between hit and bystander and then keeps the smallest distance
        // seen over 20 frames. The bystander is 3 wide, so a sample closer than 1.5 lies inside
        // its box.
        float nearestToBystander = glm::length(bullet->transform().position() - bystanderAt);
        for (int i = 0; i < 20; ++i) {
            world.Frame();
            nearestToBystander = std::min(nearestToBystander, glm::length(bullet->transform().position() - bystanderAt));
        }
        const float travelled = glm::length(bullet->transform().position() - hitPoint);
        if (c.ricochet) {
            EXPECT_GT(travelled, 10.0f) << "a ricochet flies off";
            EXPECT_LT(nearestToBystander, 1.5f) << "the ricochet passes through the bystander";
            // With the 20 frames above this makes about 0.83 s since the reaction, still short of
            // the one second after which a bullet that hit goes back.
            world.RunFor(0.5f);  // the ricochet has landed; the return is still to come
            const BulletData& data = *Asset(c.settings);
            const Vector3 landed = hitPoint + away * (data.ShootLength * data.BouncePower);
            EXPECT_LT(glm::length(bullet->transform().position() - landed), 1e-2f)
                << "the mirror image of the shot, ShootLength × BouncePower long";
        } else {
            EXPECT_LT(travelled, 1e-3f) << "no ricochet: the bullet waits on the hit point";
        }
        EXPECT_EQ(bystander.Count(), 0) << "a ricochet never damages";
        // Even without the ricochet's extra wait this reaches about 1.53 s after the reaction,
        // well past the return.
        world.RunFor(1.2f);
        EXPECT_FALSE(bullet->gameObject().activeSelf()) << "back in the pool";
    }
}

// A ricochet leaves along the mirror image of the shot, thrown off by the weapon's full spread
// (as after two seconds of fire), over ShootLength × BouncePower.
TEST_F(RifleBulletTest, ARicochetIsThrownOffByTheFullSpreadOfItsWeapon) {
    BulletData& rifle = *Asset("combat_Rifle");
    // The z part stays zero so that the ricochet's length along z is exact, and only x and y need
    // a range.
    rifle.Spread = Vector3(0.1f, 0.1f, 0.0f);
    BulletPool& pool = Pool();
    // Spans x from -20 to 20, so all eight shots, fired from x = -4 to 3, meet the same flat face.
    Wall({0, 1, 10}, {40, 40, 1}, LayersIds::Default, "Wall");
    const float length = rifle.ShootLength * rifle.BouncePower;
    float widest = 0.0f;
    for (int shot = 0; shot < 8; ++shot) {
        SCOPED_TRACE(shot);
        const Vector3 from(static_cast<float>(shot) - 4.0f, 1.0f, 0.0f);
        Bullet* bullet = pool.TakeBullet(rifle.Type);
        ASSERT_NE(bullet, nullptr);
        bullet->Shoot(from, from + Vector3(0, 0, 10));
        ASSERT_TRUE(RunUntilReacted(world, *bullet));
        const Vector3 hitPoint = bullet->transform().position();
        world.RunFor(0.8f);  // landed, not yet back in the pool
        // Straight at the wall, the mirror image points straight back.
        const Vector3 off = bullet->transform().position() - (hitPoint + Vector3(0, 0, -length));
        // A spread of 0.1 shifts the end by at most 0.1 for each unit of length; the added 1e-3 is
        // for rounding.
        EXPECT_LE(std::abs(off.x), 0.1f * length + 1e-3f);
        EXPECT_LE(std::abs(off.y), 0.1f * length + 1e-3f);
        EXPECT_NEAR(off.z, 0.0f, 1e-3f);
        // One shot may happen to be thrown almost nowhere, so the test asks for a clear deviation
        // only from the largest of the sixteen offsets, x and y of eight shots.
        widest = std::max({widest, std::abs(off.x), std::abs(off.y)});
        // Brings the wait to 1.3 s after the hit, so this bullet is back before the next shot.
        world.RunFor(0.5f);
    }
    EXPECT_GT(widest, 1.0f) << "the spread throws ricochets off the mirror line";
}

// Two targets stand in one line, the nearer on a layer the rifle does not target. A hit on the far
// one alone shows that the ray skips such a layer instead of stopping at the first collider it
// meets.
TEST_F(RifleBulletTest, TheRayPassesThroughLayersTheWeaponDoesNotTarget) {
    BulletPool& pool = Pool();
    test::HitLog offTarget, behind;
    offTarget.Listen(Target({0, 1, 5}, {4, 4, 1}, LayersIds::Bullets));
    behind.Listen(Target({0, 1, 10}, {4, 4, 1}, LayersIds::Enemy));
    Bullet* bullet = pool.TakeBullet(BulletType::Rifle);
    ASSERT_NE(bullet, nullptr);
    bullet->Shoot({0, 1, 0}, {0, 1, 10});
    world.RunFor(0.5f);
    EXPECT_EQ(offTarget.Count(), 0);
    EXPECT_EQ(behind.Count(), 1);
}

TEST_F(RifleBulletTest, ATracerWaitsAFrameThenMovesSpeedTimesFrameTimeAFrame) {
    auto rifle = Asset("combat_Rifle");
    rifle->Speed = 30.0f;
    BulletPool& pool = Pool();
    world.Frame();  // shots come from a frame's update, with its frame time running
    Bullet* bullet = pool.TakeBullet(BulletType::Rifle);
    ASSERT_NE(bullet, nullptr);
    const Vector3 from(0, 1, 0);
    bullet->Shoot(from, {0, 1, 5});
    EXPECT_EQ(bullet->transform().position(), from);
    EXPECT_TRUE(bullet->gameObject().activeSelf());
    // At 30 units a second a frame's step is 0.5, so the positions expected after frames 1 to 6
    // are 0, 0.5, 1 and so on up to 2.5.
    const float step = rifle->Speed * kFrame;
    for (int frame = 1; frame <= 6; ++frame) {
        world.Frame();
        const float expected = static_cast<float>(frame - 1) * step;
        EXPECT_NEAR(bullet->transform().position().z, expected, 1e-3f) << "after frame " << frame;
        EXPECT_NEAR(bullet->transform().position().y, 1.0f, 1e-5f);
    }
}

TEST_F(RifleBulletTest, AMissFliesTheWholeRayAndComesBackAtFlyTime) {
    auto rifle = Asset("combat_Rifle");
    // Within the 0.3 s after which the loop expects the bullet parked, this speed covers 120
    // units, so the flight is over well before FlyTime.
    rifle->Speed = 400.0f;
    rifle->FlyTime = 0.5f;
    BulletPool& pool = Pool();
    Bullet* bullet = pool.TakeBullet(BulletType::Rifle);
    ASSERT_NE(bullet, nullptr);
    auto* streak = bullet->GetComponentInChildren<ParticleSystem>(true);
    auto* trail = bullet->GetComponentInChildren<TrailRenderer>(true);
    ASSERT_TRUE(streak && trail);
    const double shotAt = world.Now();
    bullet->Shoot({0, 1, 0}, {0, 1, 1});
    int mostTrailPoints = 0;
    // The two-second bound ends the loop even if the bullet never comes back; the checks on the
    // elapsed time then fail.
    while (bullet->gameObject().activeSelf() && world.Now() - shotAt < 2.0) {
        world.Frame();
        // Asked again after the frame, because the bullet may have gone back during it, and its
        // streak is then stopped.
        if (bullet->gameObject().activeSelf()) {
            EXPECT_TRUE(streak->isEmitting()) << "the streak plays while the bullet is out";
            mostTrailPoints = std::max(mostTrailPoints, trail->pointCount());
        }
        if (bullet->gameObject().activeSelf() && world.Now() - shotAt > 0.3) {
            EXPECT_NEAR(bullet->transform().position().z, rifle->ShootLength, 1e-3f) << "parked at the ray's end";
        }
    }
    const double out = world.Now() - shotAt;
    EXPECT_FALSE(bullet->hasReacted());
    EXPECT_GE(out, rifle->FlyTime - 1e-4);
    EXPECT_LE(out, rifle->FlyTime + kFrame + 1e-4) << "returned in the frame FlyTime ran out";
    EXPECT_GT(mostTrailPoints, 0) << "the flight drew a trail";
    // Back in the pool with nothing left of its streak, so its next shot starts clean.
    EXPECT_FALSE(streak->isEmitting());
    // Emission and living particles are separate states: a stopped streak could still carry old
    // particles into the next shot, so both are checked.
    EXPECT_EQ(streak->particleCount(), 0);
    EXPECT_EQ(trail->pointCount(), 0);
}

// Damage is dealt on the tracer's arrival, not when the trigger is pulled. In the last case the
// tracer covers only 5 of the 9.5 units before its 0.5 s are up, so the target takes nothing.
TEST_F(RifleBulletTest, AHitCountsOnlyWhenTheTracerArrivesWithinFlyTime) {
    struct Case {
        float speed;
        float flyTime;
        bool hits;
    };
    // The struck face is 9.5 away: at 10 units a second the tracer needs 0.95 s.
    const Case cases[] = {{120.0f, 2.0f, true}, {10.0f, 2.0f, true}, {10.0f, 0.5f, false}};
    auto rifle = Asset("combat_Rifle");
    BulletPool& pool = Pool();
    float lane = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "speed " << c.speed << ", fly time " << c.flyTime);
        lane += 20.0f;
        rifle->Speed = c.speed;
        rifle->FlyTime = c.flyTime;
        test::HitLog struck;
        struck.Listen(Target({lane, 1, 10}, {4, 4, 1}, LayersIds::Enemy));
        Bullet* bullet = pool.TakeBullet(BulletType::Rifle);
        ASSERT_NE(bullet, nullptr);
        const int effectsBefore = ActiveEffects(pool);
        bullet->Shoot({lane, 1, 0}, {lane, 1, 10});
        // Outlasts the slowest hit, 0.95 s of flight and one second until the return, as well as
        // the longest FlyTime of 2 s.
        world.RunFor(3.0f);
        EXPECT_EQ(struck.Count(), c.hits ? 1 : 0);
        EXPECT_FALSE(bullet->gameObject().activeSelf());
        if (!c.hits) {
            EXPECT_EQ(ActiveEffects(pool), effectsBefore) << "a dropped hit shows nothing either";
        }
    }
}

TEST_F(RifleBulletTest, AFreshShotRestartsTheFlyTimeCountdown) {
    auto rifle = Asset("combat_Rifle");
    rifle->FlyTime = 0.5f;
    BulletPool& pool = Pool();
    Bullet* bullet = pool.TakeBullet(BulletType::Rifle);
    ASSERT_NE(bullet, nullptr);
    bullet->Shoot({0, 1, 0}, {0, 1, 1});
    world.RunFor(0.4f);
    // Shot again while still out, at 0.4 s. The first countdown would end at 0.5 s and the new one
    // ends at 0.9 s, so the bullet must be out at 0.8 s and gone at 0.95 s.
    bullet->Shoot({0, 1, 0}, {0, 1, 1});
    world.RunFor(0.4f);
    EXPECT_TRUE(bullet->gameObject().activeSelf()) << "the first countdown was stopped";
    world.RunFor(0.15f);
    EXPECT_FALSE(bullet->gameObject().activeSelf());
}

TEST_F(RifleBulletTest, ABulletBackInItsPoolNoLongerReportsToItsLastShooter) {
    auto rifle = Asset("combat_Rifle");
    rifle->FlyTime = 0.3f;
    // A pool of one lets the second TakeBullet give out the same object. Another bullet would
    // never have carried the first shooter's handler, and its silence would prove nothing.
    rifle->AmountInPool = 1;
    BulletPool& pool = Pool();
    Bullet* bullet = pool.TakeBullet(BulletType::Rifle);
    ASSERT_NE(bullet, nullptr);
    int heardByFirstShooter = 0;
    bullet->OnHitDamageable.Add(this, [&](Bullet&, BulletHitEventArgs) { ++heardByFirstShooter; });
    bullet->Shoot({0, 1, 0}, {0, 1, -1});  // nothing that way: it returns at FlyTime
    world.RunFor(0.5f);
    ASSERT_FALSE(bullet->gameObject().activeSelf());

    test::HitLog struck;
    struck.Listen(Target({0, 1, 10}, {4, 4, 1}, LayersIds::Enemy));
    Bullet* again = pool.TakeBullet(BulletType::Rifle);
    ASSERT_EQ(again, bullet) << "the pool hands out the bullet that came back last";
    again->Shoot({0, 1, 0}, {0, 1, 10});
    world.RunFor(0.5f);
    EXPECT_EQ(struck.Count(), 1);
    // The second shot did damage a target, so a handler left over from the first shooter would
    // have counted it.
    EXPECT_EQ(heardByFirstShooter, 0);
}

TEST_F(RifleBulletTest, AHitBulletGoesBackOneSecondAfterItsReactionEvenWithItsSequencesStopped) {
    BulletPool& pool = Pool();
    Target({0, 1, 10}, {4, 4, 1}, LayersIds::Enemy);
    Bullet* bullet = pool.TakeBullet(BulletType::Rifle);
    ASSERT_NE(bullet, nullptr);
    bullet->Shoot({0, 1, 0}, {0, 1, 10});
    ASSERT_TRUE(RunUntilReacted(world, *bullet));
    const double reactedAt = world.Now();
    // The return must not hang on a sequence of the bullet's own, or stopping them all would leave
    // it out of the pool for good.
    bullet->StopAllSequences();
    while (bullet->gameObject().activeSelf() && world.Now() - reactedAt < 3.0) world.Frame();
    EXPECT_NEAR(world.Now() - reactedAt, 1.0, kFrame + 1e-4);
}

}  // namespace
}  // namespace rb
