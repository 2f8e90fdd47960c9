#pragma once
// A tyre's skid mark and smoke: laid in the road's corner and while a car skids out of control.
// The mark is laid in the space of the ground below, so it stays on the road piece as it moves.
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"

namespace rb {

class ParticleSystem;
class TrailRenderer;

class WheelMark final : public Component {
public:
    // How far below the mark the ground is looked for.
    static constexpr float kGroundDistance = 50.0f;

    void Fields(FieldVisitor& v) override;
    void CheckContent(ContentCheck& check) const override;

    // Lays the mark on the ground found below (keeping the space it had when there is none), then
    // starts the mark and the smoke.
    void PlayTrails();
    // The smoke goes at once; the marks already laid stay until they fade.
    void StopTrail();

private:
    Ref<TrailRenderer> _trail;
    Ref<ParticleSystem> _particle;
    LayerMask _layerMask;
};

}  // namespace rb
