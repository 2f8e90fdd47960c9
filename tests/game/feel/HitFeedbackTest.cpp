// What the player hears and feels of a fight, with the real weapon, bullets and targets: the hit
// tick in the frame of a damaging hit, kill and head-shot cues, the camera punch and the hitstop,
// and reduce motion taking the last two away.
#include <gtest/gtest.h>

#include "engine/loop/Time.h"
#include "engine/physics/Physics.h"
#include "game/combat/Bullet.h"
#include "game/combat/BulletData.h"
#include "game/combat/BulletPool.h"
#include "game/combat/DestructableObject.h"
#include "game/combat/Weapon.h"
#include "game/feel/CameraKick.h"
#include "game/feel/FeelSettings.h"
#include "game/feel/FeelSignals.h"
#include "game/feel/HitFeedback.h"
#include "tests/game/feel/FeelWorld.h"
#include "tests/game/player/AimScene.h"

namespace rb {
namespace {

// The player's hands and the level's pool of the aim content, the aim and HUD of a level, and the
// game's feel over them.
struct HitFeedbackTest : ::testing::Test {
    test::AimScene s;
    std::shared_ptr<BulletData> rifle;
    BulletPool* pool = nullptr;
    Weapon* weapon = nullptr;
    Transform* muzzle = nullptr;

    void SetUp() override {
        ResourceHandler::ResetForTests();
        test::PlaceFeelLayer(s.world);
        rifle = s.world.scene.System<ContentLibrary>().LoadAsset<BulletData>("aim_Rifle");
        ASSERT_NE(rifle, nullptr);
        pool = s.Place("aim_bullet_pool").GetComponent<BulletPool>();
        GameObject& hands = s.Place("aim_hands");
        weapon = hands.GetComponent<Weapon>();
        muzzle = hands.transform().Find("Arms/Muzzle");
        s.EnableAim();
        rifle->BulletsInOneClip = 30;
        rifle->BulletsForOneLevel = 0;
        rifle->InfiniteBullets = false;
        weapon->Init(rifle, *pool);
    }
    int Frame() const { return s.world.scene.time().frameCount; }
    int Played(FeelCue cue, int frame = -1) const { return test::Played(s.world, cue, frame); }

    // The player's shot as the combat loop fires it: through the aim, told to the feel.
    Bullet* Shoot(const Vector3& target) {
        Bullet* bullet = weapon->TryShoot(target, *s.aim, false);
        if (bullet) FeelSignals::PlayerShot.Raise(*bullet);
        return bullet;
    }
};

TEST_F(HitFeedbackTest, TheHitTickPlaysInTheFrameOfADamagingHitAndNotForAMiss) {
    GameObject& crate = s.Place("combat_crate");
    const Vector3 target = muzzle->position() + Vector3(0, 0, 10);
    crate.transform().SetPosition(target);
    Physics::SyncTransforms();
    auto& prop = *crate.GetComponent<DestructableObject>();

    Bullet* hit = Shoot(target);
    ASSERT_NE(hit, nullptr);
    int hitFrame = -1;
    for (int i = 0; i < 20 && hitFrame < 0; ++i) {
        s.world.Frame();
        EXPECT_EQ(Played(FeelCue::HitTick, Frame()), prop.IsAlive() ? 0 : 1) << "frame " << Frame();
        if (!prop.IsAlive()) hitFrame = Frame();
    }
    ASSERT_GE(hitFrame, 0) << "the crate was hit";
    s.world.RunFrames(30);
    EXPECT_EQ(Played(FeelCue::HitTick), 1) << "one damaging hit, one tick";

    // Past the crate's wreck, into nothing.
    s.world.RunFor(1.0f);
    DestroyImmediate(crate);
    Physics::SyncTransforms();
    Bullet* miss = Shoot(target + Vector3(0, 5, 0));
    ASSERT_NE(miss, nullptr);
    s.world.RunFor(3.0f);
    EXPECT_EQ(Played(FeelCue::HitTick), 1) << "a miss is silent";
    EXPECT_EQ(Played(FeelCue::ShotRifle), 2) << "every shot is heard";
}

TEST_F(HitFeedbackTest, KillsAndHeadShotsEachHaveTheirCue) {
    struct Case {
        BulletType kind;
        FeelCue cue;
    };
    for (auto [kind, cue] : {Case{BulletType::Headshot, FeelCue::HeadShot}, Case{BulletType::Rifle, FeelCue::KillConfirm},
                             Case{BulletType::Explosive, FeelCue::KillConfirm}}) {
        s.world.RunFor(0.5f);  // past each cue's own spacing
        FeelSignals::EnemyKilled.Raise(kind);
        EXPECT_EQ(Played(cue, Frame()), 1) << static_cast<int>(kind);
        EXPECT_EQ(Played(cue == FeelCue::HeadShot ? FeelCue::KillConfirm : FeelCue::HeadShot, Frame()), 0)
            << static_cast<int>(kind);
    }
}

TEST_F(HitFeedbackTest, AHitOnThePlayerPunchesTheCameraAndItComesBackToRest) {
    for (bool reduceMotion : {false, true}) {
        FeelSettings::Set(FeelSetting::ReduceMotion, reduceMotion ? 1.0f : 0.0f);
        const Vector3 rest = s.camera->transform().position();
        FeelSignals::PlayerDamaged.Raise(10, BulletType::EnemyBullet);
        float furthest = 0.0f;
        for (int i = 0; i < 30; ++i) {
            s.world.Frame();
            furthest = std::max(furthest, glm::length(s.camera->transform().position() - rest));
        }
        if (reduceMotion) EXPECT_EQ(furthest, 0.0f) << "reduce motion: no punch";
        else EXPECT_GT(furthest, 0.05f) << "a punch the player sees";
        EXPECT_EQ(s.camera->transform().position(), rest) << "and the camera ends exactly where it was";
        EXPECT_FALSE(s.world.scene.System<CameraKick>().punching());
    }
}

TEST_F(HitFeedbackTest, ACarBlowingUpIsHeardWhereItHappenedAndHoldsTheGameForAMoment) {
    for (bool reduceMotion : {false, true}) {
        FeelSettings::Set(FeelSetting::ReduceMotion, reduceMotion ? 1.0f : 0.0f);
        s.world.RunFor(0.5f);
        FeelSignals::CarExploded.Raise(muzzle->position() + Vector3(12, 0, 20));
        const int at = Frame();
        EXPECT_EQ(Played(FeelCue::Explosion, at), 1);
        EXPECT_GT(s.world.scene.System<AudioSystem>().History().back().pan, 0.1f) << "on the right";

        int frozen = 0;
        for (int i = 0; i < 12; ++i) {
            s.world.Frame();
            frozen += s.world.scene.time().deltaTime == 0.0f ? 1 : 0;
        }
        // The tuned 50 ms are three frames of 1/60 s.
        EXPECT_EQ(frozen, reduceMotion ? 0 : 3) << (reduceMotion ? "reduce motion" : "full motion");
        EXPECT_EQ(Time::TimeScale(), 1.0f);
    }
}

}  // namespace
}  // namespace rb
