#include "game/core/Rescaler.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/AnimationEvents.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/PlayerTriggerZone.h"
#include "game/player/Player.h"

namespace rb {

namespace {
const ComponentRegistration<Rescaler> kRegistration{"Rescaler"};
// Level content reaches these through clip events of the object's animator.
const AnimationEventMethod<Rescaler> kScaleZeroEvent{"ScaleZero", &Rescaler::ScaleZero};
const AnimationEventMethod<Rescaler> kScaleOriginalEvent{"ScaleOriginal", &Rescaler::ScaleOriginal};
}

void Rescaler::Fields(FieldVisitor& v) {
    v("_trigger", _trigger, Required{});
    v("_objToRescale", _objToRescale, Required{});
    v("_scaleAmount", _scaleAmount, Min{0.0f});  // the grown size as a factor of the start size
}

// The zone stays heard while this component is switched off (DoRescale is what turns it deaf);
// the handlers are bound to this component, so they end with it. Taken off before they are put on,
// so that switching it off and on never doubles them.
void Rescaler::OnEnable() {
    PlayerTriggerZone& zone = *_trigger;
    zone.OnEnter.Remove(this, &Rescaler::ScaleUp);
    zone.OnExit.Remove(this, &Rescaler::ScaleDown);
    zone.OnEnter.Add(this, &Rescaler::ScaleUp);
    zone.OnExit.Add(this, &Rescaler::ScaleDown);
    _startScale = _objToRescale->localScale().x;
    _doRescale = true;
}

void Rescaler::ScaleUp(Player&) {
    if (_doRescale) ScaleTo(_startScale * _scaleAmount);
}

void Rescaler::ScaleDown(Player&) {
    if (_doRescale) ScaleTo(_startScale);
}

void Rescaler::ScaleZero() { ScaleTo(0.0f); }

void Rescaler::ScaleOriginal() { ScaleTo(_startScale); }

void Rescaler::ScaleTo(float uniformScale) {
    _rescale.Kill();
    _rescale = tween::Scale(*_objToRescale, uniformScale, kScaleSeconds);
}

}  // namespace rb
