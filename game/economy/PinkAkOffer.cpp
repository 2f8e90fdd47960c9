/*
 * Runs the pink rifle's shop panel from its opening button to the purchase. One frame after Start
 * it fills in the texts, subscribes to its three buttons and decides whether the level has an
 * offer. Opening pauses the game and listens for touches; closing undoes both, and a purchase
 * closes through the same path. The rifle's look is changed only by the two Set methods, which are
 * called from outside once the purchase has been announced.
 */
#include "game/economy/PinkAkOffer.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/loop/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/combat/BulletData.h"
#include "game/combat/Weapon.h"
#include "game/core/Helper.h"
#include "game/core/MyAnalyticsManager.h"
#include "game/economy/MyButton.h"
#include "game/economy/ResourceHandler.h"
#include "game/economy/Statistics.h"
#include "game/player/DragInput.h"

namespace rb {

namespace {
const ComponentRegistration<PinkAkOffer> kRegistration{"PinkAkOffer"};

using CloseNow = void (PinkAkOffer::*)();
using CloseAtTouch = void (PinkAkOffer::*)(Vector2);
}  // namespace

void PinkAkOffer::Fields(FieldVisitor& v) {
    v("_prise", _prise, Min{0});
    // The references marked Required are used without null checks once the routine runs.
    v("_enableShopButton", _enableShopButton, Required{});
    v("_closeShopButton", _closeShopButton, Required{});
    v("_buyWeaponButton", _buyWeaponButton, Required{});
    v("_canvasGroup", _canvasGroup, Required{});
    v("_pinkAkMaterial", _pinkAkMaterial);
    v("_pinkAKMesh", _pinkAKMesh, Required{});
    v("_pinkAKAmmoMesh", _pinkAKAmmoMesh, Required{});
    v("_akBody", _akBody, Required{});
    v("_akAmmo", _akAmmo, Required{});
    v("_akBodyRenderer", _akBodyRenderer, Required{});
    v("_akAmmoRenderer", _akAmmoRenderer, Required{});
    v("_ak", _ak, Required{});
    v("_akData", _akData, Required{});
    v("_priceView", _priceView, Required{});
    v("_akImage", _akImage, Required{});
    v("_akDisableImage", _akDisableImage, Required{});
    v("_damage", _damage, Required{});
    v("_speed", _speed, Required{});
    v("_capacity", _capacity, Required{});
}

void PinkAkOffer::Start() { StartSequence(StartRoutine()); }

// A frame late, so that the level has set the player level and the money before the offer reads them.
Sequence PinkAkOffer::StartRoutine() {
    co_await NextFrame{};
    _priceView->SetText("$" + Helper::GetShortMoneyString(_prise) + " BUY");
    // Damage and speed are display values of the asset, while the capacity is its actual clip
    // size.
    _damage->SetText(_akData->FakeDamage);
    _speed->SetText(_akData->FakeSpeed);
    _capacity->SetText(std::to_string(_akData->BulletsInOneClip));
    _enableShopButton->OnClick.Add(this, &PinkAkOffer::ShowShop);
    // CloseShop is overloaded, so the cast picks the version without a touch position.
    _closeShopButton->OnClick.Add(this, static_cast<CloseNow>(&PinkAkOffer::CloseShop));
    _buyWeaponButton->OnClick.Add(this, &PinkAkOffer::BuyPinkAk);
    // Level 3 hides the opening button at once, level 4 shows it at once.
    if (Statistics::PlayerLevel() % 2 != 0)
        _enableShopButton->Hide(true);
    else
        _enableShopButton->Show(true);
}

// Removes what StartRoutine added. A reference may already be empty during teardown, hence the
// checks.
void PinkAkOffer::OnDisable() {
    if (_enableShopButton) _enableShopButton->OnClick.Remove(this, &PinkAkOffer::ShowShop);
    if (_closeShopButton) _closeShopButton->OnClick.Remove(this, static_cast<CloseNow>(&PinkAkOffer::CloseShop));
    if (_buyWeaponButton) _buyWeaponButton->OnClick.Remove(this, &PinkAkOffer::BuyPinkAk);
}

void PinkAkOffer::Fade(float alpha) {
    // Closing during the opening fade would otherwise leave two tweens pulling the alpha in
    // opposite directions.
    Tween::KillAll(*_canvasGroup);
    // Runs on unscaled time, because the panel fades in while the time scale is 0.
    tween::Fade(*_canvasGroup, alpha, kFadeSeconds).SetUpdate(true);
}

void PinkAkOffer::ShowShop() {
    OnOpenShopWindow.Raise();
    _enableShopButton->Hide(false);
    // The panel catches clicks only while open; faded out but still blocking, it would swallow
    // those meant for the screen below.
    _canvasGroup->SetBlocksRaycasts(true);
    Fade(1.0f);
    Time::SetTimeScale(0.0f);
    if (DragInput* drag = DragInput::Instance()) {
        // Removing first keeps a single subscription even if the shop is opened twice in a row.
        // Without a DragInput only the close button and a purchase close the panel.
        drag->OnTouchBegan.Remove(this, static_cast<CloseAtTouch>(&PinkAkOffer::CloseShop));
        drag->OnTouchBegan.Add(this, static_cast<CloseAtTouch>(&PinkAkOffer::CloseShop));
    }
    const int money = ResourceHandler::GetResourceCount(Enums::ResourceType::Money);
    // With a price of 1000, a balance of 999 greys the button and exactly 1000 enables it.
    _buyWeaponButton->SetInteractable(!_isBought && money >= _prise);
}

void PinkAkOffer::CloseShop() {
    // Unsubscribed first, so that later touches in play do not close the shop again.
    if (DragInput* drag = DragInput::Instance())
        drag->OnTouchBegan.Remove(this, static_cast<CloseAtTouch>(&PinkAkOffer::CloseShop));
    OnCloseShopWindow.Raise();
    _enableShopButton->Show(false);
    _canvasGroup->SetBlocksRaycasts(false);
    Fade(0.0f);
    // Sets normal speed outright instead of restoring the scale from before the opening.
    Time::SetTimeScale(1.0f);
}

void PinkAkOffer::CloseShop(Vector2) { CloseShop(); }

// The button only takes the press when the balance covers the price; a spend that fails anyway
// (the balance fell while the panel was open) gives no rifle.
void PinkAkOffer::BuyPinkAk() {
    if (_isBought) return;
    // The spend is the deciding check, and it saves the new balance at once.
    if (!ResourceHandler::TrySubtractResource(Enums::ResourceType::Money, _prise, true)) return;
    // Set before the event, so that handlers asking isBought already get true. The game is still
    // paused at that point, as CloseShop comes after.
    _isBought = true;
    OnPurchasePinkAk.Raise();
    CloseShop();
    _enableShopButton->Hide(true);  // cuts the animated show of the closing
    MyAnalyticsManager::FunnelEvent(kBuyFunnelEvent);
}

void PinkAkOffer::SetImageToPinkAK() {
    _akImage->SetSprite(_akData->WeaponActiveImage);
    // Both icon states get the same active picture.
    _akDisableImage->SetSprite(_akData->WeaponActiveImage);
}

void PinkAkOffer::SetRifleToPink() {
    // Meshes and materials go through separate references, so all four have to be swapped for the
    // rifle to match. The bullet data follows, so that the weapon gets the pink rifle's settings
    // along with its look.
    _akBody->SetMesh(_pinkAKMesh);
    _akAmmo->SetMesh(_pinkAKAmmoMesh);
    _akBodyRenderer->SetMaterials({_pinkAkMaterial});
    _akAmmoRenderer->SetMaterials({_pinkAkMaterial});
    _ak->SetBulletData(_akData);
}

}  // namespace rb
