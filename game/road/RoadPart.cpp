/*
 * Moves, lays down and turns a road piece, and on a turn piece runs the three corner rides that
 * RoadMove starts together. Each ride brings its riders to a path by tween and runs a sequence
 * that steps a fraction from 0 to 1 frame by frame, sampling the path there. The convoy's sequence
 * waits for its approach tween; the other two start at once, on dollies. Only the player's ride
 * raises OnRoadTurnEnd, which RoadMove answers by retiring the piece. Paths, dollies and riders
 * are looked up again after each wait, as they may go meanwhile.
 */
#include "game/road/RoadPart.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/path/BezierPath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/Level.h"

namespace rb {

namespace {
const ComponentRegistration<RoadPart> kRegistration{"RoadPart"};

const Vector3 kCornerHeading{0.0f, RoadPart::kCornerYaw, 0.0f};

// Each direct child turns a little towards the path's heading plus the corner's yaw, weaving by a
// few degrees drawn afresh for every child on every frame.
void Weave(Transform& parent, const Quaternion& pathRotation) {
    for (Transform* child : parent.children()) {
        const int weave = Random::Range(-RoadPart::kWeaveDegrees, RoadPart::kWeaveDegrees);
        // The yaw is applied in the path's own frame: a draw of -10 aims the child 80 degrees
        // round from the path's heading, and the next frame may aim it elsewhere.
        const Quaternion target =
            pathRotation * math::AngleAxis(RoadPart::kCornerYaw + static_cast<float>(weave), math::kUp);
        // A rate of 0.05 closes a twentieth of the remaining angle per frame, 4.5 degrees of a 90
        // degree gap and then 4.275, which also smooths the jumping target.
        child->SetRotation(math::Slerp(child->rotation(), target, RoadPart::kFollowRate));
    }
}

// The weave is over: each child turns back to its parent's heading.
void SettleChildren(Transform& parent) {
    for (Transform* child : parent.children())
        tween::RotateLocal(*child, Vector3(0.0f), RoadPart::kChildrenSettleSeconds);
}
}  // namespace

void RoadPart::Fields(FieldVisitor& v) {
    v("_objectToRotate", _objectToRotate, Required{});
    v("_enemiesPath", _enemiesPath);
    v("_attackPointsPath", _attackPointsPath);
    v("_playerPath", _playerPath);
    v("_playerDolly", _playerDolly);
    v("_attackPointsDolly", _attackPointsDolly);
    v("_type", _type);
}

void RoadPart::CheckContent(ContentCheck& check) const {
    if (!GetComponent<Rigidbody>()) check.Error("", "a road piece needs a Rigidbody on its own object");
    if (_type != RoadPartType::Turn) return;
    // The corner's three rides run on these; a straight piece is never asked to ride.
    const auto need = [&check](const char* field, bool set) {
        if (!set) check.Error(field, "a turn piece needs this for the corner's rides");
    };
    need("_enemiesPath", static_cast<bool>(_enemiesPath));
    need("_attackPointsPath", static_cast<bool>(_attackPointsPath));
    need("_playerPath", static_cast<bool>(_playerPath));
    need("_playerDolly", static_cast<bool>(_playerDolly));
    need("_attackPointsDolly", static_cast<bool>(_attackPointsDolly));
}

void RoadPart::Awake() {
    _rigidbody = GetComponent<Rigidbody>();
    if (Level* level = scene().FindObjectOfType<Level>()) _parentLevel = Ref<Transform>(level->transform());
}

// RoadMove adds its step to this value and lays pieces relative to it, so it is read from the same
// body the moves are written to; without a body the transform serves for both.
Vector3 RoadPart::Position() const { return _rigidbody ? _rigidbody->position() : transform().position(); }

void RoadPart::SetPosition(const Vector3& position) {
    if (_rigidbody) _rigidbody->SetPosition(position);
    else transform().SetPosition(position);
}

void RoadPart::MovePosition(const Vector3& targetPosition) {
    if (_rigidbody) _rigidbody->MovePosition(targetPosition);
    else transform().SetPosition(targetPosition);
}

void RoadPart::RotateTo(const Quaternion& rotation) {
    if (_objectToRotate) _objectToRotate->SetRotation(rotation);
}

// A ride's clock runs on the rendered frame's time, also on its first step, which is taken in the
// physics step that starts the corner.
float RoadPart::RideStep(float timer) const { return scene().time().frameDeltaTime / timer; }

void RoadPart::SetPlayerToPath(Transform& player, float timer) {
    BezierPath* path = _playerPath.Get();
    Transform* dolly = _playerDolly.Get();
    if (!path || !dolly) return;
    // The dolly goes onto the path first, because the player's offset from it is what the slide
    // then brings to zero, over 1.85 s of a 3.7 s ride.
    dolly->SetPosition(path->GetClosestPoint(player.position()));
    const float distance = path->GetClosestDistance(dolly->position());
    dolly->SetRotation(path->GetRotationAtDistance(distance, PathEnd::Loop));
    player.SetParent(dolly, true);
    tween::MoveLocal(player, Vector3(0.0f), timer * kSlideShare);
    StartSequence(PlayerRide(Ref<Transform>(player), timer));
}

Sequence RoadPart::PlayerRide(Ref<Transform> player, float timer) {
    float progress = 0.0f;
    while (progress < 1.0f) {
        BezierPath* path = _playerPath.Get();
        Transform* dolly = _playerDolly.Get();
        if (!path || !dolly) co_return;
        // With a 3.7 s timer and frames of 1/60 s each step adds about 0.0045, so the ride takes
        // some 222 frames. The last step can pass 1, hence the reads with PathEnd::Stop.
        progress += RideStep(timer);
        dolly->SetPosition(path->GetPointAtFraction(progress, PathEnd::Stop));
        dolly->SetRotation(
            math::Slerp(dolly->rotation(), path->GetRotationAtFraction(progress, PathEnd::Stop), kFollowRate));
        co_await NextFrame{};
    }
    // The player leaves the dolly before the event is raised, so listeners find it back under the
    // level. The event goes out even if the player is gone, since RoadMove waits for it.
    if (Transform* rider = player.Get()) rider->SetParent(_parentLevel.Get(), true);
    OnRoadTurnEnd.Raise(*this);
}

void RoadPart::SetEnemiesToPath(Transform& enemiesTransform, float timer) {
    BezierPath* path = _enemiesPath.Get();
    if (!path) return;
    Transform* enemies = &enemiesTransform;
    // The tween ends silently with its target, the convoy's parent, which is then still there
    // when this runs; the piece may have gone.
    tween::Move(enemiesTransform, path->GetClosestPoint(enemiesTransform.position()), timer * kEnemiesApproachShare)
        .OnComplete([self = Ref<RoadPart>(*this), enemies, timer] {
            RoadPart* piece = self.Get();
            if (!piece) return;
            // InQuart holds the convoy's turn back: halfway through the time only 1/16 of it is
            // done, about 5.6 degrees of 90.
            tween::Rotate(*enemies, kCornerHeading, timer).SetEase(Ease::InQuart);
            // The ride takes the full timer again after the approach: with 3.7 s it starts at
            // about 0.52 s and ends near 4.2 s, before RoadMove hides the piece 3 s after the
            // player's ride.
            piece->StartSequence(piece->EnemiesRide(Ref<Transform>(*enemies), timer));
        });
}

Sequence RoadPart::EnemiesRide(Ref<Transform> enemiesTransform, float timer) {
    float progress = 0.0f;
    while (progress < 1.0f) {
        BezierPath* path = _enemiesPath.Get();
        Transform* enemies = enemiesTransform.Get();
        if (!path || !enemies) co_return;
        progress += RideStep(timer);
        enemies->SetPosition(path->GetPointAtFraction(progress, PathEnd::Stop));
        Weave(*enemies, path->GetRotationAtFraction(progress, PathEnd::Stop));
        co_await NextFrame{};
    }
    if (Transform* enemies = enemiesTransform.Get()) SettleChildren(*enemies);
}

void RoadPart::SetAttackPointsToPath(Transform& attackPointsTransform, float timer) {
    BezierPath* path = _attackPointsPath.Get();
    Transform* dolly = _attackPointsDolly.Get();
    if (!path || !dolly) return;
    dolly->SetPosition(path->GetClosestPoint(attackPointsTransform.position()));
    attackPointsTransform.SetParent(dolly, true);
    tween::MoveLocal(attackPointsTransform, Vector3(0.0f), timer * kSlideShare);
    tween::Rotate(attackPointsTransform, kCornerHeading, timer * kAttackPointsTurnShare);
    StartSequence(AttackPointsRide(Ref<Transform>(attackPointsTransform), timer));
}

Sequence RoadPart::AttackPointsRide(Ref<Transform> attackPointsTransform, float timer) {
    float progress = 0.0f;
    while (progress < 1.0f) {
        BezierPath* path = _attackPointsPath.Get();
        Transform* dolly = _attackPointsDolly.Get();
        Transform* attackPoints = attackPointsTransform.Get();
        // Without its riders this ride simply ends, whereas the player's ride runs on without the
        // player for the sake of its closing event.
        if (!path || !dolly || !attackPoints) co_return;
        progress += RideStep(timer);
        // This dolly is moved but not turned: the turn comes from the tween on the fight
        // positions' parent and from the weave of its children.
        dolly->SetPosition(path->GetPointAtFraction(progress, PathEnd::Stop));
        Weave(*attackPoints, path->GetRotationAtFraction(progress, PathEnd::Stop));
        co_await NextFrame{};
    }
    if (Transform* attackPoints = attackPointsTransform.Get()) {
        SettleChildren(*attackPoints);
        attackPoints->SetParent(_parentLevel.Get(), true);
    }
}

}  // namespace rb
