// Weapon settings and what owning the weapon means: saved keys named after the asset, cards,
// prices and weapons owned from the start.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Layers.h"
#include "game/combat/CharacterData.h"
#include "game/combat/HitParticleData.h"
#include "game/combat/LayersIds.h"
#include "tests/game/combat/CombatFixture.h"

namespace rb {
namespace {

using BulletDataTest = test::CombatTest;

// Both keys are spelled out here, prefix and asset name joined without a separator, so a change to
// how the game builds them fails these tests rather than silently losing saved progress.
constexpr const char* kCardsKey = "IntDataValue UnlockedCardsAmountcombat_Rifle";
constexpr const char* kUnlockedKey = "BoolDataValue IsUnlockedcombat_Rifle";

TEST_F(BulletDataTest, SettingsLoadFromContentUnderTheirFileName) {
    auto rifle = Asset("combat_Rifle");
    EXPECT_EQ(rifle->name(), "combat_Rifle");
    EXPECT_EQ(rifle->Type, BulletType::Rifle);
    EXPECT_EQ(rifle->Damage, 10);
    EXPECT_TRUE(rifle->Template) << "the bullet template";
    EXPECT_EQ(rifle->TargetLayer, Layers::GetMask({"Default", "Enemy"}));
    auto soldier = Asset<CharacterData>("combat_Soldier");
    EXPECT_EQ(soldier->HitPoints, 100);
    auto effect = Asset<HitParticleData>("combat_HitEnemy");
    EXPECT_EQ(effect->Type, ParticleType::HitEnemy);
    EXPECT_TRUE(effect->Template);
}

TEST_F(BulletDataTest, CardsAreSavedUnderUnlockedCardsAmountAndTheAssetName) {
    auto rifle = Asset("combat_Rifle");
    // Written straight to the store before the asset's value is first read, so the 2 can only have
    // come from the saved key. The card added next must land on top of it: 2 + 1 = 3.
    store.SetInt(kCardsKey, 2);
    EXPECT_EQ(rifle->CurrentUnlockedCardsAmount().Value(), 2) << "read back from the store";
    rifle->AddCard(1);
    EXPECT_EQ(store.GetInt(kCardsKey, -1), 3) << "saved at once";
}

TEST_F(BulletDataTest, TheWeaponUnlocksAtItsCardCountAndNotOneCardBefore) {
    struct Case {
        int cards;
        bool flagBefore;
        bool unlocked;
        int savedFlag;  // -1: never written
    };
    // CardsToUnlockCount is 5.
    const Case cases[] = {
        {5, false, true, 1},
        {6, false, true, 1},
        {4, false, false, -1},
        {4, true, false, 1},  // never clears a flag already set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cards << " cards, flag before " << c.flagBefore);
        store.DeleteAll();
        if (c.flagBefore) store.SetInt(kUnlockedKey, 1);
        // The store has to be filled before OnEnable, because that call compares the cards with
        // the unlock count and writes the flag.
        store.SetInt(kCardsKey, c.cards);
        auto rifle = Asset("combat_Rifle");
        rifle->OnEnable();
        EXPECT_EQ(rifle->IsWeaponUnlocked(), c.unlocked);
        // A missing key is mapped to -1, which tells "never written" apart from a flag written as
        // 0.
        EXPECT_EQ(store.HasKey(kUnlockedKey) ? store.GetInt(kUnlockedKey, 0) : -1, c.savedFlag);
        // The two answers can differ. In the last row 4 cards are short of 5, so IsWeaponUnlocked
        // is false, yet the flag saved earlier keeps IsUnlocked true.
        EXPECT_EQ(rifle->IsUnlocked().Value(), c.unlocked || c.flagBefore);
    }
}

TEST_F(BulletDataTest, ACardCostsTheStartPricePlusThePricePerCardCollected) {
    auto rifle = Asset("combat_Rifle");  // 100, then 50 per card
    struct Case {
        int cards;
        int cost;
    };
    // The price is 100 + 50 * cards: 2 cards give 200 and 5 give 350. It follows the current
    // count, so setting the value is enough to change it.
    for (const Case& c : {Case{0, 100}, Case{2, 200}, Case{5, 350}}) {
        rifle->CurrentUnlockedCardsAmount().SetValue(c.cards);
        EXPECT_EQ(rifle->CurrentCardCost(), c.cost) << c.cards << " cards";
    }
}

TEST_F(BulletDataTest, AWeaponOwnedFromTheStartIsRewrittenAtEveryEnable) {
    auto rifle = Asset("combat_Rifle");
    rifle->IsAvailableFromStart = true;
    store.SetInt(kCardsKey, 1);
    rifle->OnEnable();
    // The single saved card is raised to the unlock count of 5, so the card count and the flag
    // agree.
    EXPECT_EQ(store.GetInt(kCardsKey, -1), 5);
    EXPECT_EQ(store.GetInt(kUnlockedKey, -1), 1);
    EXPECT_TRUE(rifle->IsUnlocked().Value());

    // Wiping both values after the first enable shows that the grant is applied again, not just
    // once for a fresh save.
    store.SetInt(kCardsKey, 0);
    store.SetInt(kUnlockedKey, 0);
    rifle->OnEnable();
    // Read through the asset as well as through the store, since a value held from before the wipe
    // could differ from what is saved.
    EXPECT_EQ(rifle->CurrentUnlockedCardsAmount().Value(), 5) << "whatever was saved";
    EXPECT_EQ(store.GetInt(kCardsKey, -1), 5);
    EXPECT_EQ(store.GetInt(kUnlockedKey, -1), 1);
}

TEST_F(BulletDataTest, AnAssetThatIsNotOwnedFromTheStartLeavesTheStoreAloneWhenEnabled) {
    auto rifle = Asset("combat_Rifle");
    rifle->OnEnable();
    // HasKey is asked rather than the value, because a stored 0 would read the same as no entry.
    // Enabling a locked weapon must not create either key.
    EXPECT_FALSE(store.HasKey(kCardsKey));
    EXPECT_FALSE(store.HasKey(kUnlockedKey));
    EXPECT_FALSE(rifle->IsUnlocked().Value());
}

TEST(LayersIds, TheGameLayersAreTheEngineLayersOfTheSameName) {
    struct Case {
        int id;
        const char* name;
    };
    const Case cases[] = {
        {LayersIds::Default, "Default"}, {LayersIds::TransparentFX, "TransparentFX"},
        {LayersIds::IgnoreRaycast, "Ignore Raycast"}, {LayersIds::Water, "Water"},
        {LayersIds::UI, "UI"}, {LayersIds::Bullets, "Bullets"}, {LayersIds::Enemy, "Enemy"},
    };
    // Runs parallel to the cases above, so both lists need the same length and order. The ids are
    // pinned as plain numbers, with 3 left out, so renumbering the game and engine tables together
    // still fails.
    const int numbers[] = {0, 1, 2, 4, 5, 6, 7};
    int i = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(c.id, numbers[i++]) << c.name;
        EXPECT_EQ(Layers::NameOf(c.id), c.name);
        EXPECT_EQ(Layers::NameToLayer(c.name), c.id);
    }
}

}  // namespace
}  // namespace rb
