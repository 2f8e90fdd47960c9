#pragma once
// Grows an object while the player is inside a trigger zone and shrinks it back when the player
// leaves. Level content may also bind ScaleZero and ScaleOriginal to scene or UI events; those obey
// whatever DoRescale says.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace rb {

class Player;
class PlayerTriggerZone;

class Rescaler final : public Component {
public:
    static constexpr float kScaleSeconds = 0.25f;

    void Fields(FieldVisitor& v) override;

    // Off: the zone's comings and goings leave the object as it is.
    bool DoRescale() const { return _doRescale; }
    void SetDoRescale(bool doRescale) { _doRescale = doRescale; }

    void ScaleZero();
    void ScaleOriginal();

    float startScale() const { return _startScale; }

private:
    void OnEnable() override;
    void ScaleUp(Player& player);
    void ScaleDown(Player& player);
    void ScaleTo(float uniformScale);

    Ref<PlayerTriggerZone> _trigger;
    Ref<Transform> _objToRescale;
    float _scaleAmount = 1.5f;
    float _startScale = 1.0f;
    bool _doRescale = false;
    // The scale in progress: a new one replaces it, so the last call always wins.
    Tween _rescale;
};

}  // namespace rb
