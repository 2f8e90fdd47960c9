/*
 * Keeps a body's settings and hands them to its Bullet body while the slot is in the world.
 * Outside the world, settings and velocities stay in the fields, and impulses and forces are
 * dropped. The pose can come from the transform or from the simulation; comparing the transform's
 * version with the last synced one decides which is newer. Methods that push the body or read its
 * centre of mass call CatchUpBody first, so that pending changes count.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldImpl.h"

namespace rb {

namespace {
const ComponentRegistration<Rigidbody> kRegistration{"Rigidbody"};
// Bullet treats a mass of 0 as a static body, so SetMass stays above it, with the same floor as
// the field's Min.
constexpr float kMinMass = 0.0001f;
}  // namespace

using physics_detail::FromBt;
using physics_detail::ToBt;

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // Leaving happens in OnDisable; this only keeps the world from pointing at a dead body.
    if (_slot && _slot->inWorld) _slot->world->RemoveBody(*_slot);
}

void Rigidbody::OnEnable() { scene().System<PhysicsWorld>().impl().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (_slot && _slot->inWorld) _slot->world->RemoveBody(*_slot);
}

void Rigidbody::IgnoreCollision(Rigidbody& other, bool ignore) {
    physics_detail::WorldImpl& world = scene().System<PhysicsWorld>().impl();
    // Slots are fetched through SlotOf because `_slot` can still be null on a body that has not
    // joined a world.
    world.IgnoreCollision(world.SlotOf(*this), world.SlotOf(other), ignore);
}

bool Rigidbody::IsIgnoringCollision(const Rigidbody& other) const {
    return _slot && other._slot && _slot->Ignores(other._slot.get());
}

// --- settings ----------------------------------------------------------------------------------------

void Rigidbody::SetMass(float mass) {
    _mass = std::max(mass, kMinMass);
    // The mass is only marked as changed here; CatchUpBody brings it in for calls that need it
    // before the step.
    if (_slot && _slot->inWorld) _slot->world->MarkDirty(*_slot);
}

void Rigidbody::SetDrag(float drag) {
    _drag = std::max(drag, 0.0f);
    if (_slot && _slot->inWorld) _slot->world->ApplyBodySettings(*_slot);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    _angularDrag = std::max(angularDrag, 0.0f);
    if (_slot && _slot->inWorld) _slot->world->ApplyBodySettings(*_slot);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (!_slot || !_slot->inWorld) return;
    _slot->world->ApplyBodySettings(*_slot);
    // Bullet does not move a sleeping body, so one at rest would stay hanging after gravity is
    // turned on.
    if (!_isKinematic) _slot->rigid->activate(true);
}

void Rigidbody::SetKinematic(bool isKinematic) {
    _isKinematic = isKinematic;
    // A slot that is out of the world is told too, unlike in the other setters.
    if (_slot) _slot->world->SetKinematic(*_slot, isKinematic);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    if (freeze) _angularVelocity = Vector3(0.0f);  // frozen means no turning at all, not only no new spin
    if (!_slot || !_slot->inWorld) return;
    _slot->world->ApplyBodySettings(*_slot);
    // The stored spin was cleared above; this stops the live one.
    if (freeze) _slot->rigid->setAngularVelocity(btVector3(0, 0, 0));
}

// --- pose --------------------------------------------------------------------------------------------

Vector3 Rigidbody::position() const {
    // A transform moved by code since the last step is where the body will be: report that.
    if (!_slot || !_slot->inWorld || transform().version() != _slot->syncedVersion) return transform().position();
    return _slot->world->BodyFrame(*_slot).origin;
}

Quaternion Rigidbody::rotation() const {
    if (!_slot || !_slot->inWorld || transform().version() != _slot->syncedVersion) return transform().rotation();
    // Converting a matrix leaves rounding error, so the length is brought back to 1.
    return glm::normalize(glm::quat_cast(_slot->world->BodyFrame(*_slot).basis));
}

void Rigidbody::SetPosition(const Vector3& position) {
    transform().SetPosition(position);
    if (!_slot || !_slot->inWorld) return;
    // A target left from MovePosition would otherwise still pull the body away during the next
    // step. TeleportBody is given no pose, so the transform has to be set before it.
    _slot->hasTargetPosition = false;
    _slot->world->TeleportBody(*_slot);
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
    transform().SetRotation(rotation);
    if (!_slot || !_slot->inWorld) return;
    // Only the rotation target is dropped; a pending position target stays.
    _slot->hasTargetRotation = false;
    _slot->world->TeleportBody(*_slot);
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (!_slot || !_slot->inWorld || !_isKinematic) {
        SetPosition(position);
        return;
    }
    // This only records the target for the step to act on, so a second call before the step
    // replaces the first.
    _slot->hasTargetPosition = true;
    _slot->targetPosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!_slot || !_slot->inWorld || !_isKinematic) {
        SetRotation(rotation);
        return;
    }
    _slot->hasTargetRotation = true;
    _slot->targetRotation = glm::normalize(rotation);
}

// --- motion ------------------------------------------------------------------------------------------

Vector3 Rigidbody::velocity() const {
    if (!_slot || !_slot->inWorld) return _velocity;
    return FromBt(_slot->rigid->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (!_slot || !_slot->inWorld) {
        _velocity = velocity;
        return;
    }
    if (_isKinematic) return;  // a kinematic body moves only where it is put
    _slot->rigid->setLinearVelocity(ToBt(velocity));
    // A sleeping body would not act on its new velocity. Zero asks for no motion, so it wakes
    // nothing.
    if (velocity != Vector3(0.0f)) _slot->rigid->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    if (!_slot || !_slot->inWorld) return _angularVelocity;
    return FromBt(_slot->rigid->getAngularVelocity()) * math::kRad2Deg;
}

void Rigidbody::SetAngularVelocity(const Vector3& degreesPerSecond) {
    if (!_slot || !_slot->inWorld) {
        _angularVelocity = degreesPerSecond;
        return;
    }
    if (_isKinematic) return;
    // Bullet counts in radians: 180 degrees per second goes in as about 3.14, and
    // angularVelocity() converts back.
    _slot->rigid->setAngularVelocity(ToBt(degreesPerSecond * math::kDeg2Rad));
    if (degreesPerSecond != Vector3(0.0f)) _slot->rigid->activate(true);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!_slot || !_slot->inWorld) return transform().position();
    // Without this, the centre of mass could be from before a pending change.
    _slot->world->CatchUpBody(*_slot);
    return FromBt(_slot->rigid->getCenterOfMassPosition());
}

void Rigidbody::AddImpulse(const Vector3& impulse) {
    if (!_slot || !_slot->inWorld || _isKinematic) return;
    _slot->world->CatchUpBody(*_slot);  // a mass set this frame counts
    // Applying an impulse in Bullet does not wake the body by itself.
    _slot->rigid->activate(true);
    _slot->rigid->applyCentralImpulse(ToBt(impulse));
}

void Rigidbody::AddImpulseAtPosition(const Vector3& impulse, const Vector3& point) {
    if (!_slot || !_slot->inWorld || _isKinematic) return;
    _slot->world->CatchUpBody(*_slot);
    _slot->rigid->activate(true);
    // Bullet wants the point relative to the centre of mass, not in world space: a centre at (0,
    // 1, 0) struck at (1, 1, 0) gives the arm (1, 0, 0).
    _slot->rigid->applyImpulse(ToBt(impulse), ToBt(point) - _slot->rigid->getCenterOfMassPosition());
}

// Finds the nearest point of the body's solids, scales the strength by its distance and strikes
// the body there. With strength 10, radius 4 and a nearest point 1 away, the fall-off is 1 - 1/4 =
// 0.75 and the impulse 7.5.
void Rigidbody::AddExplosionImpulse(float strength, const Vector3& center, float radius, float upwardsModifier) {
    if (!_slot || !_slot->inWorld || _isKinematic) return;
    physics_detail::WorldImpl& world = *_slot->world;
    world.CatchUpBody(*_slot);
    const Vector3 com = FromBt(_slot->rigid->getCenterOfMassPosition());
    // The blast reaches the body first at its point nearest the centre.
    Vector3 nearest = com;
    float best = std::numeric_limits<float>::infinity();
    // A body without colliders skips the loop and is struck at its centre of mass.
    for (const physics_detail::ColliderSlot* c : _slot->children) {
        const Vector3 p = physics_detail::ClosestPointOnSolid(c->shape, world.FrameOf(*c), center);
        const float d = glm::length(p - center);
        if (d < best) {
            best = d;
            nearest = p;
        }
    }
    const float distance = glm::length(nearest - center);
    if (radius > 0.0f && distance > radius) return;
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // Only the direction uses the lowered centre; distance and fall-off were measured from the
    // real one. A modifier of 2 aims the push from 2 units below.
    const Vector3 apparentCenter = center - math::kUp * upwardsModifier;
    Vector3 direction = nearest - apparentCenter;
    // A blast inside a solid has its nearest point at the centre itself, which leaves no direction
    // to normalise. The push then goes towards the centre of mass, or straight up if that
    // coincides too.
    if (glm::dot(direction, direction) < 1e-12f) direction = com - apparentCenter;
    if (glm::dot(direction, direction) < 1e-12f) direction = math::kUp;
    AddImpulseAtPosition(glm::normalize(direction) * (strength * falloff), nearest);
}

void Rigidbody::AddForce(const Vector3& force) {
    if (!_slot || !_slot->inWorld || _isKinematic) return;
    _slot->world->CatchUpBody(*_slot);
    _slot->rigid->activate(true);
    // Bullet sums forces until it steps, so several calls before one step add up.
    _slot->rigid->applyCentralForce(ToBt(force));
}

// --- sleep -------------------------------------------------------------------------------------------

bool Rigidbody::IsSleeping() const { return _slot && _slot->inWorld && !_slot->rigid->isActive(); }

void Rigidbody::WakeUp() {
    if (!_slot || !_slot->inWorld) return;
    _slot->world->WakeBody(*_slot);
}

void Rigidbody::Sleep() {
    if (!_slot || !_slot->inWorld || _isKinematic) return;
    // Both velocities are cleared first, so the body does not resume its old motion when woken.
    _slot->rigid->setLinearVelocity(btVector3(0, 0, 0));
    _slot->rigid->setAngularVelocity(btVector3(0, 0, 0));
    // Forced because setActivationState has no effect on a body whose deactivation is disabled.
    _slot->rigid->forceActivationState(ISLAND_SLEEPING);
}

}  // namespace rb
