#pragma once
// Watches a road car's driver and wheels: the car loses control 0.65 s after its driver dies, or
// at once when a wheel is shot off, and this picks the ditch point it swerves to. Lost control is
// never regained.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "game/core/BulletType.h"

namespace rb {

class CarPart;
class Enemy;
class FightPosition;
class IDamageable;

class LostControlTracker final : public Component {
public:
    // A car whose driver is shot keeps going straight this long before it swerves.
    static constexpr float kDriverLossDelay = 0.65f;
    static constexpr int kDriverKillDamage = 1000;

    void Fields(FieldVisitor& v) override;

    // The ditch points of the slot the car is sent to.
    void Init(const FightPosition& fightPosition);
    // The exploding car takes its driver with it.
    void KillDriver();

    // Null while the car has none to swerve to (it was never sent, or its slot has no ditch points):
    // such a car stays where it is until it explodes.
    Transform* DitchPoint() const { return _ditchPoint.Get(); }
    bool IsLostControl() const { return _isLostControl; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void DriverLost(IDamageable& driver, BulletType bulletType);
    void WheelLost(IDamageable& wheel, BulletType bulletType);
    Sequence LoseControlLater();

    Ref<Enemy> _driver;
    std::vector<Ref<CarPart>> _wheels;
    std::vector<Ref<Transform>> _ditchPoints;
    Ref<Transform> _ditchPoint;
    bool _isLostControl = false;
    bool _listening = false;
    SequenceHandle _driverLoss;
};

}  // namespace rb
