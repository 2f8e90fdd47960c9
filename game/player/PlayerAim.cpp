/*
 * Turns finger drags into a moving aim target, a ray through the crosshair and a glue that holds
 * the crosshair on an enemy's body part. The drag handlers only record state: the direction, the
 * ray, what it hit and whether a finger is down. Update then applies that state every frame, with
 * or without a new drag, which is why StopAim has to clear the direction. CheckTarget starts the
 * glue, MoveCrosshair follows it and CheckGlue ends it.
 */
#include "game/player/PlayerAim.h"

#include "game/feel/FeelSettings.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/combat/Bullet.h"
#include "game/core/Helper.h"
#include "game/core/IDamageable.h"
#include "game/enemies/EnemyPart.h"
#include "game/hud/CrossHair.h"
#include "game/hud/DamageCross.h"
#include "game/player/DragInput.h"

namespace rb {

namespace {
const ComponentRegistration<PlayerAim> kRegistration{"PlayerAim"};

// Directions no longer than this count as zero and are not divided by their length.
constexpr float kZeroDirection = 0.00001f;
}  // namespace

void PlayerAim::Fields(FieldVisitor& v) {
    v("_aimSpeed", _aimSpeed);
    v("_glueDistance", _glueDistance, Min{0.0f});
    v("_aimDistance", _aimDistance, Min{0.0f});
    v("_aimTarget", _aimTarget, Required{});
    v("_bodyToRotate", _bodyToRotate, Required{});
    v("_checkLayer", _checkLayer);
    v("_crosshair", _crosshair, Required{});
    v("_damageCross", _damageCross, Required{});
    v("_upMax", _upMax);
    v("_downMax", _downMax);
    v("_rightMax", _rightMax);
    v("_leftMax", _leftMax);
}

void PlayerAim::EnableCrosshair() {
    if (_crosshair) _crosshair->Show();
}
void PlayerAim::DisableCrosshair() {
    if (_crosshair) _crosshair->Hide();
}
void PlayerAim::StartChangeCrossHair() {
    if (_crosshair) _crosshair->StartFillAmount();
}
void PlayerAim::StopChangeCrossHair() {
    if (_crosshair) _crosshair->ResetFillAmount(0.1f);
}

void PlayerAim::FillDamageCross(Bullet& sender, BulletHitEventArgs hitEventArgs) {
    sender.OnHitDamageable.Remove(this);  // the weapon subscribed it under the aim's address
    if (_damageCross) _damageCross->SetFillAmount(hitEventArgs);
}

// The marker is cleared whatever colours the scene gave it, and the crosshair's home is where the
// scene put its aim point.
void PlayerAim::Start() {
    if (_damageCross) _damageCross->Hide();
    // This home is read once; StartAim puts the crosshair back on it, MoveCrosshair returns to it
    // and CheckGlue measures from it.
    if (_crosshair && _crosshair->AimPoint()) _originalCrosshairPosition = _crosshair->AimPoint()->transform().position();
    if (DragInput* drag = DragInput::Instance()) {
        _dragInput = drag;
        drag->OnTouchBegan.Add(this, &PlayerAim::StartAim);
        drag->OnTouchStay.Add(this, &PlayerAim::Aim);
        drag->OnTouchEnded.Add(this, &PlayerAim::StopAim);
    }
}

void PlayerAim::OnDestroy() {
    // If the drag input was destroyed first, the reference is empty and there is nothing to
    // detach. Otherwise the handlers must go, or the input would call into a destroyed component.
    DragInput* drag = _dragInput.Get();
    if (!drag) return;
    drag->OnTouchBegan.Remove(this, &PlayerAim::StartAim);
    drag->OnTouchStay.Remove(this, &PlayerAim::Aim);
    drag->OnTouchEnded.Remove(this, &PlayerAim::StopAim);
}

void PlayerAim::StartAim(Vector2) {
    if (_crosshair) {
        // The jump home does not end a glue: if one still holds, the next Update creeps towards
        // the part again.
        if (RectTransform* aimPoint = _crosshair->AimPoint()) aimPoint->transform().SetPosition(_originalCrosshairPosition);
        _crosshair->Show();
    }
    _isAim = true;
}

void PlayerAim::Aim(Vector2 drag) {
    // The player's own sensitivity and vertical inversion (1x and upright unless changed).
    drag = FeelSettings::ScaleAimDrag(drag);
    // A sideways drag drives z with its sign turned, a vertical one drives y: a scaled drag of
    // (10, 4) becomes (0, 4, -10). It is stored before the checks below, so the aim target moves
    // even without a camera or crosshair.
    _direction = Vector3(0.0f, drag.y, -drag.x);
    Camera* camera = Helper::Camera();
    RectTransform* aimPoint = _crosshair ? _crosshair->AimPoint() : nullptr;
    if (!camera || !aimPoint) return;
    _ray = camera->ScreenPointToRay(aimPoint->transform().position());
    CheckTarget();
}

void PlayerAim::StopAim() {
    _isAim = false;
    // Without this the last drag would go on moving the aim target every frame after the finger is
    // lifted.
    _direction = Vector3(0.0f);
    LoseTarget();
}

void PlayerAim::CheckTarget() {
    RaycastHit hit;
    if (!Physics::Raycast(_ray.origin, _ray.direction, hit, _aimDistance, _checkLayer)) {
        // With nothing in reach the shots go to the far end of the ray, 100 units out by default.
        _targetPosition = _ray.GetPoint(_aimDistance);
        LoseTarget();
        return;
    }
    GameObject& hitObject = hit.collider->gameObject();
    IDamageable* damageable = hitObject.GetComponent<IDamageable>();
    if (!damageable || !damageable->IsAlive()) {
        LoseTarget();  // a wall, or a body already dead: keep the last point shots went to
        return;
    }
    _targetPosition = hit.point;
    _damageableObjectInCrosshair = true;
    SetCrosshairScale(kTargetScale);
    // A live damageable that is not an enemy part can be fired at but starts no glue, and an
    // earlier glue stays as it was.
    EnemyPart* part = hitObject.GetComponent<EnemyPart>();
    if (part && part->IsAlive()) {
        _autoAimTarget = hit.transform();
        _targetEnemyPart = part;
        _enemyInCrossHair = true;
    }
}

// The glue is left alone: a glued crosshair keeps creeping after the finger is lifted.
void PlayerAim::LoseTarget() {
    _damageableObjectInCrosshair = false;
    SetCrosshairScale(1.0f);
}

void PlayerAim::SetCrosshairScale(float scale) {
    if (_crosshair) _crosshair->transform().SetLocalScale(Vector3(scale));
}

// The target moves before the body turns, so the body looks at this frame's position. The glue is
// checked last, against the crosshair's new place, so letting go shows in the next frame's
// movement.
void PlayerAim::Update() {
    MoveAimTarget();
    MoveCrosshair();
    TurnBody();
    CheckGlue();
}

// Per frame, not per second: the drag of a frame is already a per-frame amount. Where the limits
// cross, the lower one (down, right) wins.
void PlayerAim::MoveAimTarget() {
    Transform* target = _aimTarget.Get();
    if (!target) return;
    const Vector3 p = target->localPosition();
    // With the default speed of 0.1 the step is 0.025, so a drag 20 pixels to the right moves z by
    // -0.5. Only y and z have limits; x stays put because Aim leaves that part of the direction at
    // 0.
    const float step = kAimStep * _aimSpeed;
    const float x = p.x + step * _direction.x;
    const float y = std::max(std::min(p.y + step * _direction.y, _upMax), _downMax);
    const float z = std::min(std::max(p.z + step * _direction.z, _leftMax), _rightMax);
    target->SetLocalPosition(Vector3(x, y, z));
}

void PlayerAim::MoveCrosshair() {
    RectTransform* aimPoint = _crosshair ? _crosshair->AimPoint() : nullptr;
    if (!aimPoint) return;
    Transform& point = aimPoint->transform();
    const Vector3 from = point.position();
    Transform* glued = _autoAimTarget.Get();
    Camera* camera = Helper::Camera();
    if (_enemyInCrossHair && glued && camera) {
        // Each frame covers a tenth of what is left: 100 pixels off becomes 90, then 81. The way
        // home below covers 15 percent, so 100 becomes 85.
        point.SetPosition(from + (camera->WorldToScreenPoint(glued->position()) - from) * kGlueCreep);
    } else {
        point.SetPosition(from + (_originalCrosshairPosition - from) * kHomeReturn);
    }
}

void PlayerAim::TurnBody() {
    if (!RotateBodyTowardsAim || !_bodyToRotate || !_aimTarget) return;
    Vector3 direction = _aimTarget->position() - _bodyToRotate->position();
    const float length = glm::length(direction);
    direction = length > kZeroDirection ? direction / length : Vector3(0.0f);
    _bodyToRotate->SetRotation(math::LookRotation(direction, math::kUp));
}

// A part that has gone (destroyed with its soldier) lets go like a dead one.
void PlayerAim::CheckGlue() {
    if (!_enemyInCrossHair) return;
    RectTransform* aimPoint = _crosshair ? _crosshair->AimPoint() : nullptr;
    bool tooFar = false;
    if (aimPoint) {
        const Vector3 at = aimPoint->transform().position();
        // Only x and y count, as the glued position also carries a depth. At the default limit of
        // 100, an offset of 60 by 80 is exactly 100 and still holds.
        tooFar = glm::length(Vector2(at) - Vector2(_originalCrosshairPosition)) > _glueDistance;
    }
    const bool dead = !_targetEnemyPart || !_autoAimTarget || !_targetEnemyPart->IsAlive();
    // Only the flag is dropped; the old part and its transform stay stored until the next enemy
    // hit replaces them.
    if (tooFar || dead) _enemyInCrossHair = false;
}

}  // namespace rb
