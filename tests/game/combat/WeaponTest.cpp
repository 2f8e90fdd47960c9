/*
 * Fires a weapon in a running level scene and checks its clip and reserve counts, its waits,
 * muzzle flash, spread and recoil, and how a hit is reported to the player's aim. Tests call Arm
 * to write the shared bullet settings and run Init, then shoot and step the game clock, while the
 * fixture's handlers gather each bullet count the weapon announces. Most timing checks look
 * shortly before and shortly after the moment a wait should end. The longer runs at the end of a
 * loop pass let bullets return and waits finish before the next case.
 */
#include "game/combat/Weapon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/Bullet.h"
#include "game/combat/BulletData.h"
#include "game/combat/BulletPool.h"
#include "game/combat/DestructableObject.h"
#include "game/enemies/Enemy.h"
#include "tests/game/player/AimScene.h"

namespace rb {
namespace {

using Report = std::tuple<int, int, bool>;

// The player's hands with the game's weapon, the level's pool of the aim test content, and the aim
// and HUD of a level, so that the player's shot can report its hits.
struct WeaponTest : ::testing::Test {
    test::AimScene s;
    std::shared_ptr<BulletData> rifle;
    BulletPool* pool = nullptr;
    Weapon* weapon = nullptr;
    Transform* arms = nullptr;
    Transform* muzzle = nullptr;
    ParticleSystem* flash = nullptr;
    // What OnChangeBulletAmount announced since the last Arm, in order, as clip, reserve and
    // infinite.
    std::vector<Report> reports;
    int ends = 0;

    void SetUp() override {
        // Spread is random; a fixed seed gives the same offsets on each run.
        Random::Seed(21);
        rifle = s.world.scene.System<ContentLibrary>().LoadAsset<BulletData>("aim_Rifle");
        ASSERT_NE(rifle, nullptr);
        pool = s.Place("aim_bullet_pool").GetComponent<BulletPool>();
        GameObject& hands = s.Place("aim_hands");
        weapon = hands.GetComponent<Weapon>();
        arms = hands.transform().Find("Arms");
        muzzle = hands.transform().Find("Arms/Muzzle");
        flash = weapon->muzzleFlash();
        // Added before any Init, so whatever Init itself announces lands here too; Arm clears it
        // afterwards.
        weapon->OnChangeBulletAmount.Add(this, [this](int clip, int reserve, bool infinite) {
            reports.emplace_back(clip, reserve, infinite);
        });
        weapon->OnBulletsEnd.Add(this, [this] { ++ends; });
        s.EnableAim();
    }

