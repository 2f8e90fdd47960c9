#pragma once
// The run's hands rig placed in a RunWorld: the hands manager with rifle, machine-gun and launcher
// hands (real weapons and pool), the weapon bar, the reload button, the weapon shop and its cards
// shop, the pink rifle offer and a reward card (templates/run_hands_rig.json). Only the rifle is
// owned at first. A test changes the content or the store first, then builds the rig.
#include <memory>
#include <string>

#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/BulletData.h"
#include "game/combat/Weapon.h"
#include "game/economy/MyButton.h"
#include "game/economy/PinkAkOffer.h"
#include "game/economy/WeaponCardsShop.h"
#include "game/economy/WeaponShopUI.h"
#include "game/economy/WeaponShopUIElement.h"
#include "game/economy/WinLevelRewardCard.h"
#include "game/hud/PlayerHandsUI.h"
#include "game/hud/PlayerHandsUIElement.h"
#include "game/player/DragInput.h"
#include "game/player/PlayerHands.h"
#include "game/player/PlayerHandsManager.h"
#include "game/player/ReloadButton.h"
#include "tests/support/RunWorld.h"

namespace rb::test {

// The rig's weapons in hands-list order: the bar's buttons and the shop's rows follow it.
enum Slot : int { kRifle = 0, kMachineGun = 1, kLauncher = 2 };
inline constexpr const char* kWeaponAssets[] = {"run_Rifle", "run_MachineGun", "run_Launcher"};
inline constexpr const char* kHandsNames[] = {"RifleHands", "MachineGunHands", "LauncherHands"};

struct HandsRig {
    GameObject* root = nullptr;
    PlayerHandsManager* manager = nullptr;
    PlayerHands* hands[3] = {};
    PlayerHandsUI* bar = nullptr;
    ReloadButton* reloadButton = nullptr;
    WeaponShopUI* shop = nullptr;
    WeaponCardsShop* cards = nullptr;
    PinkAkOffer* pink = nullptr;
    WinLevelRewardCard* rewardCard = nullptr;
    DragInput* drag = nullptr;

    Weapon& weapon(int slot) const { return hands[slot]->Weapon(); }
    PlayerHandsUIElement& button(int slot) const { return bar->Button(slot); }
    WeaponShopUIElement& row(int slot) const { return shop->Row(slot); }
    Image& reloadFill() const { return RunWorld::Get<Image>(*root, "Canvas/ReloadButton/Icon/Fill"); }
    Transform& reloadIcon() const { return RunWorld::Child(*root, "Canvas/ReloadButton/Icon").transform(); }
    MeshRenderer& rifleBody() const { return RunWorld::Get<MeshRenderer>(*root, "Player/RifleHands/Arms/Body"); }
    MeshRenderer& rifleAmmo() const { return RunWorld::Get<MeshRenderer>(*root, "Player/RifleHands/Arms/Ammo"); }
    Text& rewardText(const char* child) const {
        return RunWorld::Get<Text>(*root, std::string("Canvas/RewardCard/") + child);
    }
    Text& pinkText(const char* child) const {
        return RunWorld::Get<Text>(*root, std::string("Canvas/PinkOffer/PinkPanel/") + child);
    }

    int ActiveHandsCount() const {
        int n = 0;
        for (PlayerHands* h : hands) n += h->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
};

class HandsTest : public ::testing::Test {
protected:
    RunWorld run;

    // The settings asset of a weapon slot (shared by everything in the rig, so a change before
    // Build is the rig's content).
    std::shared_ptr<BulletData> Data(int slot) { return Asset(kWeaponAssets[slot]); }
    std::shared_ptr<BulletData> Asset(const char* name) {
        ContentErrors errors;
        auto data = std::dynamic_pointer_cast<BulletData>(run.library.LoadAsset(name, errors));
        EXPECT_TRUE(errors.empty()) << errors.ToString();
        if (!data) throw std::runtime_error(std::string("no weapon settings ") + name);
        return data;
    }

    // The weapon as the store would have it after earlier levels: `cards` collected, owned or not.
    void Save(int slot, int cards, bool owned) {
        const std::string name = kWeaponAssets[slot];
        run.store.SetInt(
            std::string(IntDataValueSavable::kPrefix) + std::string(BulletData::kUnlockedCardsAmountKey) + name, cards);
        run.store.SetInt(std::string(BoolDataValueSavable::kPrefix) + std::string(BulletData::kIsUnlockedKey) + name,
                         owned ? 1 : 0);
        Data(slot)->OnEnable();  // read again from the store
    }
    void Own(int slot) { Save(slot, Data(slot)->CardsToUnlockCount, true); }
    void SetPlayerLevel(int level) { run.store.SetInt("Level", level); }

    // Places the rig and gives the canvas a frame to lay it out (the offer's start runs then too).
    HandsRig& Build() {
        GameObject& root = run.Place("run_hands_rig");
        rig.root = &root;
        rig.manager = &RunWorld::Get<PlayerHandsManager>(root, "Player");
        for (int i = 0; i < 3; ++i)
            rig.hands[i] = &RunWorld::Get<PlayerHands>(root, std::string("Player/") + kHandsNames[i]);
        rig.bar = &RunWorld::Get<PlayerHandsUI>(root, "Canvas/WeaponBar");
        rig.reloadButton = &RunWorld::Get<ReloadButton>(root, "Canvas/ReloadButton");
        rig.shop = &RunWorld::Get<WeaponShopUI>(root, "Canvas/WeaponShop");
        rig.cards = &RunWorld::Get<WeaponCardsShop>(root, "CardsShop");
        rig.pink = &RunWorld::Get<PinkAkOffer>(root, "Canvas/PinkOffer");
        rig.rewardCard = &RunWorld::Get<WinLevelRewardCard>(root, "Canvas/RewardCard");
        rig.drag = &RunWorld::Get<DragInput>(root, "DragInput");
        run.world.Frame();
        return rig;
    }

    // Frames until the switch in progress has ended (at most `seconds`); the time it took.
    double RunUntilSwitched(float seconds = 5.0f) {
        const double start = run.world.scene.time().unscaledTime;
        while (rig.manager->IsChangeWeapon() && run.world.scene.time().unscaledTime - start < seconds)
            run.world.Frame();
        return run.world.scene.time().unscaledTime - start;
    }

    // Fires the weapon in hand once, waiting for it to be ready (at most `seconds`).
    bool FireOnce(float seconds = 5.0f) {
        const double start = run.world.scene.time().unscaledTime;
        while (run.world.scene.time().unscaledTime - start < seconds) {
            if (rig.manager->CurrentWeapon().TryShoot(Vector3(0, 0, 40), false)) return true;
            run.world.Frame();
        }
        return false;
    }

    HandsRig rig;
};

}  // namespace rb::test
