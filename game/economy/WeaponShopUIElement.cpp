/*
 * Draws one shop row from values handed in and turns a click on its button into OnButtonPressed,
 * with the row itself as argument. SetSprites and SetWeaponStats fill in the weapon's looks and
 * numbers; SetAvailability redraws price, card count, bars and badge, and SetUnlockWeaponView may
 * follow it for an owned weapon. One tween handle serves both the badge's bounce and its shrink,
 * so each kills the other before it starts.
 */
#include "game/economy/WeaponShopUIElement.h"

#include <charconv>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/economy/MyButton.h"

namespace rb {

namespace {
const ComponentRegistration<WeaponShopUIElement> kRegistration{"WeaponShopUIElement"};

void Show(Component& c, bool shown) { c.gameObject().SetActive(shown); }
}  // namespace

void WeaponShopUIElement::Fields(FieldVisitor& v) {
    v("_unlockedWeaponBG", _unlockedWeaponBG, Required{});
    v("_lockedWeaponBG", _lockedWeaponBG, Required{});
    v("_weaponOutline", _weaponOutline, Required{});
    v("_buttonDisableImage", _buttonDisableImage, Required{});
    v("_fillCardAmountBG", _fillCardAmountBG, Required{});
    v("_fillCardAmountWeapon", _fillCardAmountWeapon, Required{});
    v("_weaponName", _weaponName, Required{});
    v("_weaponDamage", _weaponDamage, Required{});
    v("_weaponSpeed", _weaponSpeed, Required{});
    v("_weaponCapacity", _weaponCapacity, Required{});
    v("_currentCardCost", _currentCardCost, Required{});
    v("_currentCardAmount", _currentCardAmount, Required{});
    v("_buyButton", _buyButton, Required{});
    v("_notificationImage", _notificationImage, Required{});
}

void WeaponShopUIElement::OnEnable() { _buyButton->OnClick.Add(this, &WeaponShopUIElement::ReactOnClick); }

void WeaponShopUIElement::OnDisable() {
    if (_buyButton) _buyButton->OnClick.Remove(this, &WeaponShopUIElement::ReactOnClick);
}

void WeaponShopUIElement::SetSprites(std::shared_ptr<Sprite> weaponSelectedSprite,
                                     std::shared_ptr<Sprite> weaponOutlineSprite) {
    _weaponOutline->SetSprite(std::move(weaponOutlineSprite));
    // Sized after the sprite is set, so that the size follows the new picture.
    _weaponOutline->SetNativeSize();
    _fillCardAmountWeapon->SetSprite(std::move(weaponSelectedSprite));
    _fillCardAmountWeapon->SetNativeSize();
}

void WeaponShopUIElement::SetWeaponStats(std::string_view weaponName, std::string_view damage, std::string_view speed,
                                         std::string_view capacity) {
    _weaponName->SetText(weaponName);
    _weaponDamage->SetText(damage);
    _weaponSpeed->SetText(speed);
    _weaponCapacity->SetText(capacity);
}

float WeaponShopUIElement::CardFill(int currentCardsAmount, int allCardsAmount) {
    if (allCardsAmount <= 0) return 1.0f;
    // Cast first, as whole-number division would give 0 for 3 of 4 instead of 0.75. More cards
    // than needed give a share above 1.
    return static_cast<float>(currentCardsAmount) / static_cast<float>(allCardsAmount);
}

void WeaponShopUIElement::SetAvailability(bool isAvailable, std::string_view costText, int currentCardsAmount,
                                          int allCardsAmount) {
    _currentCardCost->SetText(costText);
    // 32 characters hold the longest case: two ints of up to 11 characters and the 3 of the
    // separator make 25. No closing zero is written, so the length comes from the end pointer.
    char cards[32];
    char* end = std::to_chars(cards, cards + sizeof cards, currentCardsAmount).ptr;
    // The view leaves out the literal's closing zero, which a loop over the literal itself would
    // copy too.
    for (char c : std::string_view(" / ")) *end++ = c;
    end = std::to_chars(end, cards + sizeof cards, allCardsAmount).ptr;
    _currentCardAmount->SetText(std::string_view(cards, static_cast<size_t>(end - cards)));

    const float fill = CardFill(currentCardsAmount, allCardsAmount);
    _fillCardAmountBG->SetFillAmount(fill);
    _fillCardAmountWeapon->SetFillAmount(fill);

    Show(*_buttonDisableImage, !isAvailable);
    _notificationImage->gameObject().SetActive(isAvailable);
    _buyButton->SetInteractable(isAvailable);
    // A shrink begun by a click is left to play out here, on a badge already hidden.
    if (!isAvailable) return;
    // Unscaled: the shop is open over a paused game.
    _bounceNotificationImage.Kill(false);
    // A shrink may have left the badge near 0, while the bounce should swing between 1 and 1.25.
    _notificationImage->SetLocalScale(Vector3(1.0f));
    _bounceNotificationImage = tween::Scale(*_notificationImage, kBadgeBounceScale, kBadgeBounceSeconds)
                                   .SetLoops(-1, LoopType::Yoyo)
                                   .SetUpdate(true);
}

void WeaponShopUIElement::SetUnlockWeaponView() {
    // Nothing in this class turns the locked look back on, so the change is one way.
    Show(*_unlockedWeaponBG, true);
    Show(*_lockedWeaponBG, false);
    Show(*_currentCardAmount, false);
    _buyButton->SetInteractable(false);
    _currentCardCost->SetText(kUnlockedText);
}

// The shrink takes the bounce's place, so the redraw after the purchase replaces it in turn.
void WeaponShopUIElement::ReactOnClick() {
    _bounceNotificationImage.Kill(false);
    _bounceNotificationImage = tween::Scale(*_notificationImage, 0.0f, kBadgeShrinkSeconds).SetUpdate(true);
    // Raised last, so that the shrink is already in the handle when the redraw comes; the other
    // way round it would replace the fresh bounce.
    OnButtonPressed.Raise(*this);
}

}  // namespace rb
