#pragma once
// One piece of the treadmill road: the road moves and lays it down through its rigid body and turns
// its inner object when it is laid after a corner. The level's turn piece also carries three curved
// paths on which the player, the convoy following the player and the fight positions ride round the
// corner while the road stands still; when the player's ride ends it says so.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/math/Types.h"
#include "engine/sequence/Sequence.h"
#include "game/road/RoadPartType.h"

namespace rb {

class BezierPath;
class Rigidbody;

class RoadPart final : public Component {
public:
    // Shares of a ride's time: the player and the fight positions slide onto their dollies over
    // the first half, the convoy's parent reaches its path in the first 0.14, and the fight
    // positions turn to the new heading over the first 0.6.
    static constexpr float kSlideShare = 0.5f;
    static constexpr float kEnemiesApproachShare = 0.14f;
    static constexpr float kAttackPointsTurnShare = 0.6f;
    // How far a dolly or a rider turns towards the path's heading each frame: it lags the curve
    // and never snaps.
    static constexpr float kFollowRate = 0.05f;
    // The corner's turn, and the convoy's weave about it ([-15, 15) degrees, fresh every frame).
    static constexpr float kCornerYaw = 90.0f;
    static constexpr int kWeaveDegrees = 15;
    // After the ride the riders' children turn back to their parent's heading over this long.
    static constexpr float kChildrenSettleSeconds = 0.5f;

    void Fields(FieldVisitor& v) override;
    // The road moves every piece through its body, and turns the inner object; a turn piece
    // needs its three paths and two dollies.
    void CheckContent(ContentCheck& check) const override;

    // Raised once the player's ride along this piece has ended and the player is back in the level.
    Event<RoadPart&> OnRoadTurnEnd;

    RoadPartType Type() const { return _type; }
    // The rigid body's position; setting it puts the piece there at once, with no motion between.
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    // Kinematic: the piece travels there during the next physics step, carrying what is on it.
    void MovePosition(const Vector3& targetPosition);
    // Sets the world rotation of the inner object.
    void RotateTo(const Quaternion& rotation);

    // The three rides of the corner, each over `timer` seconds. The player and the fight
    // positions ride the dollies and are handed back to the level afterwards; the convoy's parent
    // follows its path itself and keeps its own parent.
    void SetPlayerToPath(Transform& player, float timer);
    void SetEnemiesToPath(Transform& enemiesTransform, float timer);
    void SetAttackPointsToPath(Transform& attackPointsTransform, float timer);

    BezierPath* playerPath() const { return _playerPath.Get(); }
    // The object riders are handed back to: the scene's level, found on creation.
    Transform* parentLevel() const { return _parentLevel.Get(); }

protected:
    void Awake() override;

private:
    Sequence PlayerRide(Ref<Transform> player, float timer);
    Sequence EnemiesRide(Ref<Transform> enemiesTransform, float timer);
    Sequence AttackPointsRide(Ref<Transform> attackPointsTransform, float timer);
    // One step of a ride's clock, on the rendered frame's time.
    float RideStep(float timer) const;

    Ref<Transform> _objectToRotate;
    Ref<BezierPath> _enemiesPath;
    Ref<BezierPath> _attackPointsPath;
    Ref<BezierPath> _playerPath;
    Ref<Transform> _playerDolly;
    Ref<Transform> _attackPointsDolly;
    RoadPartType _type = RoadPartType::Forward;
    Ref<Rigidbody> _rigidbody;
    Ref<Transform> _parentLevel;
};

}  // namespace rb
