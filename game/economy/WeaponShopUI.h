#pragma once
// The weapon shop screen opened before a run: one row per weapon with its card progress and the
// price of the next card. Open, it pauses the game; its close button or a touch on the free screen
// closes it. Its open button wears a badge and a bouncing gun while some card is affordable. Buying
// itself is the cards shop's: the screen reports which weapon's button was pressed and redraws.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/math/Types.h"
#include "engine/tween/Tween.h"
#include "game/core/BulletType.h"
#include "game/economy/Enums.h"

namespace rb {

class CanvasGroup;
class GameObject;
class MyButton;
class PlayerHands;
class Transform;
class WeaponShopUIElement;

class WeaponShopUI final : public Component {
public:
    using ResourceType = Enums::ResourceType;

    static constexpr float kFadeSeconds = 0.45f;
    static constexpr float kGunBounceScale = 0.8f;
    static constexpr float kGunBounceSeconds = 0.7f;

    Event<BulletType> OnButtonPressed;
    Event<> OnOpenShopWindow;
    Event<> OnCloseShopWindow;

    void Fields(FieldVisitor& v) override;

    // Once per level, by the cards shop.
    void Init(const std::vector<Ref<PlayerHands>>& playerHands);

    int RowCount() const { return static_cast<int>(_viewElements.size()); }
    WeaponShopUIElement& Row(int index) const { return *_viewElements.at(static_cast<size_t>(index)); }
    MyButton& enableShopButton() const { return *_enableShopButton; }
    MyButton& closeShopButton() const { return *_closeShopButton; }
    CanvasGroup& canvasGroup() const { return *_canvasGroup; }
    GameObject& notificationImage() const { return *_notificationImage; }
    Transform& gunIcon() const { return *_gunIcon; }

private:
    void OnEnable() override;
    void OnDisable() override;

    void ShowShop();
    void CloseShop();
    void CloseShop(Vector2 target);
    void TryBuyWeapon(WeaponShopUIElement& row);
    void RefreshButtonsState(ResourceType type, int moneyAmount);
    void CheckNotificationShow(ResourceType type, int amount);
    void Fade(float alpha);

    std::vector<Ref<WeaponShopUIElement>> _viewElements;
    Ref<CanvasGroup> _canvasGroup;
    Ref<MyButton> _enableShopButton;
    Ref<MyButton> _closeShopButton;
    Ref<GameObject> _notificationImage;
    Ref<Transform> _gunIcon;
    Tween _gunIconBounce;
    // Which weapon each row shows, in row order.
    std::vector<std::pair<Ref<WeaponShopUIElement>, BulletType>> _weaponsToButtons;
    std::vector<Ref<PlayerHands>> _playerHands;
};

}  // namespace rb
