#include "game/economy/WinLevelRewardCard.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace rb {

namespace {
const ComponentRegistration<WinLevelRewardCard> kRegistration{"WinLevelRewardCard"};

void FillUp(Image& image, float fill) {
    // A card filled again while still filling starts over instead of fighting the old tween.
    Tween::KillAll(image);
    image.SetFillAmount(0.0f);
    Tween::To<float>(image, [&image] { return image.fillAmount(); }, [&image](float f) { image.SetFillAmount(f); },
                     fill, WinLevelRewardCard::kFillSeconds);
}

void SetLabel(const Ref<Text>& label, std::string_view text) {
    if (label) label->SetText(text);
}
}  // namespace

void WinLevelRewardCard::Fields(FieldVisitor& v) {
    v("_fillCardAmountWeapon", _fillCardAmountWeapon, Required{});
    v("_fillCardAmountBG", _fillCardAmountBG, Required{});
    v("_weaponContur", _weaponContur, Required{});
    v("_weaponName", _weaponName);
    v("_weaponDamage", _weaponDamage);
    v("_weaponSpeed", _weaponSpeed);
    v("_weaponCapacity", _weaponCapacity);
    v("_cardsAmount", _cardsAmount);
}

void WinLevelRewardCard::FillCardValues(std::shared_ptr<Sprite> weaponSelectedSprite,
                                        std::shared_ptr<Sprite> weaponContur, std::string_view weaponName,
                                        std::string_view damage, std::string_view speed, std::string_view capacity,
                                        std::string_view cardsAmount, float fillAmount) {
    if (_weaponContur) {
        _weaponContur->SetSprite(std::move(weaponContur));
        _weaponContur->SetNativeSize();
    }
    if (_fillCardAmountWeapon) {
        _fillCardAmountWeapon->SetSprite(std::move(weaponSelectedSprite));
        _fillCardAmountWeapon->SetNativeSize();
    }
    // A share past 1 is kept in range by the images; a share that is no number at all (a weapon
    // that needs no cards: 0 of 0) shows full rather than empty.
    const float fill = std::isfinite(fillAmount) ? fillAmount : 1.0f;
    if (_fillCardAmountWeapon) FillUp(*_fillCardAmountWeapon, fill);
    if (_fillCardAmountBG) FillUp(*_fillCardAmountBG, fill);
    SetLabel(_weaponName, weaponName);
    SetLabel(_weaponDamage, damage);
    SetLabel(_weaponSpeed, speed);
    SetLabel(_weaponCapacity, capacity);
    SetLabel(_cardsAmount, cardsAmount);
}

}  // namespace rb
