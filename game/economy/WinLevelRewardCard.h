#pragma once
// The card on the victory window that shows the weapon card just won: the weapon's picture filling
// up to the share of cards collected, its outline, and its numbers.
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rb {

class Image;
class Sprite;
class Text;

class WinLevelRewardCard final : public Component {
public:
    static constexpr float kFillSeconds = 0.55f;

    void Fields(FieldVisitor& v) override;

    // `fillAmount` is the share of the weapon's cards collected; anything from 1 up, or not a
    // number at all (a weapon that needs no cards), shows a full card.
    void FillCardValues(std::shared_ptr<Sprite> weaponSelectedSprite, std::shared_ptr<Sprite> weaponContur,
                        std::string_view weaponName, std::string_view damage, std::string_view speed,
                        std::string_view capacity, std::string_view cardsAmount, float fillAmount);

private:
    Ref<Image> _fillCardAmountWeapon;
    Ref<Image> _fillCardAmountBG;
    Ref<Image> _weaponContur;
    Ref<Text> _weaponName;
    Ref<Text> _weaponDamage;
    Ref<Text> _weaponSpeed;
    Ref<Text> _weaponCapacity;
    Ref<Text> _cardsAmount;
};

}  // namespace rb
