#pragma once
// One weapon row of the weapon shop: picture and outline, name and display statistics, card
// progress, the price of the next card and its buy button, with a bouncing badge while the card is
// affordable. Owned weapons read "Unlocked".
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/tween/Tween.h"

namespace rb {

class Image;
class MyButton;
class Sprite;
class Text;
class Transform;

class WeaponShopUIElement final : public Component {
public:
    static constexpr std::string_view kUnlockedText = "Unlocked";
    static constexpr float kBadgeBounceScale = 1.25f;
    static constexpr float kBadgeBounceSeconds = 0.55f;
    static constexpr float kBadgeShrinkSeconds = 0.45f;

    Event<WeaponShopUIElement&> OnButtonPressed;

    void Fields(FieldVisitor& v) override;

    void SetSprites(std::shared_ptr<Sprite> weaponSelectedSprite, std::shared_ptr<Sprite> weaponOutlineSprite);
    void SetWeaponStats(std::string_view weaponName, std::string_view damage, std::string_view speed,
                        std::string_view capacity);
    void SetAvailability(bool isAvailable, std::string_view costText, int currentCardsAmount, int allCardsAmount);
    void SetUnlockWeaponView();

    // The share of cards collected; a weapon that needs no cards shows a full bar (not 0 / 0).
    static float CardFill(int currentCardsAmount, int allCardsAmount);

    MyButton& buyButton() const { return *_buyButton; }
    Text& currentCardCost() const { return *_currentCardCost; }
    Text& currentCardAmount() const { return *_currentCardAmount; }
    Image& fillCardAmountWeapon() const { return *_fillCardAmountWeapon; }
    Image& fillCardAmountBG() const { return *_fillCardAmountBG; }
    Image& buttonDisableImage() const { return *_buttonDisableImage; }
    Image& unlockedWeaponBG() const { return *_unlockedWeaponBG; }
    Image& lockedWeaponBG() const { return *_lockedWeaponBG; }
    Image& weaponOutline() const { return *_weaponOutline; }
    Transform& notificationImage() const { return *_notificationImage; }
    Text& weaponName() const { return *_weaponName; }
    Text& weaponDamage() const { return *_weaponDamage; }
    Text& weaponSpeed() const { return *_weaponSpeed; }
    Text& weaponCapacity() const { return *_weaponCapacity; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void ReactOnClick();

    Ref<Image> _unlockedWeaponBG;
    Ref<Image> _lockedWeaponBG;
    Ref<Image> _weaponOutline;
    Ref<Image> _buttonDisableImage;
    Ref<Image> _fillCardAmountBG;
    Ref<Image> _fillCardAmountWeapon;
    Ref<Text> _weaponName;
    Ref<Text> _weaponDamage;
    Ref<Text> _weaponSpeed;
    Ref<Text> _weaponCapacity;
    Ref<Text> _currentCardCost;
    Ref<Text> _currentCardAmount;
    Ref<MyButton> _buyButton;
    Ref<Transform> _notificationImage;
    Tween _bounceNotificationImage;
};

}  // namespace rb
