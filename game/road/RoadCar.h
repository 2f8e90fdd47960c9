#pragma once
// An enemy road car (also the boss car and the boss helicopter): it rides in its wave's convoy,
// drives to the fight position it is sent to, carries the soldiers that attack the player, and
// explodes when its hit points are gone or after it loses control. Its body parts forward their
// hits to it; its behaviour is a state machine ticked every frame.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "game/core/IDamageable.h"
#include "game/core/StateMachine.h"
#include "game/road/Explosion.h"

namespace rb {

class AttackPlayerState;
class BulletData;
class BulletPool;
class CarDieState;
class CarMoveToDitch;
class CarPart;
class CharacterData;
class Collider;
class Enemy;
class FightPosition;
class FollowWaveState;
class LostControlTracker;
class MoveToFightPositionState;
class ParticleSystem;
class Player;
class Rigidbody;
class WheelMarksList;
class WheelRotate;

class RoadCar final : public Component, public IDamageable {
public:
    // What a crash, the ditch and the explosion deal: more than anything on the road can take.
    static constexpr int kDeadlyDamage = 1000;

    RoadCar();
    ~RoadCar() override;

    void Fields(FieldVisitor& v) override;
    void CheckContent(ContentCheck& check) const override;

    int MaxHitPoints() const override;
    int CurrentHitPoints() const override { return _hitPoints; }
    bool IsAlive() const override { return _hitPoints > 0; }
    // Ignored once dead. Every accepted hit is told; the one that empties the hit points (there is
    // no floor) kills the car once, with the boss kinds winning over the hit's own.
    void TakeDamage(int damage, BulletType bulletType) override;

    // Sends the car from the convoy to `fightPosition`: the part model replaces the solid one, the
    // wheels can be shot off, and the machine drives it there. `player` is the soldiers' target;
    // the pool arms them when the attack starts. Either may be null in a fight without soldiers.
    void StartMove(FightPosition& fightPosition, Player* player, BulletPool* bulletPool);
    // The car has reached its slot: the helicopter stirs the ground and the soldiers are armed.
    void StartAttackPlayer();
    void PlayTrails();
    void StopTrails();

    // True from StartMove until the car arrives at its slot.
    bool IsMoving = false;
    // The transform of the slot the car was sent to; null until then.
    Transform* MoveTarget() const;

    Rigidbody* rigidbody() const { return _rigidbody.Get(); }
    LostControlTracker* lostControlTracker() const { return _lostControlTracker.Get(); }
    const std::vector<Ref<CarPart>>& carParts() const { return _carParts; }
    const std::vector<Ref<Enemy>>& passengers() const { return _passengers; }
    const CharacterData& data() const { return *_data; }
    // What the soldiers are handed: their target when the car is sent, their arms at the attack.
    Player* player() const { return _player.Get(); }
    BulletPool* bulletPool() const { return _bulletPool.Get(); }
    const BulletData* bulletData() const { return _bulletData.get(); }
    IState* currentState() const { return _stateMachine.currentState(); }

    void OnTriggerEnter(Collider& other) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void BuildStateMachine();
    void KeepSoldiersApart();
    void PartFellOff(IDamageable& part, BulletType bulletType);
    void ListenToParts(bool listen);

    std::shared_ptr<BulletData> _bulletData;
    std::shared_ptr<CharacterData> _data;
    std::vector<Ref<Enemy>> _passengers;
    std::vector<Color> _colors;
    int _onePartHp = 0;
    Explosion _explosionData;
    Ref<LostControlTracker> _lostControlTracker;
    Ref<GameObject> _solid;
    Ref<GameObject> _parts;
    Ref<WheelRotate> _wheels;
    Ref<WheelMarksList> _wheelMarksList;
    Ref<Collider> _collider;
    bool _isBossCopter = false;
    bool _isBossCar = false;
    Ref<ParticleSystem> _groundWind;
    float _wiggleTime = 1.0f;
    Vector2 _wiggleAmplitudeZ{0.0f, 0.0f};
    Vector2 _wiggleAmplitudeX{0.0f, 0.0f};

    std::vector<Ref<CarPart>> _carParts;  // leaves the list when it falls off
    Ref<FightPosition> _fightPosition;
    Ref<Rigidbody> _rigidbody;
    Ref<Player> _player;
    Ref<BulletPool> _bulletPool;
    int _hitPoints = 0;
    bool _listeningToParts = false;

    StateMachine _stateMachine;
    std::unique_ptr<FollowWaveState> _followWave;
    std::unique_ptr<MoveToFightPositionState> _moveToFightPosition;
    std::unique_ptr<AttackPlayerState> _attackPlayer;
    std::unique_ptr<CarDieState> _die;
    std::unique_ptr<CarMoveToDitch> _moveToDitch;
};

}  // namespace rb
