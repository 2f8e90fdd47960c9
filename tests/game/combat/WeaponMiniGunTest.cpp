/*
 * Drives a four-barrelled gun through real frames and checks how it picks a barrel, how that
 * barrel's flash starts and ends, and how the barrel cluster spins. The fixture places the pool
 * and the gun, changes the shared bullet settings and then calls Init, which has to come before
 * the first shot. After each TryShoot the gun's index() tells which barrel fired, and the tests
 * use it to find the matching muzzle position and flash under the cluster.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/Bullet.h"
#include "game/combat/BulletData.h"
#include "game/combat/BulletPool.h"
#include "game/combat/MiniGunRotator.h"
#include "game/combat/MiniGunWeapon.h"
#include "tests/game/player/TouchScene.h"

namespace rb {
namespace {

// The aim test content's minigun: four barrels, each with its own flash, on a spinning cluster.
struct MiniGunTest : ::testing::Test {
    test::TouchScene s;
    std::shared_ptr<BulletData> rifle;
    MiniGunWeapon* gun = nullptr;
    Transform* cluster = nullptr;

    void SetUp() override {
        // Barrels are drawn at random; a fixed seed makes the counts below come out the same on
        // each run.
        Random::Seed(5);
        rifle = s.world.scene.System<ContentLibrary>().LoadAsset<BulletData>("aim_Rifle");
        BulletPool* pool = s.Place("aim_bullet_pool").GetComponent<BulletPool>();
        GameObject& root = s.Place("aim_minigun");
        gun = root.GetComponent<MiniGunWeapon>();
        cluster = root.transform().Find("Arms/Cluster");
        // A clip of 1000 and no delay let the gun fire in each of 200 frames without a reload in
        // between.
        rifle->BulletsInOneClip = 1000;
        rifle->DelayBetweenBullets = 0.0f;
        gun->Init(rifle, *pool);
    }
    ParticleSystem& FlashOf(int barrel) {
        return *cluster->Find("Flash" + std::to_string(barrel))->gameObject().GetComponent<ParticleSystem>();
    }
    Vector3 BarrelAt(int barrel) { return cluster->Find("Barrel" + std::to_string(barrel))->position(); }
};

TEST_F(MiniGunTest, EachShotLeavesFromABarrelDrawnAfreshAndFlashesThatBarrel) {
    std::array<int, 4> used{};
    int repeats = 0, previous = -1;
    // Nothing but the game stops the looping flashes: each shot's wait (of no delay here) ends them.
    for (int shot = 0; shot < 200; ++shot) {
        Bullet* bullet = gun->TryShoot(Vector3(0, 0, 40), false);
        ASSERT_NE(bullet, nullptr) << "shot " << shot;
        const int barrel = gun->index();
        ASSERT_GE(barrel, 0);
        ASSERT_LT(barrel, 4);
        ++used[static_cast<size_t>(barrel)];
        // Adds one when the barrel is the same as the last. previous starts at -1, which no barrel
        // has, so the first shot never counts.
        repeats += barrel == previous;
        previous = barrel;
        const Vector3 from = bullet->transform().position();
        EXPECT_LT(glm::length(from - BarrelAt(barrel)), 1e-4f) << "shot " << shot << " left from its barrel";
        // Checks the other three flashes too: the one lit by the previous shot must have ended by
        // now.
        for (int b = 0; b < 4; ++b) EXPECT_EQ(FlashOf(b).isEmitting(), b == barrel) << "shot " << shot << ", flash " << b;
        s.world.Frame();
    }
    // Uniform over four barrels: about 50 each, and the same barrel twice running about a quarter of the time.
    for (int b = 0; b < 4; ++b) EXPECT_GT(used[static_cast<size_t>(b)], 25) << "barrel " << b;
    // 199 pairs of shots give about 50 repeats for a free draw. Taking the barrels in turn would
    // pass the count per barrel but give none here.
    EXPECT_GT(repeats, 20);
}

// A barrel's flash loops; the end of the shot's wait, even one a reload replaced, clears it.
TEST_F(MiniGunTest, EveryBarrelsFlashEndsWithItsShotsDelay) {
    // Set after Init, so the gun has to read its delay from the shared settings when it fires.
    rifle->DelayBetweenBullets = 0.3f;
    rifle->ReloadTime = 1.0f;
    for (bool reload : {false, true}) {
        const char* name = reload ? "a reload replaced the delay" : "the delay ran out";
        ASSERT_NE(gun->TryShoot(Vector3(0, 0, 40), false), nullptr) << name;
        const double shot = s.world.Now();
        ParticleSystem& flash = FlashOf(gun->index());
        s.world.RunFor(0.1f);
        if (reload) gun->ManualReload();
        // The flash is looked at on both sides of the 0.3 s delay, at 0.25 s and 0.35 s. The
        // reload asked for at 0.1 s runs until 1.1 s and so must still be going at the second
        // look.
        s.world.RunUntil(static_cast<float>(shot + 0.25));
        EXPECT_TRUE(flash.isEmitting()) << name;
        EXPECT_GT(flash.particleCount(), 0) << name;
        s.world.RunUntil(static_cast<float>(shot + 0.35));
        for (int b = 0; b < 4; ++b) {
            EXPECT_FALSE(FlashOf(b).isPlaying()) << name << ", flash " << b;
            EXPECT_EQ(FlashOf(b).particleCount(), 0) << name << ", flash " << b;
        }
        EXPECT_EQ(gun->IsReloading(), reload) << name;
        s.world.RunFor(1.0f);
    }
}

// Starts the flashes directly, without a shot, so no delay can end them. Unlike a delay's end,
// StopMuzzleFlash only stops emission and does not clear the particles.
TEST_F(MiniGunTest, StoppingTheFlashStopsEveryBarrelAndLetsItsParticlesFinish) {
    for (int b = 0; b < 4; ++b) FlashOf(b).Play();
    s.world.RunFor(0.1f);
    gun->StopMuzzleFlash();
    for (int b = 0; b < 4; ++b) {
        EXPECT_FALSE(FlashOf(b).isEmitting()) << b;
        EXPECT_GT(FlashOf(b).particleCount(), 0) << b << ": what was emitted lives on";
    }
}

TEST_F(MiniGunTest, TheClusterTurnsHalfARoundItsOwnZEveryQuarterSecond) {
    s.world.Frame();  // its first frame starts the spin
    bool turned = false;
    for (int frame = 0; frame < 45; ++frame) {
        s.world.Frame();
        const Vector3 angles = cluster->localEulerAngles();
        // Shifting by 180 around the fmod brings an angle just under 360 close to zero: 359.99
        // becomes -0.01 and passes as no tilt.
        EXPECT_NEAR(std::fmod(angles.x + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-2f) << "frame " << frame;
        EXPECT_NEAR(std::fmod(angles.y + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-2f) << "frame " << frame;
        EXPECT_LE(angles.z, 180.0f + 1e-2f) << "frame " << frame << ": from 0 towards 180, never the short way back";
        turned = turned || angles.z > 90.0f;
        EXPECT_EQ(cluster->localPosition(), Vector3(0, 0, 0.5f));
    }
    EXPECT_TRUE(turned);
    // Every loop starts again from the rotation the spin began at.
    s.world.RunFor(0.25f * 8 - 45.0f / 60.0f);
    const float early = cluster->localEulerAngles().z;
    s.world.Frame();
    s.world.Frame();
    EXPECT_GT(cluster->localEulerAngles().z, early) << "spinning on, loop after loop";
}

}  // namespace
}  // namespace rb
