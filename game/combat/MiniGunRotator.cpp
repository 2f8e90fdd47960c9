#include "game/combat/MiniGunRotator.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace rb {

namespace {
const ComponentRegistration<MiniGunRotator> kRegistration{"MiniGunRotator"};
}

void MiniGunRotator::Fields(FieldVisitor& v) {
    v("_transformForRotation", _transformForRotation, Required{});
}

void MiniGunRotator::Start() { StartRotation(); }

// The angles are interpolated as written, not the short way round: a half turn to 180 degrees
// has no shorter way, and each loop starts again from the rotation the spin began at.
void MiniGunRotator::StartRotation() {
    Transform* cluster = _transformForRotation.Get();
    if (!cluster) return;
    _rotation.Kill();  // two spins at once would fight over the cluster
    _rotation = Tween::To<Vector3>(
                    *cluster, [cluster] { return cluster->localEulerAngles(); },
                    [cluster](Vector3 angles) { cluster->SetLocalEulerAngles(angles); },
                    Vector3(0.0f, 0.0f, kTurnDegrees), kTurnSeconds)
                    .SetLoops(-1, LoopType::Restart);
}

}  // namespace rb
