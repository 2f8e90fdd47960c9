#pragma once
// Turns finger drags into aiming. A drag moves an invisible aim target inside a box of limits (and,
// once firing has begun, the player's body turns to look at it); a ray through the crosshair picks
// the point shots go to and tells whether a live damageable is under it, which alone lets the
// player fire. On a live enemy body part the crosshair glues itself to that part until it strays
// too far from home or the part dies. The player's hits are passed on to the hit marker here.
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/math/Ray.h"
#include "engine/math/Types.h"
#include "game/combat/BulletHitEventArgs.h"

namespace rb {

class Bullet;
class CrossHair;
class DamageCross;
class DragInput;
class EnemyPart;

class PlayerAim final : public Component {
public:
    // Share of `_aimSpeed` × drag pixels the aim target moves per frame (not per second).
    static constexpr float kAimStep = 0.25f;
    // Share of the way the glued crosshair creeps to its part, and a free one back home, per frame.
    static constexpr float kGlueCreep = 0.1f;
    static constexpr float kHomeReturn = 0.15f;
    // The crosshair swells while something it can hurt is under it.
    static constexpr float kTargetScale = 1.12f;

    void Fields(FieldVisitor& v) override;

    // The body follows the aim target; the firing state switches it on for good.
    bool RotateBodyTowardsAim = false;

    // A finger is down on free screen.
    bool IsAim() const { return _isAim; }
    // The last aim ray hit a live damageable object.
    bool DamageableObjectInCrosshair() const { return _damageableObjectInCrosshair; }
    // The world point shots go to.
    Vector3 TargetPosition() const { return _targetPosition; }

    void EnableCrosshair();
    void DisableCrosshair();
    void StartChangeCrossHair();
    void StopChangeCrossHair();

    // What the weapon attaches to each of the player's bullets: it hears one damaging hit, lets
    // go of the bullet and flashes the hit marker.
    void FillDamageCross(Bullet& sender, BulletHitEventArgs hitEventArgs);

    // Drag handlers (attached to DragInput::Instance() at the first frame).
    void StartAim(Vector2 ignored);
    void Aim(Vector2 drag);
    void StopAim();

    bool enemyInCrossHair() const { return _enemyInCrossHair; }
    Transform* autoAimTarget() const { return _autoAimTarget.Get(); }
    Vector3 originalCrosshairPosition() const { return _originalCrosshairPosition; }
    Vector3 direction() const { return _direction; }
    const Ray& ray() const { return _ray; }
    // What the crosshair's ray sees and how far: what a person aiming can reach.
    LayerMask checkLayer() const { return _checkLayer; }
    float aimDistance() const { return _aimDistance; }
    CrossHair* crosshair() const { return _crosshair.Get(); }

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void CheckTarget();
    void LoseTarget();
    void MoveAimTarget();
    void MoveCrosshair();
    void TurnBody();
    void CheckGlue();
    void SetCrosshairScale(float scale);

    float _aimSpeed = 0.1f;
    float _glueDistance = 100.0f;
    float _aimDistance = 100.0f;
    Ref<Transform> _aimTarget;
    Ref<Transform> _bodyToRotate;
    LayerMask _checkLayer = LayerMask::All();
    Ref<CrossHair> _crosshair;
    Ref<DamageCross> _damageCross;
    float _upMax = 1.0f;
    float _downMax = -1.0f;
    float _rightMax = 1.0f;
    float _leftMax = -1.0f;

    Vector3 _originalCrosshairPosition{0.0f};
    Vector3 _direction{0.0f};
    Ref<Transform> _autoAimTarget;
    Ref<EnemyPart> _targetEnemyPart;
    Ray _ray;
    bool _enemyInCrossHair = false;
    bool _isAim = false;
    bool _damageableObjectInCrosshair = false;
    Vector3 _targetPosition{0.0f};
    Ref<DragInput> _dragInput;  // the one the handlers were attached to
};

}  // namespace rb
