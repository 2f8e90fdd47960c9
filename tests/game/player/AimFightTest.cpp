#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "game/combat/Bullet.h"
#include "game/combat/BulletData.h"
#include "game/combat/BulletPool.h"
#include "game/combat/ExplodeObject.h"
#include "game/combat/Weapon.h"
#include "game/core/VibrationHandler.h"
#include "game/enemies/Enemy.h"
#include "tests/game/player/AimScene.h"

namespace rb {
namespace {

// One fight as the player has it, the player's own side played by the test: a finger drags the
// view onto a soldier's head standing beside two barrels; the rifle fires while the crosshair rests
// on something alive, as the player's firing state does; then a shell is sent into the barrels.
struct AimFight : ::testing::Test {
    test::AimScene s;
    std::shared_ptr<BulletData> rifleData, launcherData;
    BulletPool* pool = nullptr;
    Weapon* rifle = nullptr;
    Weapon* launcher = nullptr;
    Enemy* soldier = nullptr;
    ExplodeObject* near = nullptr;
    ExplodeObject* far = nullptr;
    bool aiming = false, burst = false;
    std::vector<BulletType> deaths;
    std::vector<BulletType> soldierHits;

    void SetUp() override {
        Random::Seed(3);
        s.world.Create("Vibration").AddComponent<VibrationHandler>();
        ContentLibrary& library = s.world.scene.System<ContentLibrary>();
        rifleData = library.LoadAsset<BulletData>("aim_Rifle");
        launcherData = library.LoadAsset<BulletData>("aim_Launcher");
        ASSERT_TRUE(rifleData && launcherData);
        rifleData->Spread = Vector3(0.01f, 0.01f, 0.0f);  // a steady hand: every shot finds the head
        launcherData->Speed = 60.0f;                       // a flat flight over 12 m
        pool = s.Place("aim_bullet_pool").GetComponent<BulletPool>();

        // The view turns with the body: the camera and both hands ride on it.
        s.camera->transform().SetParent(s.body, true);
        rifle = Hands(rifleData);
        launcher = Hands(launcherData);

        GameObject& man = s.Place("combat_soldier");
        man.transform().SetPositionAndRotation({2, -0.25f, 12}, math::Euler(0, 180, 0));  // head at eye height
        soldier = man.GetComponent<Enemy>();
        soldier->OnDeath.Add(this, [this](IDamageable&, BulletType type) { deaths.push_back(type); });
        soldier->OnTakeDamage.Add(this, [this](int, BulletType type) { soldierHits.push_back(type); });
        near = Barrel({3.6f, 1.5f, 12});
        far = Barrel({4.7f, 1.5f, 12.6f});
        Physics::SyncTransforms();
        s.EnableAim();
    }

    Weapon* Hands(const std::shared_ptr<BulletData>& data) {
        GameObject& hands = s.Place("aim_hands");
        hands.transform().SetParent(s.body, false);
        hands.transform().SetLocalPosition({0.15f, -0.2f, 0});
        Weapon* weapon = hands.GetComponent<Weapon>();
        weapon->Init(data, *pool);
        return weapon;
    }
    ExplodeObject* Barrel(const Vector3& at) {
        GameObject& barrel = s.Place("combat_barrel");
        barrel.transform().SetPosition(at);
        return barrel.GetComponent<ExplodeObject>();
    }

