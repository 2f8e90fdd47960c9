/*
 * Flips a RectTransform's horizontal layout while the left-handed setting is on. Awake copies the
 * tuned layout once, and Apply works from that copy, so repeated calls neither drift nor flip it
 * back. Without that copy Apply does nothing.
 */
#include "game/feel/LeftHandedMirror.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace rb {

namespace {
const ComponentRegistration<LeftHandedMirror> kRegistration{"LeftHandedMirror"};
}

void LeftHandedMirror::Awake() {
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    _anchorMin = rect->anchorMin();
    _anchorMax = rect->anchorMax();
    _pivot = rect->pivot();
    _position = rect->anchoredPosition();
    _captured = true;
}

void LeftHandedMirror::OnEnable() {
    FeelSettings::OnChanged.Add(this, &LeftHandedMirror::OnSettings);
    // Applied here as well as on change, because a change made while this was disabled was not
    // heard.
    Apply(FeelSettings::Get(FeelSetting::LeftHanded) >= 0.5f);
}

void LeftHandedMirror::OnDisable() { FeelSettings::OnChanged.Remove(this, &LeftHandedMirror::OnSettings); }

void LeftHandedMirror::OnSettings(const FeelSettingsValues& values, FeelSetting changed) {
    if (changed == FeelSetting::LeftHanded) Apply(values.leftHanded);
}

void LeftHandedMirror::Apply(bool mirrored) {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!_captured || !rect) return;
    _mirrored = mirrored;
    if (!mirrored) {
        rect->SetAnchors(_anchorMin, _anchorMax);
        rect->SetPivot(_pivot);
        rect->SetAnchoredPosition(_position);
        return;
    }
    // Min and max trade places so that min stays the smaller: anchors 0.8 to 1.0 become 0.0 to
    // 0.2.
    rect->SetAnchors({1.0f - _anchorMax.x, _anchorMin.y}, {1.0f - _anchorMin.x, _anchorMax.y});
    rect->SetPivot({1.0f - _pivot.x, _pivot.y});
    rect->SetAnchoredPosition({-_position.x, _position.y});
}

}  // namespace rb
