#pragma once
// A rigid body: dynamic (moved by gravity, impulses and contacts, its pose written back to the
// transform after each step) or kinematic (moved by code, pushing and carrying dynamic bodies).
// Its colliders are those on its object and on descendants that have no body of their own.
// Angular values are in degrees, like every angle in the engine.
#include <memory>

#include "engine/core/Component.h"

namespace rb {

namespace physics_detail {
struct BodySlot;
class WorldImpl;
}  // namespace physics_detail

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    void Fields(FieldVisitor& v) override {
        v("_mass", _mass, Min{0.0001f});
        v("_drag", _drag, Min{0.0f});
        v("_angularDrag", _angularDrag, Min{0.0f});
        v("_useGravity", _useGravity);
        v("_isKinematic", _isKinematic);
        v("_freezeRotation", _freezeRotation);
    }

    float mass() const { return _mass; }
    void SetMass(float mass);
    // Linear drag: the velocity shrinks by 1 / (1 + drag * step) each step.
    float drag() const { return _drag; }
    void SetDrag(float drag);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    bool isKinematic() const { return _isKinematic; }
    // A body turned dynamic starts at rest; a body turned kinematic stops where it is.
    void SetKinematic(bool isKinematic);
    bool freezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);

    // The pose of the body's object (not of its centre of mass).
    Vector3 position() const;
    Quaternion rotation() const;
    // Immediate: the body and its transform are there now, with no motion in between.
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    // Kinematic: the body travels there during the next step, pushing and carrying what it meets,
    // and its transform follows after the step. Dynamic bodies are simply put there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // Velocity of the centre of mass, in units per second.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Degrees per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& degreesPerSecond);
    Vector3 worldCenterOfMass() const;

    // Changes the velocity at once by impulse / mass (dynamic bodies only).
    void AddImpulse(const Vector3& impulse);
    // As if struck at `point` (world): also spins the body unless the line passes its centre of mass.
    void AddImpulseAtPosition(const Vector3& impulse, const Vector3& point);
    // Pushed away from `center` at the body's point nearest to it. The strength falls linearly
    // from full at the centre to zero at `radius` (a radius of 0 means no fall-off); bodies farther
    // away are untouched. `upwardsModifier` lowers the apparent centre to throw things upwards.
    void AddExplosionImpulse(float strength, const Vector3& center, float radius, float upwardsModifier = 0.0f);
    // A force over the next step (units: mass * distance / s^2).
    void AddForce(const Vector3& force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    // Two bodies that never touch: no contacts and no trigger events between any of their colliders,
    // whatever their layers, until turned back on. It holds while either is disabled and ends when
    // either is destroyed (soldiers sharing a car fall through each other instead of catching).
    void IgnoreCollision(Rigidbody& other, bool ignore = true);
    bool IsIgnoringCollision(const Rigidbody& other) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::WorldImpl;

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _freezeRotation = false;
    Vector3 _velocity{0.0f};         // kept while the body is not in the world
    Vector3 _angularVelocity{0.0f};  // degrees per second, likewise
    // The world's record, kept while disabled so that a pooled body needs nothing new.
    std::unique_ptr<physics_detail::BodySlot> _slot;
};

}  // namespace rb
