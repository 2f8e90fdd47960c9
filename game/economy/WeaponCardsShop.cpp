/*
 * Hands out weapon cards in two ways: for money when the shop UI reports a press, and at random
 * when UnlockRandomCard fills a reward card. Both work on the BulletData reached through the hands
 * given to Init, add cards there, and then let TryUnlockWeapon announce an unlock. Init has to
 * come first, as without it the list is empty and the UI's presses are not heard.
 */
#include "game/economy/WeaponCardsShop.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/math/Random.h"
#include "game/combat/BulletData.h"
#include "game/core/MyAnalyticsManager.h"
#include "game/economy/ResourceHandler.h"
#include "game/economy/WeaponShopUI.h"
#include "game/economy/WeaponShopUIElement.h"
#include "game/economy/WinLevelRewardCard.h"
#include "game/player/PlayerHands.h"

namespace rb {

namespace {
const ComponentRegistration<WeaponCardsShop> kRegistration{"WeaponCardsShop"};
}  // namespace

void WeaponCardsShop::Fields(FieldVisitor& v) { v("_weaponBuyUI", _weaponBuyUI, Required{}); }

void WeaponCardsShop::Init(const std::vector<Ref<PlayerHands>>& playerHandsList) {
    // A copy of the list, so hands the caller adds to its own vector later are not seen here.
    _playerHandsList = playerHandsList;
    _weaponBuyUI->Init(_playerHandsList);
    _weaponBuyUI->OnButtonPressed.Add(this, &WeaponCardsShop::BuyWeaponCard);
}

void WeaponCardsShop::OnDestroy() {
    if (_weaponBuyUI) _weaponBuyUI->OnButtonPressed.Remove(this, &WeaponCardsShop::BuyWeaponCard);
}

void WeaponCardsShop::BuyWeaponCard(BulletType bulletType) {
    for (const Ref<PlayerHands>& hands : _playerHandsList) {
        if (!hands || hands->HandsWeaponType() != bulletType) continue;
        BulletData& data = *hands->BulletData();
        // The card depends on the payment: when the money is refused, the count stays as it was.
        if (ResourceHandler::TrySubtractResource(Enums::ResourceType::Money, data.CurrentCardCost(), true))
            data.AddCard(1);
        TryUnlockWeapon(data);
        return;
    }
    // Reached only when no entry matched, so nothing has been charged.
    Log().error("{}: no hands carry the weapon {} the shop sold", gameObject().name(), static_cast<int>(bulletType));
}

void WeaponCardsShop::TryUnlockWeapon(BulletData& bulletData) {
    // Both callers add their cards before this test, so that the card completing a weapon can be
    // announced in the same call.
    if (!bulletData.IsWeaponUnlocked()) return;
    OnWeaponUnlock.Raise(bulletData.Type);
    MyAnalyticsManager::FunnelEvent(kUnlockFunnelPrefix + bulletData.Name);
}

// A draw r in [0, W] over the locked weapons' weights, walked in list order: the first whose running
// sum exceeds r. A weight of 0 is never chosen; r = W (and W = 0) chooses none.
BulletData* WeaponCardsShop::SelectRandomCardTypeToUnlock() {
    float total = 0.0f;
    // This filter must match the one in the second loop, or the total and the running sum would
    // cover different weapons and skew the odds.
    for (const Ref<PlayerHands>& hands : _playerHandsList)
        if (hands && !hands->BulletData()->IsUnlocked().Value()) total += hands->BulletData()->RandomUnlockChance;
    const float r = Random::Range(0.0f, total);
    float sum = 0.0f;
    for (const Ref<PlayerHands>& hands : _playerHandsList) {
        if (!hands) continue;
        BulletData& data = *hands->BulletData();
        if (data.IsUnlocked().Value()) continue;
        sum += data.RandomUnlockChance;
        // With locked weights 10, 30 and 60 the total is 100. A draw of 35 is not below 10 but is
        // below 40, so the second weapon is chosen.
        if (r < sum) return &data;
    }
    return nullptr;
}

void WeaponCardsShop::UnlockRandomCard(WinLevelRewardCard& cardToFill) {
    BulletData* chosen = SelectRandomCardTypeToUnlock();
    // With no weapon to give, the reward card is hidden rather than shown empty.
    if (!chosen) {
        cardToFill.gameObject().SetActive(false);
        return;
    }
    BulletData& data = *chosen;
    const int cards = Random::Range(1, 3);
    // Built before AddCard so that it shows the count held before the reward: 4 held and 2 won
    // read "4 + 2". The fill further down is taken after the addition.
    const std::string cardsText =
        std::to_string(data.CurrentUnlockedCardsAmount().Value()) + " + " + std::to_string(cards);
    data.AddCard(cards);
    TryUnlockWeapon(data);
    // The real numbers, not the shop's display texts (the delay as the shortest text that reads back:
    // 0.1 is "0.1"); the share may pass 1 when the reward overshoots.
    const float fill =
        WeaponShopUIElement::CardFill(data.CurrentUnlockedCardsAmount().Value(), data.CardsToUnlockCount);
    cardToFill.FillCardValues(data.WeaponActiveImage, data.WeaponOutlineImage, data.Name, std::to_string(data.Damage),
                              ShortestText(data.DelayBetweenBullets), std::to_string(data.BulletsInOneClip), cardsText,
                              fill);
}

}  // namespace rb