    // What the player's firing state does after the frame, with `weapon` in hand.
    void PlayerTick(Weapon& weapon) {
        PlayerAim& aim = *s.aim;
        if (!aim.IsAim()) {
            aiming = burst = false;
            return;
        }
        if (!aiming) {  // entering the firing state
            aiming = true;
            aim.EnableCrosshair();
            aim.RotateBodyTowardsAim = true;
        }
        if (!aim.DamageableObjectInCrosshair()) {
            burst = false;
            aim.StopChangeCrossHair();
            return;
        }
        if (weapon.IsWaitNextBullet() || weapon.NoBullets()) return;
        if (!burst) {
            burst = true;
            weapon.SetStartShootTime();
            aim.StartChangeCrossHair();
        }
        weapon.TryShoot(aim.TargetPosition(), aim, true);
    }
    void Frame(Weapon& weapon, Vector2 finger) {
        s.input.Push(ScriptedFrame::Down(finger));
        s.world.Frame();
        PlayerTick(weapon);
    }
    Color Marker() const { return s.marker->gameObject().GetComponentInChildren<Image>()->color(); }
};

TEST_F(AimFight, ADragGluesTheCrosshairToAHeadTheRifleKillsByHeadShotAndAShellSetsOffTheBarrels) {
    const Vector2 centre = test::kScreenCentre;
    const Color kill{1.0f, 42 / 255.0f, 42 / 255.0f, 1.0f};

    // The finger goes down mid-screen and drags right until the view has turned onto the head.
    Frame(*rifle, centre);
    Vector2 finger = centre;
    Transform* head = soldier->transform().Find("Head");
    for (int frame = 0; frame < 40 && !s.aim->enemyInCrossHair(); ++frame) {
        finger.x += 3.0f;
        Frame(*rifle, finger);
    }
    ASSERT_TRUE(s.aim->enemyInCrossHair()) << "the drag never brought the crosshair onto the soldier";
    EXPECT_EQ(s.aim->autoAimTarget(), head) << "glued to the head";
    EXPECT_TRUE(s.aim->DamageableObjectInCrosshair());

    // The finger rests: the rifle fires at the head until the soldier falls.
    Color shownAtDeath = Color::Clear();
    for (int frame = 0; frame < 240 && soldier->IsAlive(); ++frame) {
        Frame(*rifle, finger);
        if (!soldier->IsAlive()) shownAtDeath = Marker();
    }
    ASSERT_FALSE(soldier->IsAlive());
    EXPECT_EQ(deaths, std::vector<BulletType>{BulletType::Headshot});
    EXPECT_TRUE(std::all_of(soldierHits.begin(), soldierHits.end(), [](BulletType t) { return t == BulletType::Headshot; }))
        << "every shot found the head";
    EXPECT_EQ(soldierHits.size(), 4u) << "100 hit points, 30 a head shot";
    EXPECT_NEAR(shownAtDeath.g, kill.g, 1e-3f) << "the killing shot flashes the kill colour";
    EXPECT_NEAR(shownAtDeath.a, 1.0f, 1e-3f);
    EXPECT_NE(std::find(s.haptics.played.begin(), s.haptics.played.end(), "Medium impact"), s.haptics.played.end())
        << "a head shot is felt";
    Frame(*rifle, finger);
    EXPECT_FALSE(s.aim->enemyInCrossHair()) << "a dead head lets go";
    EXPECT_FALSE(near->exploded()) << "no rifle shot strayed into the barrels";

    // Up and down again with the launcher in hand, dragging on to the nearer barrel.
    s.input.Push(ScriptedFrame::Up());
    s.world.Frame();
    PlayerTick(*launcher);
    s.world.RunFrames(20);
    Frame(*launcher, centre);
    finger = centre;
    int shells = 0;
    for (int frame = 0; frame < 300 && !far->exploded(); ++frame) {
        const bool onBarrel = s.aim->DamageableObjectInCrosshair();
        if (!onBarrel && shells == 0) finger.x += 2.0f;
        const bool waiting = launcher->IsWaitNextBullet();
        Frame(*launcher, finger);
        shells += !waiting && launcher->IsWaitNextBullet();
    }
    EXPECT_EQ(shells, 1) << "one shell";
    EXPECT_TRUE(near->exploded()) << "the shell's blast sets off the barrel it hit";
    EXPECT_TRUE(far->exploded()) << "which sets off the one beside it";
    EXPECT_FALSE(near->IsAlive());
    EXPECT_FALSE(far->IsAlive());
    s.Lift();
    EXPECT_FALSE(s.aim->IsAim());
    EXPECT_FALSE(s.aim->DamageableObjectInCrosshair());
}

}  // namespace
}  // namespace rb
