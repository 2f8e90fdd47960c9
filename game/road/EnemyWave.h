#pragma once
// One wave of a level's road cars: they wait in the convoy until the wave sends them, two at
// first and one more for every death, each to the first free fight position. Reserve cars stay
// asleep until a death wakes one of them at the back of the queue. The wave is cleared once every
// car it counted has died.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "game/core/BulletType.h"

namespace rb {

class BulletPool;
class FightPosition;
class IDamageable;
class Player;
class RoadCar;

class EnemyWave final : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void CheckContent(ContentCheck& check) const override;

    // Starts the wave once: counts its living cars and sends the first two. `player` is the target
    // every car sent hands its soldiers; `bulletPool` arms them.
    void Activate(Player* player, BulletPool* bulletPool);

    bool IsActivated() const { return _activated; }
    bool IsCleared() const { return _isCleared; }
    // Cars of the wave still to be destroyed.
    int CarsCount() const { return _carsCount; }
    // Raised once, when the last counted car dies.
    Event<EnemyWave&> OnCleared;

protected:
    void Awake() override;

private:
    struct SentCar {
        Ref<RoadCar> car;
        Ref<FightPosition> position;
    };

    void SendCars(int count);
    bool SendToFightPosition(RoadCar& car);
    void Listen(RoadCar& car);
    void CarDied(IDamageable& car, BulletType kind);
    void ReleaseReserve();
    void Clear();
    static bool IsGone(const Ref<RoadCar>& car);

    std::vector<Ref<RoadCar>> _startCars;       // the queue, front first
    std::vector<Ref<RoadCar>> _additionalCars;  // asleep until released, front first
    std::vector<Ref<FightPosition>> _fightPositions;
    Ref<Player> _player;
    Ref<BulletPool> _bulletPool;
    int _carsCount = 0;
    std::vector<SentCar> _damageablesToFightPositions;
    bool _activated = false;
    bool _isCleared = false;
};

}  // namespace rb
