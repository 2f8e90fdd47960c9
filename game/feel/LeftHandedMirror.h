#pragma once
// Moves a piece of the in-game screen to the other side for a left-handed player: its anchors,
// pivot and position are mirrored across the screen's middle while the setting is on, and go back
// to their tuning when it is off. Meant for the weapon bar and the reload button.
#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "game/feel/FeelSettings.h"

namespace rb {

class RectTransform;

class LeftHandedMirror final : public Component {
public:
    bool mirrored() const { return _mirrored; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSettings(const FeelSettingsValues& values, FeelSetting changed);
    void Apply(bool mirrored);

    Vector2 _anchorMin{0.5f}, _anchorMax{0.5f}, _pivot{0.5f}, _position{0.0f};
    bool _captured = false;
    bool _mirrored = false;
};

}  // namespace rb
