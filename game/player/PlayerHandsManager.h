#pragma once
// The player's hands: which pair is in hand, switching with a lower-and-raise when the weapon bar,
// an unlock, an empty weapon or the pink rifle asks for another, and the reload the reload button
// asks for. It wires the weapon bar, the reload button and the cards shop to the hands.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "game/core/BulletType.h"

namespace rb {

class BulletPool;
class PinkAkOffer;
class PlayerHands;
class PlayerHandsUI;
class ReloadButton;
class Weapon;
class WeaponCardsShop;

class PlayerHandsManager final : public Component {
public:
    static constexpr float kHideSeconds = 0.45f;
    static constexpr float kShowSeconds = 0.35f;
    static constexpr float kLowerSeconds = 0.35f;
    // The bar and the button stay locked a little past the weapon's own reload.
    static constexpr float kReloadLockShare = 1.1f;

    void Fields(FieldVisitor& v) override;
    void CheckContent(ContentCheck& check) const override;

    Weapon& CurrentWeapon() const;
    PlayerHands& CurrentHands() const { return *_currentHands; }
    // True for a switch's whole length, its wait for a running reload included.
    bool IsChangeWeapon() const { return _isChangeWeapon; }

    void PlayShoot();
    void PlayIdleShake();
    void StopIdleShake();
    void PlayReload();
    void PlayWin() {}
    // The player died or gave up: the hands go down and away.
    void LowerHands();

    const std::vector<Ref<PlayerHands>>& playerHandsList() const { return _playerHandsList; }

private:
    void Awake() override;
    void OnDisable() override;

    void StartSwitchHands(BulletType bulletType);
    void UnlockPlayerHands(BulletType bulletType);
    void SwitchHandsToStartWeapon();
    void ReloadCurrentWeapon();
    void SwitchToPinkRifle();

    Sequence SwitchHandsRoutine(BulletType bulletType);
    Sequence SwitchToPinkRifleRoutine();
    Sequence ManualReloadRoutine();
    // The common start of a switch: the reload in hand runs out first, then the bar locks and the
    // reload button lets go of the weapon.
    Sequence BeginSwitch();
    void EndSwitch();
    PlayerHands* FindHands(BulletType bulletType) const;

    std::vector<Ref<PlayerHands>> _playerHandsList;
    Ref<BulletPool> _bulletPool;
    Ref<WeaponCardsShop> _weaponCardsShop;
    Ref<PlayerHandsUI> _playerHandsUI;
    Ref<ReloadButton> _reloadButton;
    Ref<PinkAkOffer> _pinkAkOffer;
    Ref<PlayerHands> _currentHands;
    bool _isChangeWeapon = false;
};

}  // namespace rb
