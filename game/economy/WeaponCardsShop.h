#pragma once
// Weapon cards: bought one at a time in the weapon shop (each card dearer than the last) or won
// after a level (one random locked weapon, by weight, gets 1 or 2). Enough cards unlock a weapon;
// the hands hear of it and the funnel records it. All progress lives in the weapons' saved values.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "game/core/BulletType.h"

namespace rb {

class BulletData;
class PlayerHands;
class WeaponShopUI;
class WinLevelRewardCard;

class WeaponCardsShop final : public Component {
public:
    static constexpr const char* kUnlockFunnelPrefix = "Unlock_";

    Event<BulletType> OnWeaponUnlock;

    void Fields(FieldVisitor& v) override;

    // Once per level, by the hands manager.
    void Init(const std::vector<Ref<PlayerHands>>& playerHandsList);
    // The win reward into the victory window's card; the card is hidden when no weapon is left.
    void UnlockRandomCard(WinLevelRewardCard& cardToFill);

    WeaponShopUI* weaponBuyUI() const { return _weaponBuyUI.Get(); }

private:
    void OnDestroy() override;
    void BuyWeaponCard(BulletType bulletType);
    BulletData* SelectRandomCardTypeToUnlock();
    void TryUnlockWeapon(BulletData& bulletData);

    Ref<WeaponShopUI> _weaponBuyUI;
    std::vector<Ref<PlayerHands>> _playerHandsList;
};

}  // namespace rb
