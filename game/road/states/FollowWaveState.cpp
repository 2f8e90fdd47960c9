/*
 * Weaves the car about the local position it had on entry. OnEnter stores that place before it
 * starts the endless sequence, OnExit resets the sequence, and each leg begins wherever the one
 * before it left the car.
 */
#include "game/road/states/FollowWaveState.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/WowExtensions.h"
#include "game/road/RoadCar.h"

namespace rb {

FollowWaveState::FollowWaveState(RoadCar& roadCar, Rigidbody& rigidbody, Vector2 wiggleZ, Vector2 wiggleX,
                                 float wiggleTime)
    : _roadCar(roadCar), _carTransform(rigidbody.transform()), _wiggleZ(wiggleZ), _wiggleX(wiggleX),
      _wiggleTime(wiggleTime) {}

void FollowWaveState::OnEnter() {
    _originalPos = _carTransform.localPosition();
    _weave = _roadCar.StartSequence(Weave());
}

void FollowWaveState::OnExit() { _weave.Reset(); }

Sequence FollowWaveState::Weave() {
    for (;;) {
        const float x = WowExtensions::RandomValue(_wiggleX);
        const float z = WowExtensions::RandomValue(_wiggleZ);
        // The offsets are added to the stored place and not to the car's present one, so random
        // legs cannot add up and carry the car away from its slot.
        Vector3 target(_originalPos.x + x, _originalPos.y, _originalPos.z + z);
        const Vector3 start = _carTransform.localPosition();
        // Not yet ahead of its target, the car keeps its lane rather than sweep across the road.
        if (start.x <= target.x && std::abs(target.z - start.z) > kMaxSidewaysCut) target = Vector3(target.x, 0.0f, start.z);
        const float duration = Random::Range(_wiggleTime, 2.0f * _wiggleTime);
        float progress = 0.0f;
        while (progress < 1.0f) {
            progress += _roadCar.scene().time().fixedDeltaTime / duration;
            // The last step can overshoot: over 0.05 s in steps of 0.02 s progress runs 0.4, 0.8,
            // 1.2, and the clamp makes that last one land on the target.
            _carTransform.SetLocalPosition(start + (target - start) * math::Clamp01(progress));
            co_await NextFixedStep{};
        }
        co_await NextFrame{};
    }
}

}  // namespace rb