    // The settings must be written before Init, which fills the clip and the reserve from them.
    // The counters are cleared last, so a test sees only what its own shots cause. Fields that are
    // not parameters, such as SpreadImpact, keep the value set earlier in the same test.
    void Arm(int clip, int reserve, bool infinite, float delay = 0.1f, float reload = 1.0f) {
        rifle->BulletsInOneClip = clip;
        rifle->BulletsForOneLevel = reserve;
        rifle->InfiniteBullets = infinite;
        rifle->DelayBetweenBullets = delay;
        rifle->ReloadTime = reload;
        weapon->Init(rifle, *pool);
        reports.clear();
        ends = 0;
    }
    Vector3 Ahead(float distance = 30.0f) const { return muzzle->position() + Vector3(0, 0, distance); }
    // Fires `count` shots as soon as the weapon allows, one attempt per frame.
    void Fire(int count) {
        for (int frame = 0; count > 0 && frame < 2000; ++frame) {
            // Only an attempt that yields a bullet counts, so waits and reloads are simply sat out
            // frame by frame. No frame follows the last shot, and the caller sees the weapon just
            // as that shot left it.
            if (weapon->TryShoot(Ahead(), false)) --count;
            if (count > 0) s.world.Frame();
        }
        ASSERT_EQ(count, 0) << "the weapon stopped firing";
    }
    // The aim point of a shot fired now, from the bullet's flight direction (the spread has no z).
    Vector2 AimOffset(Bullet& bullet, float distance = 30.0f) const {
        // Scales the direction until its z equals `distance`, which works for a direction of any
        // length with z above zero: a slope of 0.02 in x gives 0.6 at 30 units.
        const Vector3 d = bullet.direction();
        return Vector2(d.x, d.y) / d.z * distance;
    }
};

TEST_F(WeaponTest, ClipsReservesAndTheLastBulletFollowTheirRules) {
    struct Case {
        const char* name;
        int clip, reserve;
        bool infinite;
        int shots;
        Report afterShots;
        bool reloading, noBullets, flashing;
        int ends;
        Report afterWait;  // once the last shot's wait is over
    };
    // A refill takes no more than the reserve holds: 10 from 25 leaves 15, but a reserve of 5
    // gives a clip of 5 and leaves 0. The infinite weapon never reloads from an empty reserve, and
    // its clip counts on down, 0, -1, -2.
    const Case cases[] = {
        {"a clip of 1 with 5 in reserve", 1, 5, false, 1, {0, 5, false}, true, false, false, 0, {1, 4, false}},
        {"a clip of 10 emptied with 25 in reserve", 10, 25, false, 10, {0, 25, false}, true, false, false, 0,
         {10, 15, false}},
        {"a clip of 10 emptied with 5 in reserve", 10, 5, false, 10, {0, 5, false}, true, false, false, 0,
         {5, 0, false}},
        {"the very last bullet", 1, 0, false, 1, {0, 0, false}, false, true, true, 1, {0, 0, false}},
        {"an infinite weapon with nothing left", 1, 0, true, 3, {-2, 0, true}, false, false, true, 0, {-2, 0, true}},
    };
    for (const Case& c : cases) {
        Arm(c.clip, c.reserve, c.infinite);
        Fire(c.shots);
        ASSERT_FALSE(reports.empty()) << c.name;
        EXPECT_EQ(reports.back(), c.afterShots) << c.name;
        // Arm has just cleared the list, so this also shows that starting a reload announces
        // nothing; its report comes with the refill.
        EXPECT_EQ(static_cast<int>(reports.size()), c.shots) << c.name << ": one report per shot";
        EXPECT_EQ(weapon->IsReloading(), c.reloading) << c.name;
        EXPECT_EQ(weapon->NoBullets(), c.noBullets) << c.name;
        EXPECT_EQ(flash->isEmitting(), c.flashing) << c.name << ": the shot that empties a clip into a reload has no flash";
        EXPECT_EQ(ends, c.ends) << c.name;
        // Just over the 1 s reload, and far over the 0.1 s delay of the cases that do not reload.
        s.world.RunFor(1.05f);
        EXPECT_EQ(reports.back(), c.afterWait) << c.name;
        EXPECT_FALSE(weapon->IsWaitNextBullet()) << c.name;
        EXPECT_FALSE(weapon->IsReloading()) << c.name;
        EXPECT_FALSE(flash->isPlaying()) << c.name << ": every wait ends the flash and clears it";
        s.world.RunFor(2.1f);  // every bullet is back
    }
}

TEST_F(WeaponTest, AWeaponOutOfBulletsNeverFiresAgainAndSaysSoOnce) {
    Arm(2, 0, false);
    Fire(2);
    EXPECT_TRUE(weapon->NoBullets());
    // 90 frames are 1.5 s, longer than both the delay and the reload time, so no wait that ends
    // later can bring the weapon back.
    for (int frame = 0; frame < 90; ++frame) {
        EXPECT_EQ(weapon->TryShoot(Ahead(), false), nullptr) << "frame " << frame;
        s.world.Frame();
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(WeaponTest, AnInfiniteWeaponKeepsItsPaceAsItsCountFallsBelowZero) {
    Arm(2, 1, true, 0.25f, 0.5f);
    std::vector<double> shotTimes;
    // Four seconds leave room for about 15 shots: two, half a second of reload, then one each
    // quarter second.
    for (int frame = 0; frame < 240; ++frame) {
        if (weapon->TryShoot(Ahead(), false)) shotTimes.push_back(s.world.Now());
        s.world.Frame();
    }
    // Each shot adds a report, so ten shots also make sure that the entries read below exist.
    ASSERT_GE(shotTimes.size(), 10u);
    // Two shots, a reload of the one reserve bullet, then one shot per delay for ever.
    EXPECT_EQ(reports[1], Report(0, 1, true));
    EXPECT_EQ(reports[2], Report(1, 0, true)) << "the reload moved the last reserve bullet";
    EXPECT_EQ(reports[3], Report(0, 0, true));
    // The third shot brings the clip to 0 with nothing in reserve, and each later one takes it one
    // lower: after 12 shots it stands at -9.
    EXPECT_EQ(std::get<0>(reports.back()), 0 - static_cast<int>(shotTimes.size() - 3));
    for (size_t i = 4; i < shotTimes.size(); ++i)
        EXPECT_NEAR(shotTimes[i] - shotTimes[i - 1], 0.25, 1.5 / 60.0) << "shot " << i;
    EXPECT_FALSE(weapon->NoBullets());
    EXPECT_EQ(ends, 0);
}

TEST_F(WeaponTest, AManualReloadMovesWhatTheReserveCanSpare) {
    struct Case {
        int clip, reserve, shots;
        Report refilled;
    };
    // The refill is the smaller of the clip's gap and the reserve. With 2 left of 10 and 5 in
    // reserve it gives 7 and 0; with 7 left and 25 in reserve it takes 3 and leaves 22; with 3
    // left of 4 the single spare bullet just fills the clip.
    for (Case c : {Case{10, 5, 8, {7, 0, false}}, Case{10, 25, 3, {10, 22, false}}, Case{4, 1, 1, {4, 0, false}}}) {
        Arm(c.clip, c.reserve, false);
        Fire(c.shots);
        // Waits out the shot's 0.1 s delay, so that the reload starts on an idle weapon.
        s.world.RunFor(0.15f);
        EXPECT_TRUE(weapon->CanBeReloaded());
        EXPECT_FALSE(weapon->IsFull());
        weapon->ManualReload();
        EXPECT_TRUE(weapon->IsWaitNextBullet());
        EXPECT_TRUE(weapon->IsReloading());
        s.world.RunFor(1.05f);
        EXPECT_EQ(reports.back(), c.refilled) << c.clip << " / " << c.reserve << " after " << c.shots << " shots";
    }
}

// A reload asked for while a shot's delay runs replaces that wait: it lasts its whole ReloadTime.
TEST_F(WeaponTest, AManualReloadDuringAShotsDelayLastsItsFullReloadTime) {
    // The shot at 0 s would free the weapon at 0.5 s; the reload asked for at 0.1 s must hold it
    // until 1.1 s. The checks fall at 0.6, 1.05 and 1.15 s.
    Arm(10, 20, false, 0.5f, 1.0f);
    ASSERT_NE(weapon->TryShoot(Ahead(), false), nullptr);
    const double shot = s.world.Now();
    s.world.RunFor(0.1f);
    weapon->ManualReload();
    const double reload = s.world.Now();
    s.world.RunUntil(static_cast<float>(shot + 0.6));
    EXPECT_TRUE(weapon->IsWaitNextBullet()) << "the shot's delay is over, the reload is not";
    EXPECT_TRUE(weapon->IsReloading());
    EXPECT_EQ(weapon->bulletsBeforeReload(), 9) << "no early refill";
    EXPECT_EQ(weapon->TryShoot(Ahead(), false), nullptr);
    s.world.RunUntil(static_cast<float>(reload + 0.95));
    EXPECT_TRUE(weapon->IsReloading());
    s.world.RunUntil(static_cast<float>(reload + 1.05));
    EXPECT_FALSE(weapon->IsWaitNextBullet());
    EXPECT_FALSE(weapon->IsReloading());
    EXPECT_EQ(reports.back(), Report(10, 19, false));
    EXPECT_NE(weapon->TryShoot(Ahead(), false), nullptr);
}

// Hands lowered for a switch (or a soldier's object switched off) end the weapon's wait without
// its end; the weapon must come back able to fire, with its clip counts and reports right.
TEST_F(WeaponTest, AWeaponHiddenDuringItsWaitComesBackReady) {
    // Hidden switches off the whole object that carries the weapon; Disabled switches off the
    // weapon component alone.
    enum class Off { Hidden, Disabled };
    // A shot's delay keeps running on the game clock while the weapon is hidden: of 1 s, 0.4 s
    // hidden leaves 0.6 s, and 1.5 s leaves nothing. A hidden reload starts over with its full 2
    // s, however long the weapon was away. With only the component off the reload goes on, so 0.5
    // s away leaves 1.5 s.
    struct Case {
        const char* name;
        int clip, reserve;
        bool manualReload;  // asked for once the shot's delay is over
        Off off;
        float offFor;      // seconds
        float readyAfter;  // seconds after it is back
        bool reloading;    // the wait it comes back to
        Report last;
    };
    // A delay of 1 s and a reload of 2 s.
    const Case cases[] = {
        {"a shot's delay, shown again at once", 10, 20, false, Off::Hidden, 0.0f, 1.0f, false, {9, 20, false}},
        {"a shot's delay, shown again part way", 10, 20, false, Off::Hidden, 0.4f, 0.6f, false, {9, 20, false}},
        {"a shot's delay, shown again after it", 10, 20, false, Off::Hidden, 1.5f, 0.0f, false, {9, 20, false}},
        {"the reload of the shot that emptied the clip, cut off", 1, 5, false, Off::Hidden, 0.5f, 2.0f, true, {1, 4, false}},
        {"a reload hidden for longer than it lasts", 1, 5, false, Off::Hidden, 3.0f, 2.0f, true, {1, 4, false}},
        {"a manual reload, cut off", 10, 20, true, Off::Hidden, 0.5f, 2.0f, true, {10, 19, false}},
        {"a reload while only the weapon was switched off", 1, 5, false, Off::Disabled, 0.5f, 1.5f, true, {1, 4, false}},
    };
    GameObject& hands = weapon->gameObject();
    for (const Case& c : cases) {
        Arm(c.clip, c.reserve, false, 1.0f, 2.0f);
        ASSERT_NE(weapon->TryShoot(Ahead(), false), nullptr) << c.name;
        if (c.manualReload) {
            // Lets the 1 s delay end first, so that the wait cut off below is the reload's alone.
            s.world.RunFor(1.05f);
            weapon->ManualReload();
        }
        // Taken before the weapon goes off, so that a refill at any later point, even while it is
        // hidden, shows up as a new report.
        const size_t reportsBefore = reports.size();
        if (c.off == Off::Hidden) hands.SetActive(false);
        else weapon->SetEnabled(false);
        // An offFor of zero brings the weapon back within the same frame, without a single update
        // in between.
        if (c.offFor > 0.0f) s.world.RunFor(c.offFor);
        if (c.off == Off::Hidden) hands.SetActive(true);
        else weapon->SetEnabled(true);
        const double back = s.world.Now();

        if (c.readyAfter == 0.0f) {
            EXPECT_FALSE(weapon->IsWaitNextBullet()) << c.name;
        } else {
            EXPECT_TRUE(weapon->IsWaitNextBullet()) << c.name;
            EXPECT_EQ(weapon->IsReloading(), c.reloading) << c.name;
            // 0.05 s is three frames, enough to stay clear of frame rounding on either side of the
            // expected end.
            s.world.RunUntil(static_cast<float>(back + c.readyAfter - 0.05));
            EXPECT_EQ(weapon->TryShoot(Ahead(), false), nullptr) << c.name << ": the wait is not over";
            EXPECT_EQ(reports.size(), reportsBefore) << c.name << ": a reload refills only at its end";
            s.world.RunUntil(static_cast<float>(back + c.readyAfter + 0.05));
        }
        EXPECT_FALSE(weapon->IsWaitNextBullet()) << c.name;
        EXPECT_FALSE(weapon->IsReloading()) << c.name;
        ASSERT_FALSE(reports.empty()) << c.name;
        EXPECT_EQ(reports.back(), c.last) << c.name;
        // A delay adds no report and a reload adds one. A second would mean that both the cut-off
        // reload and its restart had refilled the clip.
        EXPECT_LE(reports.size(), reportsBefore + 1) << c.name << ": one refill, reported once";
        EXPECT_FALSE(flash->isPlaying()) << c.name;
        EXPECT_NE(weapon->TryShoot(Ahead(), false), nullptr) << c.name << ": it fires";
        s.world.RunFor(2.5f);  // every bullet is back, every wait over
    }
}

// The flash loops; only a wait's end stops it. A reload that replaces a shot's delay must not let it
// burn on until the reload is over.
TEST_F(WeaponTest, AFlashEndsWithItsShotsDelayEvenWhenAReloadReplacesTheWait) {
    Arm(10, 20, false, 0.5f, 1.0f);
    ASSERT_NE(weapon->TryShoot(Ahead(), false), nullptr);
    const double shot = s.world.Now();
    s.world.RunFor(0.1f);
    weapon->ManualReload();
    // The delay ends at 0.5 s and the reload, asked for at 0.1 s, at 1.1 s. Looking at 0.45, 0.55
    // and 1.15 s tells the two ends apart.
    s.world.RunUntil(static_cast<float>(shot + 0.45));
    EXPECT_TRUE(flash->isEmitting()) << "the shot's flash lasts its delay";
    s.world.RunUntil(static_cast<float>(shot + 0.55));
    EXPECT_FALSE(flash->isPlaying());
    // Stopping alone would leave emitted particles to fade; the end of the wait has to remove them
    // as well.
    EXPECT_EQ(flash->particleCount(), 0);
    EXPECT_TRUE(weapon->IsReloading()) << "the reload goes on";
    s.world.RunUntil(static_cast<float>(shot + 1.15));
    EXPECT_FALSE(weapon->IsReloading());
    EXPECT_EQ(reports.back(), Report(10, 19, false));
}

TEST_F(WeaponTest, ShotsWaitTheirDelayAndFlashUntilItEnds) {
    Arm(30, 0, false, 0.2f);
    ASSERT_NE(weapon->TryShoot(Ahead(), false), nullptr);
    EXPECT_TRUE(weapon->IsWaitNextBullet());
    EXPECT_TRUE(flash->isEmitting());
    s.world.RunFor(0.15f);
    // An attempt refused at 0.15 s must neither put off the end of the 0.2 s delay nor touch the
    // flash, as the checks at 0.22 s show.
    EXPECT_EQ(weapon->TryShoot(Ahead(), false), nullptr);
    EXPECT_TRUE(flash->isEmitting());
    s.world.RunFor(0.07f);
    EXPECT_FALSE(weapon->IsWaitNextBullet());
    EXPECT_FALSE(flash->isPlaying());
    EXPECT_EQ(flash->particleCount(), 0);
    EXPECT_NE(weapon->TryShoot(Ahead(), false), nullptr);
}

TEST_F(WeaponTest, WithoutSpreadTheBulletFliesExactlyAtTheTarget) {
    Arm(100, 0, false, 0.0f);
    // Starts a burst and lets it grow old, so the straight flight below comes from the `false`
    // passed to TryShoot and not from a burst too young to spread.
    weapon->SetStartShootTime();
    s.world.RunFor(2.0f);  // a long burst would spread, if asked
    const Vector3 target = muzzle->position() + Vector3(3, -1, 20);
    Bullet* bullet = weapon->TryShoot(target, false);
    ASSERT_NE(bullet, nullptr);
    const Vector3 d = bullet->direction();
    const Vector3 wanted = math::Normalized(target - muzzle->position());
    EXPECT_NEAR(d.x, wanted.x, 1e-5f);
    EXPECT_NEAR(d.y, wanted.y, 1e-5f);
    EXPECT_NEAR(d.z, wanted.z, 1e-5f);
    EXPECT_EQ(bullet->transform().position(), muzzle->position()) << "from the spawn point";
}

// Spread (0.2, 0.1, 0) moves the aim point by up to three times itself, growing over MaxSpreadTime.
TEST_F(WeaponTest, TheSpreadGrowsWithTheBurstToThreeTimesTheSpreadVector) {
    struct Case {
        float maxSpreadTime;
    };
    // A MaxSpreadTime of zero must not end in a division by zero: the spread is then full as soon
    // as any time has passed, and the direction stays finite.
    for (Case c : {Case{1.0f}, Case{0.0f}}) {
        // Without a delay each of the 150 frames gets its shot, and 1000 bullets outlast them
        // without a reload.
        Arm(1000, 0, false, 0.0f);
        rifle->MaxSpreadTime = c.maxSpreadTime;
        weapon->SetStartShootTime();
        const double start = s.world.Now();
        float largestFullX = 0.0f, largestFullY = 0.0f;
        int fullShots = 0;
        for (int frame = 0; frame < 150; ++frame) {
            const float shootTime = static_cast<float>(s.world.Now() - start);
            Bullet* bullet = weapon->TryShoot(Ahead(), true);
            ASSERT_NE(bullet, nullptr);
            const Vector2 off = AimOffset(*bullet);
            ASSERT_TRUE(std::isfinite(off.x) && std::isfinite(off.y)) << "shoot time " << shootTime;
            // The share of the full spread allowed at this moment, from 0 at the start of the
            // burst to 1. Half a second into a MaxSpreadTime of 1 s it is 0.5, which limits x to
            // 0.3 and y to 0.15.
            const float k = c.maxSpreadTime > 0.0f ? std::clamp(shootTime / c.maxSpreadTime, 0.0f, 1.0f)
                                                   : (shootTime > 0.0f ? 1.0f : 0.0f);
            // 0.6 is 3 × 0.2 at the aim point, so AimOffset has to measure at the same 30 units
            // that Ahead aims at.
            EXPECT_LE(std::abs(off.x), 0.6f * k + 1e-3f) << "x at shoot time " << shootTime;
            EXPECT_LE(std::abs(off.y), 0.3f * k + 1e-3f) << "y at shoot time " << shootTime;
            if (k >= 1.0f) {
                ++fullShots;
                largestFullX = std::max(largestFullX, std::abs(off.x));
                largestFullY = std::max(largestFullY, std::abs(off.y));
            }
            s.world.Frame();
        }
        // 150 frames are 2.5 s. With a growth time of 1 s about 90 shots fall in the full part,
        // enough for the largest offsets to come near the limit.
        ASSERT_GT(fullShots, 40) << "max spread time " << c.maxSpreadTime;
        EXPECT_GT(largestFullX, 0.5f) << "full spread reaches near 3 × 0.2, max spread time " << c.maxSpreadTime;
        EXPECT_GT(largestFullY, 0.25f) << "full spread reaches near 3 × 0.1, max spread time " << c.maxSpreadTime;
        s.world.RunFor(2.1f);
    }
}

TEST_F(WeaponTest, TheHandsPunchBackAlongTheRecoilAndTheSpreadThenComeToRest) {
    struct Case {
        const char* name;
        bool addSpread;
        float burst;  // seconds into the burst at the shot
        bool moves, sideways;
    };
    const Case cases[] = {
        {"no spread asked for", false, 2.0f, false, false},
        {"the first shot of a burst", true, 0.0f, true, false},
        {"a shot deep into a burst", true, 2.0f, true, true},
    };
    for (const Case& c : cases) {
        // The delay also sets the punch's length: 0.75 × 0.2 s is 0.15 s, or nine frames at 60 a
        // second.
        Arm(100, 0, false, 0.2f);
        rifle->SpreadImpact = 1.0f;
        weapon->SetStartShootTime();
        if (c.burst > 0.0f) s.world.RunFor(c.burst);
        // Read just before the shot, since the offsets below are measured from wherever the arms
        // rest.
        const Vector3 rest = arms->localPosition();
        ASSERT_NE(weapon->TryShoot(Ahead(), c.addSpread), nullptr) << c.name;
        float back = 0.0f, side = 0.0f;
        for (int frame = 0; frame < 9; ++frame) {  // 0.15 s: the punch lasts 0.75 × 0.2 s
            s.world.Frame();
            const Vector3 offset = arms->localPosition() - rest;
            // Backwards is negative z, so the smallest z is the deepest point of the punch.
            // Sideways the largest size of x or y counts, whichever way the arms went.
            back = std::min(back, offset.z);
            side = std::max({side, std::abs(offset.x), std::abs(offset.y)});
            EXPECT_GE(offset.z, -0.05f - 1e-4f) << c.name << ": no further back than the recoil";
        }
        // Compares two truths, so a case that should stay still fails if the arms move, just as
        // one that should move fails if they do not.
        EXPECT_EQ(back < -0.005f, c.moves) << c.name;
        EXPECT_EQ(side > 1e-4f, c.sideways) << c.name;
        // The tenth frame takes the clock past the 0.15 s, and the arms must then be exactly at
        // rest, or small remainders would add up over many shots.
        s.world.Frame();
        EXPECT_EQ(arms->localPosition(), rest) << c.name << ": back at rest";
        s.world.RunFor(2.1f);
    }
}

TEST_F(WeaponTest, AShotLandingAfterItsAimWasDestroyedStillHurtsAndReportsToNoOne) {
    Arm(30, 0, false);
    GameObject& crate = s.Place("combat_crate");
    crate.transform().SetPosition(muzzle->position() + Vector3(0, 0, 10));
    // The crate was moved after it was placed; the physics world has to learn its new position
    // before the shot looks for a hit.
    Physics::SyncTransforms();
    Bullet* bullet = weapon->TryShoot(muzzle->position() + Vector3(0, 0, 10), *s.aim, false);
    ASSERT_NE(bullet, nullptr);
    // The aim goes while the bullet is still in flight, after the shot tied the two together. The
    // hit must then run without calling into the destroyed aim.
    DestroyImmediate(s.aim->gameObject());
    for (int frame = 0; frame < 10 && !bullet->hasReacted(); ++frame) s.world.Frame();
    ASSERT_TRUE(bullet->hasReacted());
    EXPECT_FALSE(crate.GetComponent<DestructableObject>()->IsAlive()) << "the hit still counts";
}

TEST_F(WeaponTest, ThePlayersShotTellsTheAimWhatItDamagedAndLetsGoOfTheBullet) {
    struct Case {
        const char* target;
        float below;  // how far its origin sits below the part the shot hits
        Color marker;
    };
    // A soldier of 100 hit points survives 10 (white); a crate of 1 does not (the kill colour).
    const Case cases[] = {
        {"combat_soldier", 1.2f, Color::White()},
        {"combat_crate", 0.0f, Color{1.0f, 42 / 255.0f, 42 / 255.0f}},
    };
    for (const Case& c : cases) {
        Arm(30, 0, false);
        GameObject& thing = s.Place(c.target);
        // The origin is lowered by `below` so that a level shot at muzzle height meets the wanted
        // part, and the target is turned to face the muzzle.
        thing.transform().SetPositionAndRotation(muzzle->position() + Vector3(0, -c.below, 10), math::Euler(0, 180, 0));
        Physics::SyncTransforms();
        Bullet* bullet = weapon->TryShoot(muzzle->position() + Vector3(0, 0, 10), *s.aim, false);
        ASSERT_NE(bullet, nullptr);
        // The one handler is the aim's, added by the shot. It has to be gone after the hit, or the
        // pooled bullet would report its next shot to this aim as well.
        EXPECT_EQ(bullet->OnHitDamageable.HandlerCount(), 1) << c.target;
        for (int frame = 0; frame < 10 && !bullet->hasReacted(); ++frame) s.world.Frame();
        ASSERT_TRUE(bullet->hasReacted()) << c.target;
        EXPECT_EQ(bullet->OnHitDamageable.HandlerCount(), 0) << c.target << ": the aim let go of it";
        const Color shown = s.marker->gameObject().GetComponentInChildren<Image>()->color();
        // Green is enough to tell the markers apart: it is 1 for white and about 0.165 for the
        // kill colour, while red is 1 in both.
        EXPECT_NEAR(shown.g, c.marker.g, 1e-3f) << c.target;
        EXPECT_NEAR(shown.a, 1.0f, 1e-3f) << c.target;
        // Gives the bullet time to go back before its target is destroyed and the next one takes
        // the same place.
        s.world.RunFor(1.2f);
        DestroyImmediate(thing);
        Physics::SyncTransforms();
    }
}

TEST_F(WeaponTest, ChangingStatsRefillsTheClipOnlyAndNewSettingsChangeNothingElse) {
    Arm(10, 25, false);
    Fire(4);
    s.world.RunFor(0.2f);
    weapon->ChangeWeaponStats();
    // Four shots left 6 in the clip; the refill to 10 leaves the reserve at 25, where a reload
    // would have taken 4 from it.
    EXPECT_EQ(reports.back(), Report(10, 25, false));
    EXPECT_TRUE(weapon->IsFull());

    auto other = s.world.scene.System<ContentLibrary>().LoadAsset<BulletData>("aim_Launcher");
    // Swaps only the settings: no bullets move and no Init runs, so the counts of the old weapon
    // stay.
    weapon->SetBulletData(other);
    EXPECT_EQ(weapon->_bulletData, other);
    EXPECT_EQ(weapon->bulletsBeforeReload(), 10);
    EXPECT_EQ(weapon->bulletsInBackPack(), 25);
    EXPECT_TRUE(weapon->IsFull()) << "10 bullets fill the launcher's clip of 1 and more";
}

TEST_F(WeaponTest, InitStartsALevelWithAFullClipAndTheWholeReserve) {
    Arm(1, 0, false);
    Fire(1);
    ASSERT_TRUE(weapon->NoBullets());
    s.world.RunFor(0.2f);
    // A second Init on the same weapon stands for the next level and has to undo the final
    // out-of-bullets state.
    Arm(12, 40, false);
    EXPECT_EQ(weapon->bulletsBeforeReload(), 12);
    EXPECT_EQ(weapon->bulletsInBackPack(), 40);
    EXPECT_FALSE(weapon->NoBullets()) << "out of bullets is final for one level only";
    EXPECT_NE(weapon->TryShoot(Ahead(), false), nullptr);
}

TEST_F(WeaponTest, TheBurstStartsAtTheGameTimeOfTheCall) {
    // Moves the clock on first, so that a start time left at zero could not pass.
    s.world.RunFor(0.5f);
    weapon->SetStartShootTime();
    EXPECT_FLOAT_EQ(weapon->shootStartTime(), static_cast<float>(s.world.Now()));
}

}  // namespace
}  // namespace rb
