#pragma once
// A body part of a road car (a door, the hood, a wheel): the collider bullets hit. It passes every
// hit on to its car, may carry a small pool of its own and fall off once that is spent, wears the
// car's colour, can spin (wheels), and is thrown clear and darkened when the car explodes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/sequence/Sequence.h"
#include "game/core/IDamageableChild.h"

namespace rb {

class MeshRenderer;
class Rigidbody;

class CarPart : public Component, public IDamageableChild {
public:
    // Once off the car a part stays on the road this long, then it is removed.
    static constexpr float kFallenLifetime = 6.0f;
    static constexpr float kFallOffImpulse = 120.0f;

    void Fields(FieldVisitor& v) override;
    void CheckContent(ContentCheck& check) const override;

    // Those of the car; none (0, not alive) before a car has claimed the part.
    int MaxHitPoints() const override;
    int CurrentHitPoints() const override;
    bool IsAlive() const override;

    IDamageable* Parent() const override { return _parent.Get(); }
    CarPart& SetParent(IDamageable& parent) override;

    // Paints the recolourable material with the car's colour (recolourable parts only).
    CarPart& SetColor(const Color& color);
    // A part with no pool of its own (0) takes the car's value.
    CarPart& SetPartHitPoints(int partHp);

    // Ignored while the car is dead. Otherwise the car hears the hit first (OnTakeDamage); a
    // detachable part then spends its own pool and falls off when it is gone, again on every later
    // hit while the car lives.
    void TakeDamage(int damage, BulletType bulletType) override;

    // Fades the recolourable material to `color` over `timer` seconds (the wreck's colour).
    void ChangeColor(const Color& color, float timer);
    // Turns the part about its own right axis, through its own position, by this frame's share of
    // `rotationSpeed` degrees per second.
    void RotateAround(float rotationSpeed);
    // Frees the part and pushes it away from `position`; parts not in the active hierarchy (the
    // part model of a car never sent to fight) are left alone.
    void AddExplosionForce(float force, const Vector3& position, float radius);
    // Frees the part, throws it up and aside, and removes it kFallenLifetime seconds later.
    virtual void PlayFallOff();

    Rigidbody* rigidbody() const { return _rigidbody.Get(); }

protected:
    void Awake() override;

private:
    MeshRenderer* Renderer();
    int RecolorableIndex(MeshRenderer& renderer) const;
    Sequence RemoveFallenPart();

    bool _detachablePart = false;
    bool _reColorablePart = false;
    int _reColorableMaterialIndex = 1;
    int _innerHp = 0;
    Ref<Rigidbody> _rigidbody;    // the part's own, found on creation and made kinematic
    Ref<MeshRenderer> _renderer;  // found when the colour is first set
    Ref<IDamageable> _parent;
    SequenceHandle _removal;
};

}  // namespace rb
