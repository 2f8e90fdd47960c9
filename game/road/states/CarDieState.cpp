/*
 * Turns a dying car into a wreck: it is taken off its slot, its parts are blown apart and
 * recoloured, and living passengers and the driver are killed. The state works on the car's own
 * lists of parts and passengers, held by reference. A sequence on the car then destroys its object
 * after kWreckLifetime.
 */
#include "game/road/states/CarDieState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Helper.h"
#include "game/core/Level.h"
#include "game/enemies/Enemy.h"
#include "game/road/CarPart.h"
#include "game/road/LostControlTracker.h"
#include "game/road/RoadCar.h"

namespace rb {

CarDieState::CarDieState(RoadCar& roadCar, const std::vector<Ref<CarPart>>& carParts,
                         const std::vector<Ref<Enemy>>& passengers, LostControlTracker& lostControlTracker,
                         Explosion explosionData)
    : _roadCar(roadCar), _carParts(carParts), _passengers(passengers), _lostControlTracker(lostControlTracker),
      _explosionData(explosionData) {}

void CarDieState::OnEnter() {
    Transform& car = _roadCar.transform();
    // The wreck stops where it is instead of riding on with its slot, yet stays inside its level
    // (or, outside any level, under its top object), so that removing the level takes it away too.
    Level* level = car.parent() ? car.parent()->gameObject().GetComponentInParent<Level>(true) : nullptr;
    Transform& top = level ? level->transform() : car.root();
    // A car that is already its own top object gets no parent, as it cannot be put under itself.
    car.SetParent(&top == &car ? nullptr : &top, true);

    // This must come before RemoveWreck is started below, or the removal would be stopped along
    // with the car's earlier sequences and the wreck would stay.
    _roadCar.StopAllSequences();
    if (_explosionData.Particles) _explosionData.Particles->Play();
    const Vector3 centre = car.position();
    for (size_t i = 0; i < _carParts.size(); ++i) {
        CarPart* part = _carParts[i].Get();
        if (!part) continue;
        part->AddExplosionForce(_explosionData.Power, centre, _explosionData.Radius);
        part->ChangeColor(_explosionData.DestroyColor, kFadeTime);
    }
    for (size_t i = 0; i < _passengers.size(); ++i) {
        Enemy* passenger = _passengers[i].Get();
        if (passenger && passenger->IsAlive()) passenger->TakeDamage(RoadCar::kDeadlyDamage, BulletType::Explosive);
    }
    _lostControlTracker.KillDriver();
    _roadCar.StartSequence(RemoveWreck());
}

Sequence CarDieState::RemoveWreck() {
    co_await Helper::GetWait(kWreckLifetime);
    Destroy(_roadCar.gameObject());
}

}  // namespace rb
