#include "game/road/EnemyWave.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/combat/BulletPool.h"
#include "game/player/Player.h"
#include "game/road/FightPosition.h"
#include "game/road/RoadCar.h"

namespace rb {

namespace {
const ComponentRegistration<EnemyWave> kRegistration{"EnemyWave"};

// Cars sent at once when the wave starts; each death sends one more.
constexpr int kCarsAtActivation = 2;
}  // namespace

void EnemyWave::Fields(FieldVisitor& v) {
    v("_startCars", _startCars);
    v("_additionalCars", _additionalCars);
    v("_fightPositions", _fightPositions);
}

void EnemyWave::CheckContent(ContentCheck& check) const {
    // Every car the wave sends drives to one of its positions: without any, the wave never clears.
    check.NotEmpty("_fightPositions", _fightPositions);
}

void EnemyWave::Awake() {
    // Reserves join the queue and cars go back to its front: the lists never outgrow the wave.
    const size_t cars = _startCars.size() + _additionalCars.size();
    _startCars.reserve(cars);
    _damageablesToFightPositions.reserve(cars);
}

bool EnemyWave::IsGone(const Ref<RoadCar>& car) { return !car || !car->IsAlive(); }

void EnemyWave::Activate(Player* player, BulletPool* bulletPool) {
    if (_activated) return;
    _activated = true;
    _player = player;
    _bulletPool = bulletPool;

    // A car shot or removed while the wave was waiting is not waited for: it would never die again.
    std::erase_if(_startCars, IsGone);
    std::erase_if(_additionalCars, [](const Ref<RoadCar>& car) { return !car; });
    _carsCount = static_cast<int>(_startCars.size() + _additionalCars.size());
    for (const Ref<RoadCar>& car : _startCars) Listen(*car);
    if (_carsCount == 0) {
        Clear();
        return;
    }
    SendCars(kCarsAtActivation);
}

// Every car in the queue is heard, not only the ones sent: one shot in the convoy still counts.
void EnemyWave::Listen(RoadCar& car) { car.OnDeath.Add(this, &EnemyWave::CarDied); }

void EnemyWave::SendCars(int count) {
    while (count > 0 && !_startCars.empty()) {
        const Ref<RoadCar> car = _startCars.front();
        _startCars.erase(_startCars.begin());
        if (!car) {  // removed without dying: nothing is left of it to wait for
            --_carsCount;
            continue;
        }
        if (!SendToFightPosition(*car)) {
            // It waits at the front for the next position a death frees, or the wave never clears.
            _startCars.insert(_startCars.begin(), car);
            return;
        }
        --count;
    }
    if (_carsCount <= 0) Clear();
}

bool EnemyWave::SendToFightPosition(RoadCar& car) {
    const auto free = std::find_if(_fightPositions.begin(), _fightPositions.end(),
                                   [](const Ref<FightPosition>& p) { return p && !p->IsBusy; });
    if (free == _fightPositions.end()) {
        Log().error("No Available FightPosition");
        return false;
    }
    FightPosition& position = **free;
    position.IsBusy = true;
    _damageablesToFightPositions.push_back(SentCar{Ref<RoadCar>(car), Ref<FightPosition>(position)});
    car.StartMove(position, _player.Get(), _bulletPool.Get());
    return true;
}

void EnemyWave::CarDied(IDamageable& damageable, BulletType) {
    damageable.OnDeath.Remove(this, &EnemyWave::CarDied);
    const auto isIt = [&damageable](const Ref<RoadCar>& car) { return static_cast<IDamageable*>(car.Get()) == &damageable; };
    --_carsCount;

    const auto sent = std::find_if(_damageablesToFightPositions.begin(), _damageablesToFightPositions.end(),
                                   [&isIt](const SentCar& s) { return isIt(s.car); });
    if (sent == _damageablesToFightPositions.end()) {
        // Died in the convoy: it held no position, so nothing is freed, released or sent for it.
        std::erase_if(_startCars, isIt);
        if (_carsCount <= 0) Clear();
        return;
    }
    if (sent->position) sent->position->IsBusy = false;
    _damageablesToFightPositions.erase(sent);
    ReleaseReserve();
    if (_carsCount > 0)
        SendCars(1);
    else
        Clear();
}

void EnemyWave::ReleaseReserve() {
    while (!_additionalCars.empty()) {
        const Ref<RoadCar> car = _additionalCars.front();
        _additionalCars.erase(_additionalCars.begin());
        if (!car) {  // removed while asleep: it was counted, and will never die now
            --_carsCount;
            continue;
        }
        car->gameObject().SetActive(true);  // it builds itself and falls in with the convoy
        Listen(*car);
        _startCars.push_back(car);
        return;
    }
}

void EnemyWave::Clear() {
    if (_isCleared) return;
    _isCleared = true;
    OnCleared.Raise(*this);
}

}  // namespace rb
