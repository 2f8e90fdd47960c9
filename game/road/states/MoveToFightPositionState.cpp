#include "game/road/states/MoveToFightPositionState.h"

#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/CharacterData.h"
#include "game/road/RoadCar.h"

namespace rb {

MoveToFightPositionState::MoveToFightPositionState(RoadCar& roadCar, Rigidbody& rigidbody, const CharacterData& carData)
    : _roadCar(roadCar), _carTransform(rigidbody.transform()), _carData(carData) {}

void MoveToFightPositionState::OnEnter() {
    // From here on the car rides with its slot, around the corner too.
    _carTransform.SetParent(_roadCar.MoveTarget(), true);
    _drive = _roadCar.StartSequence(Drive());
}

void MoveToFightPositionState::Tick() {
    Transform* target = _roadCar.MoveTarget();
    if (!target) return;
    const float t = math::Clamp01(_roadCar.scene().time().deltaTime);
    _carTransform.SetRotation(math::Lerp(_carTransform.rotation(), target->rotation(), t));
}

void MoveToFightPositionState::OnExit() { _drive.Reset(); }

// Each physics step covers the car's speed's share of the way; the step after the one that
// reaches the slot ends the move.
Sequence MoveToFightPositionState::Drive() {
    const Vector3 origin = _carTransform.localPosition();
    const float distance = math::Magnitude(origin);
    float remaining = distance;
    while (remaining > 0.0f) {
        remaining -= _carData.Speed * _roadCar.scene().time().fixedDeltaTime;
        const float t = math::Clamp01(1.0f - remaining / distance);
        _carTransform.SetLocalPosition(origin + (Vector3(0.0f) - origin) * t);
        co_await NextFixedStep{};
    }
    _roadCar.IsMoving = false;
}

}  // namespace rb
