#pragma once
// The treadmill road: a fixed chain of pieces is pushed past the standing player every physics
// step, and the piece that passed the player longest ago is laid down again in front whenever the
// front piece comes within range. Once per level, some recycles after the start, the turn piece
// joins the chain; when it reaches the player the road stands while the player, the convoy and
// the fight positions ride round the corner, and then runs on turned by 90 degrees. It also keeps
// the level's road cars, for their skid marks in the corner.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/sequence/Sequence.h"
#include "game/core/BulletType.h"
#include "game/road/RoadPartType.h"

namespace rb {

class IDamageable;
class Level;
class Player;
class RoadCar;
class RoadPart;

class RoadMove final : public Component {
public:
    // The length of one piece: consecutive pieces lie this far apart along the road.
    static constexpr float kOffset = 105.6f;
    // How long the road stands while the riders go round the corner.
    static constexpr float kCornerSeconds = 3.7f;
    // How long after the player's ride the skid marks go on and the turn piece stays in the chain.
    static constexpr float kTurnPieceLingerSeconds = 3.0f;
    // Recycles after the start before the turn piece joins: drawn from [8, 12] at creation.
    static constexpr int kMinCountBeforeTurn = 8;
    static constexpr int kMaxCountBeforeTurn = 12;

    RoadMove();
    ~RoadMove() override;

    void Fields(FieldVisitor& v) override;
    // The front piece is read every physics step: an empty chain is refused at load, and so is a
    // turn piece that is not of the turn kind.
    void CheckContent(ContentCheck& check) const override;

    // --- for the run's tests and tools ---
    float moveSpeed() const { return _moveSpeed; }
    // Front first: index 0 is the piece farthest ahead of the player.
    const std::vector<Ref<RoadPart>>& renewableRoad() const { return _renewableRoad; }
    Vector3 moveVector() const { return _moveVector; }
    RoadPartType heading() const { return _currentRoadPartType; }
    int countBeforeTurn() const { return _countBeforeTurn; }
    int currentCount() const { return _currentCount; }
    bool hasTurn() const { return _hasTurn; }
    const std::vector<Ref<RoadCar>>& cars() const { return _cars; }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void UpdateRoad();
    void RotateAllCarsOnCorner(RoadPart& roadPart);
    void RemoveRoadPart(RoadPart& roadPart);
    void RemoveCarFromList(IDamageable& car, BulletType bulletType);
    Sequence WaitTimer(float speedContainer, float timer);
    // 3 s after the player's ride: the skid marks stop, the turn piece leaves the chain and hides.
    void RetireTurnPiece(RoadPart* roadPart);

    Ref<Level> _level;
    float _moveSpeed = 0.0f;
    std::vector<Ref<RoadPart>> _renewableRoad;
    float _minRange = 0.0f;
    Ref<Player> _player;
    Ref<Transform> _passiveCars;
    Ref<Transform> _attackPoints;
    Ref<RoadPart> _turn;

    Ref<Transform> _playerTransform;
    Vector3 _moveVector{1.0f, 0.0f, 0.0f};
    RoadPartType _currentRoadPartType = RoadPartType::Forward;
    std::vector<Ref<RoadCar>> _cars;
    int _countBeforeTurn = 0;
    int _currentCount = 0;
    bool _hasTurn = false;
    bool _hasCornered = false;  // the corner has begun: it is not begun again
};

}  // namespace rb
