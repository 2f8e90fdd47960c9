/*
 * Keeps the amount one currency counter displays as a number of its own, apart from the balance.
 * Init reads the balance once through ResourceHandler; after that, adds, subtracts and sets change
 * only this local number. Each change ends in RefreshText, which rewrites the text and decides
 * whether the object is active, and adds and subtracts also pulse the icon.
 */
#include "game/economy/ResourceViewElement.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/math/MathUtil.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Helper.h"
#include "game/economy/ResourceData.h"
#include "game/economy/ResourceHandler.h"

namespace rb {

namespace {
const ComponentRegistration<ResourceViewElement> kRegistration{"ResourceViewElement"};
}  // namespace

void ResourceViewElement::Fields(FieldVisitor& v) {
    v("_resourceCountText", _resourceCountText, Required{});
    v("_resourceIcon", _resourceIcon, Required{});
}

void ResourceViewElement::Init(std::shared_ptr<ResourceData> resourceData, bool autoHide) {
    // Stored before the two calls below need it: SetIcon takes the sprite from it, and
    // UpdateResourceCount finds the currency through Type(), which answers Money while there is no
    // data.
    _resourceData = std::move(resourceData);
    _autoHide = autoHide;
    SetIcon();
    UpdateResourceCount();
}

Enums::ResourceType ResourceViewElement::Type() const {
    return _resourceData ? _resourceData->Type() : Enums::ResourceType::Money;
}

Vector3 ResourceViewElement::ResourceIconPosition() const {
    return _resourceIcon ? _resourceIcon->transform().position() : transform().position();
}

void ResourceViewElement::AddResource(int value) {
    // The display stops at the largest int as the balance does: an addition near the top is announced
    // in full but only lands as far as the balance goes.
    _currentResourceCount = math::SaturatingAdd(_currentResourceCount, value);
    PulseIcon();
    RefreshText();
}

void ResourceViewElement::SubtractResource(int value) {
    // Widened to 64 bits before negating, because the lowest int has no positive counterpart in 32
    // bits. There is no floor at zero: 5 less 8 leaves -3, which hides an auto-hiding counter.
    _currentResourceCount = math::SaturatingAdd(_currentResourceCount, -static_cast<int64_t>(value));
    PulseIcon();
    RefreshText();
}

void ResourceViewElement::SetResourceCount(int value) {
    _currentResourceCount = value;
    RefreshText();
}

void ResourceViewElement::SetCanvasShow(bool force) {
    // Forcing lasts only until the next RefreshText, which decides again without it.
    gameObject().SetActive(!_autoHide || force || _currentResourceCount > 0);
}

void ResourceViewElement::UpdateResourceCount() {
    _currentResourceCount = ResourceHandler::GetResourceCount(Type());
    RefreshText();
}

void ResourceViewElement::RefreshText() {
    if (_resourceCountText) _resourceCountText->SetText(Helper::GetShortMoneyString(_currentResourceCount));
    gameObject().SetActive(!_autoHide || _currentResourceCount > 0);
}

void ResourceViewElement::SetIcon() {
    if (_resourceData && _resourceIcon) _resourceIcon->SetSprite(_resourceData->ResourceIcon());
}

void ResourceViewElement::PulseIcon() {
    if (!_resourceIcon) return;
    Transform& icon = _resourceIcon->transform();
    // A full pulse takes 0.4 s (0.1 up, 0.3 back). Ending the running one first keeps quick
    // additions from leaving two sequences on one scale.
    Tween::KillAll(icon);
    TweenSequence::Create(icon)
        .Append(tween::Scale(icon, 1.15f, 0.1f).SetEase(Ease::OutQuint))
        .Append(tween::Scale(icon, 1.0f, 0.3f));
}

}  // namespace rb
