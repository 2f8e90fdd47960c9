#include "game/road/LostControlTracker.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "game/core/Helper.h"
#include "game/enemies/Enemy.h"
#include "game/road/CarPart.h"
#include "game/road/FightPosition.h"

namespace rb {

namespace {
const ComponentRegistration<LostControlTracker> kRegistration{"LostControlTracker"};
}

void LostControlTracker::Fields(FieldVisitor& v) {
    v("_driver", _driver);
    v("_wheels", _wheels);
    v("_ditchPoints", _ditchPoints);
}

void LostControlTracker::OnEnable() {
    if (_listening) return;
    if (_driver) _driver->OnDeath.Add(this, &LostControlTracker::DriverLost);
    for (const Ref<CarPart>& wheel : _wheels)
        if (wheel) wheel->OnDeath.Add(this, &LostControlTracker::WheelLost);
    _listening = true;
}

void LostControlTracker::OnDisable() {
    if (!_listening) return;
    if (_driver) _driver->OnDeath.Remove(this, &LostControlTracker::DriverLost);
    for (const Ref<CarPart>& wheel : _wheels)
        if (wheel) wheel->OnDeath.Remove(this, &LostControlTracker::WheelLost);
    _listening = false;
}

void LostControlTracker::Init(const FightPosition& fightPosition) {
    _ditchPoints.assign(fightPosition.DitchPoints().begin(), fightPosition.DitchPoints().end());
}

void LostControlTracker::KillDriver() {
    if (_driver && _driver->IsAlive()) _driver->TakeDamage(kDriverKillDamage, BulletType::Explosive);
}

void LostControlTracker::DriverLost(IDamageable&, BulletType) {
    if (!_driverLoss) _driverLoss = StartSequence(LoseControlLater());
}

Sequence LostControlTracker::LoseControlLater() {
    co_await Helper::GetWait(kDriverLossDelay);
    // A driver shot while the car still rode in the convoy leaves no slot to pick from: the car
    // loses control where it is instead of reading past an empty list.
    if (!_ditchPoints.empty()) {
        const int index = Random::Range(0, static_cast<int>(_ditchPoints.size()));
        _ditchPoint = _ditchPoints[static_cast<size_t>(index)];
    }
    _isLostControl = true;
}

// The car swerves towards the side it lost the wheel on: the ditch point nearest to the wheel,
// the first in the list on a tie. A later wheel changes the point but not a swerve under way.
void LostControlTracker::WheelLost(IDamageable& wheel, BulletType) {
    const auto* part = dynamic_cast<const CarPart*>(&wheel);
    if (part) {
        const Vector3 at = part->transform().position();
        float nearest = 0.0f;
        Transform* chosen = nullptr;
        for (const Ref<Transform>& point : _ditchPoints) {
            if (!point) continue;
            const float distance = math::Distance(point->position(), at);
            if (!chosen || distance < nearest) {
                chosen = point.Get();
                nearest = distance;
            }
        }
        if (chosen) _ditchPoint = Ref<Transform>(*chosen);
    }
    _isLostControl = true;
}

}  // namespace rb
