/*
 * Pairs buttons with hands by index and keeps the two in step. Init fills the buttons from the
 * hands' data and subscribes each button to its weapon's ammunition event, so later counts reach
 * the button without passing through the bar. Presses come back through SelectWeapon, which marks
 * the button and raises the weapon type. Selection from outside takes the opposite path, from type
 * to button, and both end in MarkSelected.
 */
#include "game/hud/PlayerHandsUI.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/combat/BulletData.h"
#include "game/combat/Weapon.h"
#include "game/hud/PlayerHandsUIElement.h"
#include "game/player/PlayerHands.h"

namespace rb {

namespace {
const ComponentRegistration<PlayerHandsUI> kRegistration{"PlayerHandsUI"};

// Reads the unlocked flag on each call and keeps no copy, so an unlock counts from the next call
// on. The hand must already have its bullet data.
bool IsOwned(const PlayerHands& hands) { return hands.BulletData()->IsUnlocked().Value(); }
}  // namespace

void PlayerHandsUI::Fields(FieldVisitor& v) { v("_viewElements", _viewElements); }

// With 3 buttons and 5 hands this is 3, and with 5 buttons and 3 hands it is 3 too, so an index
// below it is valid in both lists.
size_t PlayerHandsUI::ShownCount() const { return std::min(_viewElements.size(), _playerHands.size()); }

void PlayerHandsUI::Init(const std::vector<Ref<PlayerHands>>& playerHands) {
    _weaponsToButtons.clear();
    // Stored before the loop because ShownCount reads this list.
    _playerHands = playerHands;
    if (_viewElements.size() < _playerHands.size())
        Log().error("{}: the weapon bar has {} buttons for {} hands; the rest have none", gameObject().name(),
                    _viewElements.size(), _playerHands.size());
    for (size_t i = 0; i < ShownCount(); ++i) {
        PlayerHandsUIElement& element = *_viewElements[i];
        PlayerHands& hands = *_playerHands[i];
        const BulletData& data = *hands.BulletData();
        _weaponsToButtons.emplace_back(_viewElements[i], data.Type);
        element.SetSprites(data.WeaponActiveImage, data.WeaponDisabledImage);
        element.SetAvailability(IsOwned(hands));
        hands.Weapon().OnChangeBulletAmount.Add(&element, &PlayerHandsUIElement::SetBulletsCount);
        // The event reports only changes, so the starting count is written here directly.
        element.SetBulletsCount(data.BulletsInOneClip, data.BulletsForOneLevel, data.InfiniteBullets);
    }
}

// Lifting the lock must not make an unowned weapon's button pressable (it is hidden, but a scene may
// show it), so ownership is read again rather than every button unlocked.
void PlayerHandsUI::SetButtonAvailableToPress() {
    for (size_t i = 0; i < _viewElements.size(); ++i) {
        if (!_viewElements[i]) continue;
        if (i < _playerHands.size() && _playerHands[i] && !IsOwned(*_playerHands[i])) continue;
        _viewElements[i]->SetInteractable();
    }
}

void PlayerHandsUI::SetButtonUnavailableToPress() {
    for (const Ref<PlayerHandsUIElement>& element : _viewElements)
        if (element) element->SetUnInteractable();
}

void PlayerHandsUI::RefreshAvailability(const std::vector<Ref<PlayerHands>>& playerHands) {
    const size_t count = std::min(_viewElements.size(), playerHands.size());
    for (size_t i = 0; i < count; ++i) _viewElements[i]->SetAvailability(IsOwned(*playerHands[i]));
}

void PlayerHandsUI::ActivateSelectedWeaponButton(BulletType type) {
    PlayerHandsUIElement* selected = nullptr;
    // The first button wins if two hands share a type. With no match, selected stays null and
    // MarkSelected clears every mark.
    for (const auto& [element, weapon] : _weaponsToButtons)
        if (weapon == type && element) {
            selected = element.Get();
            break;
        }
    MarkSelected(selected);
}

void PlayerHandsUI::MarkSelected(PlayerHandsUIElement* selected) {
    // Clearing all buttons first leaves at most one marked, with no need to remember the previous
    // one.
    for (const Ref<PlayerHandsUIElement>& element : _viewElements)
        if (element) element->SelectWeaponDisabledSprite();
    if (selected) selected->SelectWeaponActiveSprite();
}

void PlayerHandsUI::SelectWeapon(PlayerHandsUIElement& element) {
    const auto mapped = std::find_if(_weaponsToButtons.begin(), _weaponsToButtons.end(),
                                     [&element](const auto& entry) { return entry.first.Get() == &element; });
    MarkSelected(&element);
    // Raised after the marking, so a selection that a listener makes in response is the one that
    // stays. A button without a weapon is marked but raises nothing.
    if (mapped != _weaponsToButtons.end()) OnWeaponSelected.Raise(mapped->second);
}

void PlayerHandsUI::OnEnable() {
    for (const Ref<PlayerHandsUIElement>& element : _viewElements)
        if (element) element->OnButtonPressed.Add(this, &PlayerHandsUI::SelectWeapon);
}

void PlayerHandsUI::OnDisable() {
    for (const Ref<PlayerHandsUIElement>& element : _viewElements)
        if (element) element->OnButtonPressed.Remove(this, &PlayerHandsUI::SelectWeapon);
    for (size_t i = 0; i < ShownCount(); ++i)
        if (_viewElements[i] && _playerHands[i] && _playerHands[i]->HasWeapon())
            _playerHands[i]->Weapon().OnChangeBulletAmount.Remove(_viewElements[i].Get(),
                                                                  &PlayerHandsUIElement::SetBulletsCount);
}

}  // namespace rb
