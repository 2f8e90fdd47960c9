/*
 * Owns the choice of which arms are in use and runs every change between them as a sequence.
 * Requests come as events from the weapon bar, the shop, an emptied weapon and the pink rifle
 * offer, and end in one of two switch routines. Both are framed by BeginSwitch and EndSwitch,
 * which move the reload button from the old weapon to the new one and lock and unlock the bar. The
 * flag _isChangeWeapon spans the whole switch, the wait for a running reload included. Awake must
 * have found a first pair of hands before the other methods use the current ones.
 */
#include "game/player/PlayerHandsManager.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/combat/BulletData.h"
#include "game/combat/BulletPool.h"
#include "game/combat/Weapon.h"
#include "game/core/Helper.h"
#include "game/economy/PinkAkOffer.h"
#include "game/economy/WeaponCardsShop.h"
#include "game/economy/WeaponShopUI.h"
#include "game/hud/PlayerHandsUI.h"
#include "game/player/PlayerHands.h"
#include "game/player/ReloadButton.h"

namespace rb {

namespace {
const ComponentRegistration<PlayerHandsManager> kRegistration{"PlayerHandsManager"};

// The clip size the reload button measures against: the weapon's settings as they are now (the
// pink rifle brings its own).
int ClipSize(const Weapon& weapon) { return weapon._bulletData ? weapon._bulletData->BulletsInOneClip : 0; }
}  // namespace

void PlayerHandsManager::Fields(FieldVisitor& v) {
    v("_playerHandsList", _playerHandsList);
    v("_bulletPool", _bulletPool, Required{});
    v("_weaponCardsShop", _weaponCardsShop, Required{});
    v("_playerHandsUI", _playerHandsUI, Required{});
    v("_reloadButton", _reloadButton, Required{});
    v("_pinkAkOffer", _pinkAkOffer, Required{});
}

// Button i of the bar and row i of the shop show hands i: each needs one per hands.
void PlayerHandsManager::CheckContent(ContentCheck& check) const {
    check.NotEmpty("_playerHandsList", _playerHandsList);
    for (size_t i = 0; i < _playerHandsList.size(); ++i)
        if (!_playerHandsList[i]) check.Error("_playerHandsList/" + std::to_string(i), "the hands are missing");
    // Only a shortage is an error: three hands with two buttons are reported, three hands with
    // four are not.
    const size_t hands = _playerHandsList.size();
    if (_playerHandsUI && static_cast<size_t>(_playerHandsUI->ButtonCount()) < hands)
        check.Error("_playerHandsUI", "the weapon bar has " + std::to_string(_playerHandsUI->ButtonCount()) +
                                          " buttons (_viewElements) for " + std::to_string(hands) + " hands");
    const WeaponShopUI* shop = _weaponCardsShop ? _weaponCardsShop->weaponBuyUI() : nullptr;
    if (shop && static_cast<size_t>(shop->RowCount()) < hands)
        check.Error("_weaponCardsShop", "the weapon shop has " + std::to_string(shop->RowCount()) +
                                            " rows (_viewElements) for " + std::to_string(hands) + " hands");
}

// The order matters: the weapons are set up before anything shows their ammunition, the bar is
// heard before it starts, and the shop knows the hands before it reports unlocks.
void PlayerHandsManager::Awake() {
    // The first hands are the start weapon, so without them nothing is set up or subscribed. Empty
    // places further down the list are only skipped.
    if (_playerHandsList.empty() || !_playerHandsList.front()) {
        Log().error("{}: no start weapon: _playerHandsList is empty", gameObject().name());
        return;
    }
    for (const Ref<PlayerHands>& hands : _playerHandsList) {
        if (!hands) continue;
        hands->Init(*_bulletPool);
        // Every weapon is listened to from the start, not just the one in use, so a switch need
        // not move this subscription.
        hands->Weapon().OnBulletsEnd.Add(this, &PlayerHandsManager::SwitchHandsToStartWeapon);
    }
    _playerHandsUI->OnWeaponSelected.Add(this, &PlayerHandsManager::StartSwitchHands);
    _playerHandsUI->Init(_playerHandsList);
    _weaponCardsShop->Init(_playerHandsList);
    _weaponCardsShop->OnWeaponUnlock.Add(this, &PlayerHandsManager::UnlockPlayerHands);

    // Has to be set before the lines below, since CurrentWeapon reads it.
    _currentHands = _playerHandsList.front();
    _reloadButton->Init(ClipSize(CurrentWeapon()));
    // The reload button follows one weapon at a time; BeginSwitch detaches it and EndSwitch
    // attaches it to the next.
    CurrentWeapon().OnChangeBulletAmount.Add(_reloadButton.Get(), &ReloadButton::SetBulletsAmount);

    _reloadButton->OnClick.Add(this, &PlayerHandsManager::ReloadCurrentWeapon);
    _pinkAkOffer->OnPurchasePinkAk.Add(this, &PlayerHandsManager::SwitchToPinkRifle);
}

void PlayerHandsManager::OnDisable() {
    for (const Ref<PlayerHands>& hands : _playerHandsList)
        if (hands && hands->HasWeapon())
            hands->Weapon().OnBulletsEnd.Remove(this, &PlayerHandsManager::SwitchHandsToStartWeapon);
    if (_playerHandsUI) _playerHandsUI->OnWeaponSelected.Remove(this, &PlayerHandsManager::StartSwitchHands);
    if (_weaponCardsShop) _weaponCardsShop->OnWeaponUnlock.Remove(this, &PlayerHandsManager::UnlockPlayerHands);
    if (_reloadButton) _reloadButton->OnClick.Remove(this, &PlayerHandsManager::ReloadCurrentWeapon);
    if (_pinkAkOffer) _pinkAkOffer->OnPurchasePinkAk.Remove(this, &PlayerHandsManager::SwitchToPinkRifle);
}

Weapon& PlayerHandsManager::CurrentWeapon() const { return _currentHands->Weapon(); }

// The first hands of the type win if the list holds two; null means that no hands carry it.
PlayerHands* PlayerHandsManager::FindHands(BulletType bulletType) const {
    for (const Ref<PlayerHands>& hands : _playerHandsList)
        if (hands && hands->HandsWeaponType() == bulletType) return hands.Get();
    return nullptr;
}

void PlayerHandsManager::PlayShoot() { _currentHands->PlayShoot(); }
void PlayerHandsManager::PlayIdleShake() { _currentHands->PlayIdleShake(); }
void PlayerHandsManager::StopIdleShake() { _currentHands->StopIdleShake(); }
void PlayerHandsManager::PlayReload() { _currentHands->PlayReload(); }

// The manager hosts the sequence, as the arms switch themselves off at its end. This does not
// count as a weapon switch: _isChangeWeapon is left alone.
void PlayerHandsManager::LowerHands() { StartSequence(_currentHands->Hide(kLowerSeconds)); }

// --- who asks for a switch ---------------------------------------------------------------------------

// The bar is locked while a switch runs, so this path does not look at IsChangeWeapon.
void PlayerHandsManager::StartSwitchHands(BulletType bulletType) {
    if (bulletType == _currentHands->HandsWeaponType()) return;
    StartSequence(SwitchHandsRoutine(bulletType));
}

// The bar learns of the new weapon even during a switch; only the switch to it waits for none.
void PlayerHandsManager::UnlockPlayerHands(BulletType bulletType) {
    PlayerHands* hands = FindHands(bulletType);
    _playerHandsUI->RefreshAvailability(_playerHandsList);
    if (_isChangeWeapon) return;
    _playerHandsUI->ActivateSelectedWeaponButton(bulletType);
    // Hands that were not found or are already in use start no switch.
    if (hands && hands->HandsWeaponType() != _currentHands->HandsWeaponType())
        StartSequence(SwitchHandsRoutine(bulletType));
}

void PlayerHandsManager::SwitchHandsToStartWeapon() {
    // The bar's button is set even with the rifle already in use; a rifle that runs empty
    // therefore starts no switch. The fallback is the weapon type Rifle, wherever it stands in the
    // list.
    _playerHandsUI->ActivateSelectedWeaponButton(BulletType::Rifle);
    if (_currentHands->HandsWeaponType() != BulletType::Rifle) StartSequence(SwitchHandsRoutine(BulletType::Rifle));
}

void PlayerHandsManager::SwitchToPinkRifle() { StartSequence(SwitchToPinkRifleRoutine()); }

void PlayerHandsManager::ReloadCurrentWeapon() {
    const Weapon& weapon = CurrentWeapon();
    // Refused while a reload runs, when the weapon says it cannot reload, and when the clip is
    // full.
    if (weapon.IsReloading() || !weapon.CanBeReloaded() || weapon.IsFull()) return;
    StartSequence(ManualReloadRoutine());
}

// --- the sequences -----------------------------------------------------------------------------------

Sequence PlayerHandsManager::BeginSwitch() {
    while (CurrentWeapon().IsReloading()) co_await NextFrame{};
    _playerHandsUI->SetButtonUnavailableToPress();
    // Detached only after the reload has been waited out, so the button still hears any amount the
    // old weapon reports until then.
    CurrentWeapon().OnChangeBulletAmount.Remove(_reloadButton.Get(), &ReloadButton::SetBulletsAmount);
}

void PlayerHandsManager::EndSwitch() {
    // The button gets the new clip size before it hears the new weapon, so no amount is measured
    // against the old clip.
    _reloadButton->Init(ClipSize(CurrentWeapon()));
    CurrentWeapon().OnChangeBulletAmount.Add(_reloadButton.Get(), &ReloadButton::SetBulletsAmount);
    _playerHandsUI->SetButtonAvailableToPress();
    // Cleared last: whoever waits for the end of the switch finds the new weapon, the button and
    // the bar ready.
    _isChangeWeapon = false;
}

Sequence PlayerHandsManager::SwitchHandsRoutine(BulletType bulletType) {
    // Set before the first wait, so the switch already counts as running while a reload is being
    // finished.
    _isChangeWeapon = true;
    co_await BeginSwitch();
    co_await _currentHands->Hide(kHideSeconds);
    // The hands change between Hide and Show, so the old arms go down and the new ones come up. If
    // none are found, the same arms return and EndSwitch still runs, so the bar does not stay
    // locked.
    if (PlayerHands* next = FindHands(bulletType))
        _currentHands = next;
    else
        Log().error("{}: no hands carry the weapon {}; the hands in use come back", gameObject().name(),
                    static_cast<int>(bulletType));
    co_await _currentHands->Show(kShowSeconds);
    EndSwitch();
}

// Even with the rifle in hand it goes down and comes back up, pink.
Sequence PlayerHandsManager::SwitchToPinkRifleRoutine() {
    if (_isChangeWeapon) co_return;  // bought during a switch: the hands are left alone
    _isChangeWeapon = true;
    co_await BeginSwitch();
    _pinkAkOffer->SetImageToPinkAK();
    co_await _currentHands->Hide(kHideSeconds);
    // The rifle changes only after the arms in use have been lowered and put away.
    _pinkAkOffer->SetRifleToPink();
    if (PlayerHands* rifle = FindHands(BulletType::Rifle)) _currentHands = rifle;
    // Has to follow the change of hands, as it acts on the current weapon, and come before
    // EndSwitch, which reads the clip size from the weapon's settings.
    CurrentWeapon().ChangeWeaponStats();
    co_await _currentHands->Show(kShowSeconds);
    EndSwitch();
}

Sequence PlayerHandsManager::ManualReloadRoutine() {
    // Both the button and the bar are locked before the reload starts, so that neither a second
    // press nor a weapon choice from the bar cuts in.
    _reloadButton->SetInteractable(false);
    _playerHandsUI->SetButtonUnavailableToPress();
    CurrentWeapon().ManualReload();
    // The lock lasts a fixed share of the reload time in the hands' settings; it does not ask the
    // weapon whether it has finished.
    co_await Helper::GetWait(_currentHands->BulletData()->ReloadTime * kReloadLockShare);
    _reloadButton->SetInteractable(true);
    _playerHandsUI->SetButtonAvailableToPress();
}

}  // namespace rb
