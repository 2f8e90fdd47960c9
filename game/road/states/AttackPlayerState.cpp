/*
 * Arms the car on entry and then swings it along its local z axis in physics steps, in a sequence
 * whose handle is reset on exit.
 */
#include "game/road/states/AttackPlayerState.h"

#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/WowExtensions.h"
#include "game/road/RoadCar.h"

namespace rb {

AttackPlayerState::AttackPlayerState(RoadCar& roadCar, Rigidbody& rigidbody, Vector2 amplitude, float wiggleTime)
    : _roadCar(roadCar), _carTransform(rigidbody.transform()), _amplitude(amplitude), _wiggleTime(wiggleTime) {}

void AttackPlayerState::OnEnter() {
    _roadCar.StartAttackPlayer();
    _swing = _roadCar.StartSequence(Swing());
}

void AttackPlayerState::OnExit() { _swing.Reset(); }

Sequence AttackPlayerState::Swing() {
    const Vector3 start = _carTransform.localPosition();
    float sign = 1.0f;
    for (;;) {
        sign = -sign;  // the first swing goes towards -z
        const float a = WowExtensions::RandomValue(_amplitude);
        // Measured from the starting place, so the widths never add up: draws of 2 and 3 give
        // targets of -2 and +3 about it.
        const Vector3 target = start + Vector3(0.0f, 0.0f, a * sign);
        const Vector3 from = _carTransform.localPosition();
        float progress = 0.0f;
        while (progress < 1.0f) {
            progress += _roadCar.scene().time().fixedDeltaTime / _wiggleTime;
            // Clamping lands the car exactly on the target: with steps of 0.3 the fourth brings
            // progress to 1.2, which counts as 1.
            _carTransform.SetLocalPosition(from + (target - from) * math::Clamp01(progress));
            co_await NextFixedStep{};
        }
        co_await NextFrame{};
    }
}

}  // namespace rb
