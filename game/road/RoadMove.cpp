#include "game/road/RoadMove.h"

#include <algorithm>
#include <iterator>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/loop/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "game/core/Helper.h"
#include "game/core/Level.h"
#include "game/player/Player.h"
#include "game/road/RoadCar.h"
#include "game/road/RoadPart.h"

namespace rb {

namespace {
const ComponentRegistration<RoadMove> kRegistration{"RoadMove"};

// The road runs along +X until the corner and along -Z after it.
constexpr Vector3 kForwardVector{1.0f, 0.0f, 0.0f};
constexpr Vector3 kTurnedVector{0.0f, 0.0f, -1.0f};
// A straight piece laid after the corner turns with the road; the turn piece, should it come
// round again, turns half round.
constexpr float kTurnedPieceYaw = 90.0f;
constexpr float kTurnedTurnPieceYaw = 180.0f;
}  // namespace

RoadMove::RoadMove() = default;
RoadMove::~RoadMove() = default;

void RoadMove::Fields(FieldVisitor& v) {
    v("_level", _level);
    v("_moveSpeed", _moveSpeed, Min{0.0f});
    v("_renewableRoad", _renewableRoad);
    v("_minRange", _minRange, Min{0.0f});
    v("_player", _player);
    v("_passiveCars", _passiveCars);
    v("_attackPoints", _attackPoints);
    v("_turn", _turn);
}

void RoadMove::CheckContent(ContentCheck& check) const {
    check.NotEmpty("_renewableRoad", _renewableRoad);
    if (_turn && _turn->Type() != RoadPartType::Turn) check.Error("_turn", "the turn piece must be of the Turn kind");
}

void RoadMove::Awake() {
    if (_turn) _countBeforeTurn = Random::Range(kMinCountBeforeTurn, kMaxCountBeforeTurn + 1);
    if (_player) _playerTransform = Ref<Transform>(_player->transform());
    _moveVector = kForwardVector;
    // The turn piece joins the chain once: the room for it is there from the start.
    _renewableRoad.reserve(_renewableRoad.size() + 1);

    std::vector<RoadCar*> cars;
    scene().FindObjectsOfType(cars, true);
    _cars.assign(cars.begin(), cars.end());
    for (RoadCar* car : cars) car->OnDeath.Add(this, &RoadMove::RemoveCarFromList);
}

// The recycle test reads where the pieces are before this step moves them.
void RoadMove::FixedUpdate() {
    if (_renewableRoad.empty()) return;  // refused at load
    const RoadPart* front = _renewableRoad.front().Get();
    const Transform* player = _playerTransform.Get();
    if (front && player && math::Distance(front->transform().position(), player->position()) < _minRange)
        UpdateRoad();

    const Vector3 step = _moveVector * (_moveSpeed * Time::FixedDeltaTime());
    for (const Ref<RoadPart>& piece : _renewableRoad)
        if (piece) piece->MovePosition(piece->Position() + step);
}

void RoadMove::UpdateRoad() {
    // The piece that passed the player longest ago, taken before the turn piece may join behind it.
    Ref<RoadPart> last = _renewableRoad.back();

    if (_level && _level->LevelStarted && !_hasTurn && _turn) {
        ++_currentCount;
        if (_currentCount > _countBeforeTurn) {
            _hasTurn = true;
            _renewableRoad.push_back(_turn);
        }
    }

    // One corner per level: should the turn piece come round to the front again before it is
    // retired (a short chain on a fast road), it is laid like any other piece; a second corner
    // would put the riders on its dollies just before it hides, and leave them there.
    RoadPart* front = _renewableRoad.front().Get();
    if (front && front->Type() == RoadPartType::Turn && !_hasCornered) {
        _hasCornered = true;
        RotateAllCarsOnCorner(*front);
        if (_currentRoadPartType == RoadPartType::Turn) {
            _currentRoadPartType = RoadPartType::Forward;
            _moveVector = kForwardVector;
        } else {
            _currentRoadPartType = RoadPartType::Turn;
            _moveVector = kTurnedVector;
        }
    }

    RoadPart* piece = last.Get();
    if (!piece || !front) return;
    if (_currentRoadPartType == RoadPartType::Turn)
        piece->RotateTo(math::Euler(0.0f, piece->Type() == RoadPartType::Turn ? kTurnedTurnPieceYaw : kTurnedPieceYaw, 0.0f));
    else
        piece->RotateTo(math::Identity());
    piece->SetPosition(front->Position() - kOffset * _moveVector);

    // From its place to the front, the others moving back by one: nothing is made or freed.
    const auto at = std::find_if(_renewableRoad.begin(), _renewableRoad.end(),
                                 [piece](const Ref<RoadPart>& p) { return p.Get() == piece; });
    std::rotate(_renewableRoad.begin(), at, std::next(at));
}

void RoadMove::RotateAllCarsOnCorner(RoadPart& roadPart) {
    for (const Ref<RoadCar>& car : _cars)
        if (car && car->IsAlive()) car->PlayTrails();

    if (_player) roadPart.SetPlayerToPath(_player->transform(), kCornerSeconds);
    if (_passiveCars) roadPart.SetEnemiesToPath(*_passiveCars, kCornerSeconds);
    if (_attackPoints) roadPart.SetAttackPointsToPath(*_attackPoints, kCornerSeconds);
    roadPart.OnRoadTurnEnd.Add(this, &RoadMove::RemoveRoadPart);

    const float speed = _moveSpeed;
    _moveSpeed = 0.0f;
    StartSequence(WaitTimer(speed, kCornerSeconds));
}

// A delayed call rather than a timed sequence: this is heard from inside the player's ride, where
// a sequence started would take a fresh task from the heap in every level.
void RoadMove::RemoveRoadPart(RoadPart& roadPart) {
    roadPart.OnRoadTurnEnd.Remove(this, &RoadMove::RemoveRoadPart);
    Invoke(kTurnPieceLingerSeconds, [this, piece = Ref<RoadPart>(roadPart)] { RetireTurnPiece(piece.Get()); });
}

void RoadMove::RemoveCarFromList(IDamageable& car, BulletType) {
    car.OnDeath.Remove(this, &RoadMove::RemoveCarFromList);
    std::erase_if(_cars, [&car](const Ref<RoadCar>& c) { return !c || static_cast<IDamageable*>(c.Get()) == &car; });
}

Sequence RoadMove::WaitTimer(float speedContainer, float timer) {
    co_await Helper::GetWait(timer);
    _moveSpeed = speedContainer;
}

void RoadMove::RetireTurnPiece(RoadPart* roadPart) {
    for (const Ref<RoadCar>& car : _cars)
        if (car && car->IsAlive()) car->StopTrails();
    if (!roadPart) return;
    std::erase_if(_renewableRoad, [roadPart](const Ref<RoadPart>& p) { return p.Get() == roadPart; });
    roadPart->gameObject().SetActive(false);
}

}  // namespace rb
