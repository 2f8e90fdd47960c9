#pragma once
// One button of the weapon bar: the weapon's icon (active while selected, disabled otherwise) with
// a highlight behind the selected one, and its ammunition count "clip/reserve".
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"

namespace rb {

class Image;
class MyButton;
class Sprite;
class Text;

class PlayerHandsUIElement final : public Component {
public:
    // Out of everything for good: the count turns this colour and stays so.
    static constexpr Color kEmptyColor{1.0f, 0.0f, 0.0f, 1.0f};

    Event<PlayerHandsUIElement&> OnButtonPressed;

    void Fields(FieldVisitor& v) override;

    PlayerHandsUIElement& SetSprites(std::shared_ptr<Sprite> weaponSelectedSprite,
                                     std::shared_ptr<Sprite> weaponUnSelectedSprite);
    // Owned weapons only: shown and pressable exactly when available.
    PlayerHandsUIElement& SetAvailability(bool isAvailable);
    void SetInteractable();
    void SetUnInteractable();
    // Also a weapon's OnChangeBulletAmount: "12/60", or "30/" for infinite ammunition.
    void SetBulletsCount(int currentCount, int maxCount, bool infiniteBullets);
    void SelectWeaponActiveSprite();
    void SelectWeaponDisabledSprite();

    MyButton& button() const { return *_button; }
    Text& bulletsView() const { return *_bulletsView; }
    Image& weaponActiveIcon() const { return *_weaponActiveIcon; }
    Image& weaponDisabledIcon() const { return *_weaponDisabledIcon; }
    Image& weaponActiveBG() const { return *_weaponActiveBG; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void ReactOnClick();

    Ref<Image> _weaponActiveIcon;
    Ref<Image> _weaponDisabledIcon;
    Ref<MyButton> _button;
    Ref<Text> _bulletsView;
    Ref<Image> _weaponActiveBG;
};

}  // namespace rb
