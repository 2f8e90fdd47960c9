/*
 * Keeps the shop rows and the open button's badge in step with the player's money, and pauses the
 * game while the shop is up. Init pairs row i with weapon i; after that each money change runs
 * both the badge check and the row redraw, which read price, ownership and card counts afresh from
 * the weapon data. A press travels from the row through TryBuyWeapon to the OnButtonPressed
 * listeners, and then the rows are redrawn. ShowShop and CloseShop mirror each other on raycasts,
 * fade, time scale and the touch handler.
 */
#include "game/economy/WeaponShopUI.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/loop/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/combat/BulletData.h"
#include "game/core/Helper.h"
#include "game/economy/MyButton.h"
#include "game/economy/ResourceHandler.h"
#include "game/economy/WeaponShopUIElement.h"
#include "game/player/DragInput.h"
#include "game/player/PlayerHands.h"

namespace rb {

namespace {
const ComponentRegistration<WeaponShopUI> kRegistration{"WeaponShopUI"};

constexpr std::string_view kCurrencySuffix = " $";

int Money() { return ResourceHandler::GetResourceCount(Enums::ResourceType::Money); }

// The two closings: the close button's and a touch's on the free screen.
using CloseNow = void (WeaponShopUI::*)();
using CloseAtTouch = void (WeaponShopUI::*)(Vector2);
}  // namespace

void WeaponShopUI::Fields(FieldVisitor& v) {
    v("_viewElements", _viewElements);
    v("_canvasGroup", _canvasGroup, Required{});
    v("_enableShopButton", _enableShopButton, Required{});
    v("_closeShopButton", _closeShopButton, Required{});
    v("_notificationImage", _notificationImage, Required{});
    v("_gunIcon", _gunIcon, Required{});
}

void WeaponShopUI::Init(const std::vector<Ref<PlayerHands>>& playerHands) {
    _weaponsToButtons.clear();
    // Stored before the badge check and the redraw, since both read the weapons from _playerHands.
    _playerHands = playerHands;
    CheckNotificationShow(ResourceType::Money, Money());
    if (_viewElements.size() < _playerHands.size())
        Log().error("{}: the weapon shop has {} rows for {} weapons; the rest are not sold", gameObject().name(),
                    _viewElements.size(), _playerHands.size());
    // The shorter list sets the count: 3 rows and 5 weapons fill 3 rows, and with 5 rows and 3
    // weapons the last 2 are left as they are.
    const size_t count = std::min(_viewElements.size(), _playerHands.size());
    for (size_t i = 0; i < count; ++i) {
        const BulletData& data = *_playerHands[i]->BulletData();
        WeaponShopUIElement& row = *_viewElements[i];
        _weaponsToButtons.emplace_back(_viewElements[i], data.Type);
        row.SetSprites(data.WeaponActiveImage, data.WeaponOutlineImage);
        // The string made by to_string lives only until this call returns, so the row must not
        // keep the view.
        row.SetWeaponStats(data.Name, data.FakeDamage, data.FakeSpeed, std::to_string(data.BulletsInOneClip));
    }
    RefreshButtonsState(ResourceType::Money, Money());
}

void WeaponShopUI::OnEnable() {
    for (const Ref<WeaponShopUIElement>& row : _viewElements)
        if (row) row->OnButtonPressed.Add(this, &WeaponShopUI::TryBuyWeapon);
    _enableShopButton->OnClick.Add(this, &WeaponShopUI::ShowShop);
    // CloseShop is overloaded, so the cast picks the version without a parameter; the removal in
    // OnDisable has to name the same one.
    _closeShopButton->OnClick.Add(this, static_cast<CloseNow>(&WeaponShopUI::CloseShop));
    ResourceHandler::OnValueChanged.Add(this, &WeaponShopUI::CheckNotificationShow);
    ResourceHandler::OnValueChanged.Add(this, &WeaponShopUI::RefreshButtonsState);
}

void WeaponShopUI::OnDisable() {
    for (const Ref<WeaponShopUIElement>& row : _viewElements)
        if (row) row->OnButtonPressed.Remove(this, &WeaponShopUI::TryBuyWeapon);
    if (_enableShopButton) _enableShopButton->OnClick.Remove(this, &WeaponShopUI::ShowShop);
    if (_closeShopButton) _closeShopButton->OnClick.Remove(this, static_cast<CloseNow>(&WeaponShopUI::CloseShop));
    // The currency events are static: they outlive this screen and its scene.
    ResourceHandler::OnValueChanged.Remove(this, &WeaponShopUI::CheckNotificationShow);
    ResourceHandler::OnValueChanged.Remove(this, &WeaponShopUI::RefreshButtonsState);
}

void WeaponShopUI::RefreshButtonsState(ResourceType type, int moneyAmount) {
    if (type != ResourceType::Money) return;
    const size_t count = std::min(_viewElements.size(), _playerHands.size());
    for (size_t i = 0; i < count; ++i) {
        BulletData& data = *_playerHands[i]->BulletData();
        const int price = data.CurrentCardCost();
        const bool owned = data.IsUnlocked().Value();
        // Having exactly the price is enough: with 100 in hand a card at 100 can be bought, one at
        // 101 cannot. An owned weapon is not available, whatever the money.
        const bool available = !owned && moneyAmount >= price;
        std::string cost = Helper::GetShortMoneyString(price);
        cost += kCurrencySuffix;
        WeaponShopUIElement& row = *_viewElements[i];
        row.SetAvailability(available, cost, data.CurrentUnlockedCardsAmount().Value(), data.CardsToUnlockCount);
        // Goes after SetAvailability, which has just written a price that the unlocked view
        // replaces.
        if (owned) row.SetUnlockWeaponView();
    }
}

void WeaponShopUI::CheckNotificationShow(ResourceType type, int amount) {
    if (type != ResourceType::Money) return;
    const bool affordable = std::any_of(_playerHands.begin(), _playerHands.end(), [amount](const Ref<PlayerHands>& h) {
        BulletData& data = *h->BulletData();
        return !data.IsUnlocked().Value() && data.CurrentCardCost() <= amount;
    });
    _notificationImage->SetActive(affordable);
    _gunIconBounce.Kill(false);
    // The stopped bounce can leave the icon anywhere between 1 and 0.8, so it goes back to full
    // size, whether it bounces again or rests.
    _gunIcon->SetLocalScale(Vector3(1.0f));
    // On game time: the open button is seen over the running game, not over the paused shop.
    if (affordable)
        _gunIconBounce = tween::Scale(*_gunIcon, kGunBounceScale, kGunBounceSeconds).SetLoops(-1, LoopType::Yoyo);
}

void WeaponShopUI::TryBuyWeapon(WeaponShopUIElement& row) {
    // Rows are matched by address. One that Init did not pair with a weapon raises nothing, though
    // the redraw below still runs.
    const auto mapped = std::find_if(_weaponsToButtons.begin(), _weaponsToButtons.end(),
                                     [&row](const auto& entry) { return entry.first.Get() == &row; });
    if (mapped != _weaponsToButtons.end()) OnButtonPressed.Raise(mapped->second);
    RefreshButtonsState(ResourceType::Money, Money());
}

void WeaponShopUI::Fade(float alpha) {
    // Opening and closing fade the same group, so a fade still under way is dropped before it can
    // pull the alpha the other way.
    Tween::KillAll(*_canvasGroup);
    // Runs on unscaled time; otherwise the opening fade would stall, as ShowShop sets the time
    // scale to 0.
    tween::Fade(*_canvasGroup, alpha, kFadeSeconds).SetUpdate(true);
}

void WeaponShopUI::ShowShop() {
    OnOpenShopWindow.Raise();
    _enableShopButton->Hide(false);
    _canvasGroup->SetBlocksRaycasts(true);
    Fade(1.0f);
    Time::SetTimeScale(0.0f);
    if (DragInput* drag = DragInput::Instance()) {
        drag->OnTouchBegan.Remove(
            this, static_cast<CloseAtTouch>(&WeaponShopUI::CloseShop));  // never two: the shop closes once per touch
        drag->OnTouchBegan.Add(this, static_cast<CloseAtTouch>(&WeaponShopUI::CloseShop));
    }
}

// Whichever way it closes, the touch handler goes first: a closed shop must not hear touches.
void WeaponShopUI::CloseShop() {
    if (DragInput* drag = DragInput::Instance())
        drag->OnTouchBegan.Remove(this, static_cast<CloseAtTouch>(&WeaponShopUI::CloseShop));
    OnCloseShopWindow.Raise();
    _enableShopButton->Show(false);
    _canvasGroup->SetBlocksRaycasts(false);
    Fade(0.0f);
    Time::SetTimeScale(1.0f);
}

// Fits the touch event's signature; where the touch landed makes no difference.
void WeaponShopUI::CloseShop(Vector2) { CloseShop(); }

}  // namespace rb
