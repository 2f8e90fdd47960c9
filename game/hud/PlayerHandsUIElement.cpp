/*
 * Draws one weapon button and passes its clicks on. The owner pushes sprites, availability and
 * ammunition in, and a click goes out as OnButtonPressed while the component is enabled. Selecting
 * changes no stored state: it only switches which of the icon and background objects are active.
 */
#include "game/hud/PlayerHandsUIElement.h"

#include <charconv>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/economy/MyButton.h"

namespace rb {

namespace {
const ComponentRegistration<PlayerHandsUIElement> kRegistration{"PlayerHandsUIElement"};

// Switches the image's whole game object, so its children go with it.
void Show(Image& image, bool shown) { image.gameObject().SetActive(shown); }
}  // namespace

void PlayerHandsUIElement::Fields(FieldVisitor& v) {
    v("_weaponActiveIcon", _weaponActiveIcon, Required{});
    v("_weaponDisabledIcon", _weaponDisabledIcon, Required{});
    v("_button", _button, Required{});
    v("_bulletsView", _bulletsView, Required{});
    v("_weaponActiveBG", _weaponActiveBG, Required{});
}

void PlayerHandsUIElement::OnEnable() { _button->OnClick.Add(this, &PlayerHandsUIElement::ReactOnClick); }

void PlayerHandsUIElement::OnDisable() {
    if (_button) _button->OnClick.Remove(this, &PlayerHandsUIElement::ReactOnClick);
}

PlayerHandsUIElement& PlayerHandsUIElement::SetSprites(std::shared_ptr<Sprite> weaponSelectedSprite,
                                                       std::shared_ptr<Sprite> weaponUnSelectedSprite) {
    _weaponActiveIcon->SetSprite(std::move(weaponSelectedSprite));
    _weaponDisabledIcon->SetSprite(std::move(weaponUnSelectedSprite));
    return *this;
}

PlayerHandsUIElement& PlayerHandsUIElement::SetAvailability(bool isAvailable) {
    // Pressability and visibility are set together here, while SetInteractable and
    // SetUnInteractable change only the first and leave the button on screen.
    _button->SetInteractable(isAvailable);
    _button->gameObject().SetActive(isAvailable);
    return *this;
}

void PlayerHandsUIElement::SetInteractable() { _button->SetInteractable(true); }
void PlayerHandsUIElement::SetUnInteractable() { _button->SetInteractable(false); }

// Written into a buffer on the stack: ammunition changes with every shot and must not allocate.
void PlayerHandsUIElement::SetBulletsCount(int currentCount, int maxCount, bool infiniteBullets) {
    // Two 32-bit numbers take at most 11 characters each with their sign, plus the slash: 23 in
    // all, so 32 always suffice and the conversion results need no check.
    char text[32];
    char* end = std::to_chars(text, text + sizeof text, currentCount).ptr;
    *end++ = '/';
    if (!infiniteBullets) {
        end = std::to_chars(end, text + sizeof text, maxCount).ptr;
        // 0/0 turns the text to the empty colour, while 0/60 does not, since a reserve is left.
        // Infinite ammunition never gets here.
        if (currentCount == 0 && maxCount == 0) _bulletsView->SetColor(kEmptyColor);
    }
    // to_chars writes no terminating zero, so the length is passed explicitly.
    _bulletsView->SetText(std::string_view(text, static_cast<size_t>(end - text)));
}

void PlayerHandsUIElement::SelectWeaponActiveSprite() {
    Show(*_weaponActiveIcon, true);
    Show(*_weaponDisabledIcon, false);
    Show(*_weaponActiveBG, true);
}

void PlayerHandsUIElement::SelectWeaponDisabledSprite() {
    Show(*_weaponActiveIcon, false);
    Show(*_weaponDisabledIcon, true);
    Show(*_weaponActiveBG, false);
}

// Passes itself along, so one listener can serve many buttons and tell them apart.
void PlayerHandsUIElement::ReactOnClick() { OnButtonPressed.Raise(*this); }

}  // namespace rb
