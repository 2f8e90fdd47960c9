#pragma once
// The pink rifle offered on even levels: a panel with its picture, display statistics and price,
// opened from a start-screen button over a paused game. Buying spends the money, closes the panel,
// hides the offer for the rest of the level and tells the hands, which bring the rifle up in pink.
// Nothing of it is saved: each level starts with the normal rifle.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/math/Types.h"
#include "engine/render/Material.h"
#include "engine/sequence/Sequence.h"

namespace rb {

class BulletData;
class CanvasGroup;
class Image;
class Mesh;
class MeshRenderer;
class MyButton;
class Text;
class Weapon;

class PinkAkOffer final : public Component {
public:
    static constexpr int kDefaultPrice = 1000;
    static constexpr float kFadeSeconds = 0.45f;
    static constexpr const char* kBuyFunnelEvent = "BuyPinkAk";

    Event<> OnOpenShopWindow;
    Event<> OnCloseShopWindow;
    Event<> OnPurchasePinkAk;

    void Fields(FieldVisitor& v) override;

    // The weapon bar's rifle icons turn pink (while the hands go down).
    void SetImageToPinkAK();
    // The rifle's meshes, material and settings turn pink (before the hands come up).
    void SetRifleToPink();

    bool isBought() const { return _isBought; }
    MyButton& enableShopButton() const { return *_enableShopButton; }
    MyButton& closeShopButton() const { return *_closeShopButton; }
    MyButton& buyWeaponButton() const { return *_buyWeaponButton; }
    CanvasGroup& canvasGroup() const { return *_canvasGroup; }
    Text& priceView() const { return *_priceView; }

private:
    void Start() override;
    void OnDisable() override;
    Sequence StartRoutine();

    void ShowShop();
    void CloseShop();
    void CloseShop(Vector2 target);
    void BuyPinkAk();
    void Fade(float alpha);

    int _prise = kDefaultPrice;
    Ref<MyButton> _enableShopButton;
    Ref<MyButton> _closeShopButton;
    Ref<MyButton> _buyWeaponButton;
    Ref<CanvasGroup> _canvasGroup;
    Material _pinkAkMaterial;
    std::shared_ptr<Mesh> _pinkAKMesh;
    std::shared_ptr<Mesh> _pinkAKAmmoMesh;
    Ref<MeshRenderer> _akBody;
    Ref<MeshRenderer> _akAmmo;
    Ref<MeshRenderer> _akBodyRenderer;
    Ref<MeshRenderer> _akAmmoRenderer;
    Ref<Weapon> _ak;
    std::shared_ptr<BulletData> _akData;
    Ref<Text> _priceView;
    Ref<Image> _akImage;
    Ref<Image> _akDisableImage;
    Ref<Text> _damage;
    Ref<Text> _speed;
    Ref<Text> _capacity;
    bool _isBought = false;
};

}  // namespace rb
