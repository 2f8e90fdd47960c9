#include "game/road/states/CarMoveToDitch.h"

#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/CharacterData.h"
#include "game/road/LostControlTracker.h"
#include "game/road/RoadCar.h"
#include "game/road/WheelMarksList.h"

namespace rb {

CarMoveToDitch::CarMoveToDitch(RoadCar& roadCar, Rigidbody& rigidbody, const CharacterData& carData,
                               LostControlTracker& lostControlTracker, WheelMarksList* wheelMarksList)
    : _roadCar(roadCar), _carTransform(rigidbody.transform()), _carData(carData),
      _lostControlTracker(lostControlTracker), _wheelMarksList(wheelMarksList) {}

void CarMoveToDitch::OnEnter() {
    if (_wheelMarksList) _wheelMarksList->PlayTrails();
    // The point's place under its own parent is taken as a place under the car's: the slot and
    // its ditch points share the frame the car drives in. A car with no point stays where it is.
    const Transform* ditchPoint = _lostControlTracker.DitchPoint();
    const Vector3 target = ditchPoint ? ditchPoint->localPosition() : _carTransform.localPosition();
    _swerve = _roadCar.StartSequence(Swerve(target));
}

void CarMoveToDitch::OnExit() { _swerve.Reset(); }

Sequence CarMoveToDitch::Swerve(Vector3 target) {
    const Vector3 toTarget = target - _carTransform.localPosition();
    const float length = math::Magnitude(toTarget);
    const Vector3 direction = length > 1e-5f ? toTarget / length : Vector3(0.0f);
    // The car slews sideways across its path: facing the point, then a quarter turn.
    const Quaternion look = math::LookRotation(direction, math::kUp) * math::AngleAxis(90.0f, math::kUp);
    const Quaternion from = _carTransform.localRotation();
    float progress = 0.0f;
    while (progress < 1.0f) {
        const float step = _roadCar.scene().time().fixedDeltaTime;
        progress += step / kDuration;
        _carTransform.SetLocalPosition(_carTransform.localPosition() + direction * (step * _carData.Speed * kSpeedShare));
        // The swerve is done in the first half of the run.
        _carTransform.SetLocalRotation(math::Lerp(from, look, math::Clamp01(2.0f * progress)));
        co_await NextFixedStep{};
    }
    _roadCar.TakeDamage(RoadCar::kDeadlyDamage, BulletType::Explosive);
}

}  // namespace rb
