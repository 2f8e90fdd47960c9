// The treadmill road on the real engine: the chain moves every physics step and recycles its back
// piece to the front when the front comes within range; the turn piece joins some recycles after
// the start, and the corner stops the road, sends the riders round, turns the road's heading and
// retires the turn piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/TrailRenderer.h"
#include "tests/game/road/RoadFixture.h"

namespace rb {
namespace {

using test::RoadTest;
using test::RunWorld;

testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    if (math::Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                       << tolerance << " of (" << expected.x << ", " << expected.y << ", "
                                       << expected.z << ")";
}

// How a piece was laid: the world rotation of its inner object.
Quaternion Laid(RoadPart& piece) { return RunWorld::Child(piece.gameObject(), "Model").transform().rotation(); }

float LaidYawError(RoadPart& piece, float yaw) { return math::Angle(Laid(piece), math::Euler(0.0f, yaw, 0.0f)); }

// A seed whose first draw of the road's [8, 12] is `count`: the road draws it first when it wakes.
uint64_t SeedDrawingCountBeforeTurn(int count) {
    for (uint64_t seed = 1; seed < 1000; ++seed) {
        Random::Seed(seed);
        if (Random::Range(RoadMove::kMinCountBeforeTurn, RoadMove::kMaxCountBeforeTurn + 1) == count) return seed;
    }
    return 0;
}

void Tune(RoadMove& road, float speed) { test::SetValue(road, "_moveSpeed", speed); }

bool InChain(const RoadMove& road, const RoadPart& piece) {
    for (const Ref<RoadPart>& p : road.renewableRoad())
        if (p.Get() == &piece) return true;
    return false;
}

TrailRenderer& SkidMark(RoadCar& car) { return RunWorld::Get<TrailRenderer>(car.gameObject(), "Parts/Corner FL/Arch/Mark"); }

// --- the straight road -------------------------------------------------------------------------

// The run's road: the front piece 158.4 ahead, the range 40. The step that recycles is the first
// whose test, made before that step's move, finds the front within range; a test made after the
// move would recycle a step early, or lay the piece where its pending move then takes it away.
struct RecycleCase {
    float speed;
    int step;
    friend std::ostream& operator<<(std::ostream& out, const RecycleCase& c) {
        return out << c.speed << " units/s, step " << c.step;
    }
};

class RoadRecycleStep : public RoadTest, public testing::WithParamInterface<RecycleCase> {};

TEST_P(RoadRecycleStep, TheFrontIsRecycledOnTheStepThatFindsItInRangeBeforeTheMove) {
    const RecycleCase c = GetParam();
    RoadMove& road = Road({}, [&c](RoadMove& r) { Tune(r, c.speed); });
    RoadPart& front = Piece(0);
    RoadPart& back = Piece(3);
    EXPECT_EQ(StepsToNextRecycle(road), c.step) << "at " << c.speed << " units per second";

    const float travelled = c.speed * 0.02f * static_cast<float>(c.step);
    EXPECT_TRUE(Near(Piece(1).Position(), {-52.8f + travelled, 0.0f, 0.0f}, 2e-3f)) << "every step moves every piece";
    ASSERT_EQ(road.renewableRoad().front().Get(), &back) << "the back piece comes round";
    EXPECT_EQ(road.renewableRoad()[1].Get(), &front);
    EXPECT_TRUE(Near(back.Position(), front.Position() - Vector3(105.6f, 0.0f, 0.0f)))
        << "laid one piece's length in front of the front";
    EXPECT_LT(LaidYawError(back, 0.0f), 0.01f) << "straight on before the corner";
}

INSTANTIATE_TEST_SUITE_P(Speeds, RoadRecycleStep,
                         testing::Values(RecycleCase{50.0f, 120}, RecycleCase{25.0f, 238}, RecycleCase{60.0f, 100}));

TEST_F(RoadTest, RecycledPiecesKeepTheChainOnePieceLengthApart) {
    RoadMove& road = Road({}, [](RoadMove& r) { Tune(r, 300.0f); });
    for (int recycle = 1; recycle <= 12; ++recycle) {
        ASSERT_GT(StepsToNextRecycle(road), 0) << "recycle " << recycle;
        const auto& chain = road.renewableRoad();
        ASSERT_EQ(chain.size(), 4u);
        for (size_t i = 1; i < chain.size(); ++i)
            EXPECT_TRUE(Near(chain[i]->Position() - chain[i - 1]->Position(), {105.6f, 0.0f, 0.0f}, 5e-3f))
                << "pieces " << i - 1 << " and " << i << " after recycle " << recycle;
    }
}

// With every piece in range, each step still recycles only one.
TEST_F(RoadTest, AStepRecyclesOnePieceAtMost) {
    RoadMove& road = Road({}, [](RoadMove& r) { test::SetValue(r, "_minRange", 10000.0f); });
    for (int step = 1; step <= 9; ++step) {
        std::vector<RoadPart*> before;
        for (const Ref<RoadPart>& p : road.renewableRoad()) before.push_back(p.Get());
        Step();
        const auto& after = road.renewableRoad();
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(after[0].Get(), before.back()) << "step " << step;
        for (size_t i = 1; i < after.size(); ++i) EXPECT_EQ(after[i].Get(), before[i - 1]) << "step " << step;
    }
}

TEST_F(RoadTest, WithoutATurnPieceTheRoadNeverStops) {
    RoadMove& road = Road({}, [](RoadMove& r) { Tune(r, 528.0f); }, "run_road_straight");
    level.LevelStarted = true;
    EXPECT_EQ(road.countBeforeTurn(), 0);
    for (int recycle = 1; recycle <= 20; ++recycle) {
        ASSERT_GT(StepsToNextRecycle(road), 0) << "recycle " << recycle;
        EXPECT_EQ(road.moveSpeed(), 528.0f) << "recycle " << recycle;
    }
    EXPECT_FALSE(road.hasTurn());
    EXPECT_EQ(road.currentCount(), 0);
    EXPECT_EQ(road.heading(), RoadPartType::Forward);
    EXPECT_TRUE(Near(road.moveVector(), {1.0f, 0.0f, 0.0f}, 0.0f));
    EXPECT_EQ(road.renewableRoad().size(), 4u);
}

// --- the turn ----------------------------------------------------------------------------------

class RoadTurnSchedule : public RoadTest, public testing::WithParamInterface<int> {};

// Recycles before the start do not count; N + 1 after it appends the turn piece at the back,
// N + 2 lays it at the front, N + 3 finds it there and starts the corner.
TEST_P(RoadTurnSchedule, TheTurnIsAppendedLaidAndStartedOnTheThreeRecyclesAfterTheCount) {
    const int n = GetParam();
    const uint64_t seed = SeedDrawingCountBeforeTurn(n);
    ASSERT_NE(seed, 0u);
    Random::Seed(seed);
    RoadMove& road = Road({}, [](RoadMove& r) { Tune(r, 528.0f); });
    ASSERT_EQ(road.countBeforeTurn(), n);
    RoadPart& turn = Turn();

    for (int early = 1; early <= 4; ++early) ASSERT_GT(StepsToNextRecycle(road), 0) << "before the start, " << early;
    EXPECT_EQ(road.currentCount(), 0) << "the shop phase does not count";
    level.LevelStarted = true;

    for (int recycle = 1; recycle <= n + 3; ++recycle) {
        SCOPED_TRACE("recycle " + std::to_string(recycle) + " after the start");
        ASSERT_GT(StepsToNextRecycle(road), 0);
        const auto& chain = road.renewableRoad();
        if (recycle <= n) {
            EXPECT_EQ(road.currentCount(), recycle);
            EXPECT_FALSE(road.hasTurn());
            EXPECT_FALSE(InChain(road, turn));
        } else if (recycle == n + 1) {
            EXPECT_TRUE(road.hasTurn());
            EXPECT_EQ(chain.back().Get(), &turn) << "appended at the back";
            EXPECT_EQ(chain.size(), 5u);
        } else if (recycle == n + 2) {
            EXPECT_EQ(chain.front().Get(), &turn) << "laid at the front";
            EXPECT_TRUE(Near(turn.Position(), chain[1]->Position() - Vector3(105.6f, 0.0f, 0.0f)));
            EXPECT_LT(LaidYawError(turn, 0.0f), 0.01f) << "still heading straight on";
            EXPECT_EQ(road.moveSpeed(), 528.0f);
        } else {
            EXPECT_EQ(chain[1].Get(), &turn) << "the piece in front of the turn";
            EXPECT_EQ(road.moveSpeed(), 0.0f) << "the corner has begun";
            EXPECT_EQ(road.heading(), RoadPartType::Turn);
            EXPECT_TRUE(Near(road.moveVector(), {0.0f, 0.0f, -1.0f}, 0.0f));
        }
    }
    EXPECT_EQ(road.currentCount(), n + 1) << "counting ends with the turn piece";
}

INSTANTIATE_TEST_SUITE_P(Counts, RoadTurnSchedule, testing::Values(8, 12));

TEST_F(RoadTest, TheCountBeforeTheTurnIsDrawnFromEightToTwelve) {
    std::vector<int> seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Random::Seed(seed);
        const int count = Random::Range(RoadMove::kMinCountBeforeTurn, RoadMove::kMaxCountBeforeTurn + 1);
        EXPECT_GE(count, 8);
        EXPECT_LE(count, 12);
        seen.push_back(count);
    }
    for (int count = 8; count <= 12; ++count)
        EXPECT_NE(std::find(seen.begin(), seen.end(), count), seen.end()) << count << " is drawn";
    Random::Seed(7);
    const int road = Road().countBeforeTurn();
    EXPECT_GE(road, 8);
    EXPECT_LE(road, 12);
}

class RoadCorner : public RoadTest {
protected:
    RoadMove& Corner(std::initializer_list<Vector3> carSlots = {}, float speed = 512.5f) {
        RoadMove& road = Road(carSlots, [speed](RoadMove& r) { Tune(r, speed); });
        level.LevelStarted = true;
        Turn().OnRoadTurnEnd.Add(&turnEnds, [this](RoadPart&) { ++turnEnds; });
        return road;
    }
    bool ToCorner(RoadMove& road) {
        for (int step = 0; step < 20000; ++step) {
            if (road.moveSpeed() == 0.0f) {
                cornerAt = world.Now();
                return true;
            }
            Step();
        }
        return false;
    }
    void RunUntilCornerTime(double seconds) {
        while (world.Now() < cornerAt + seconds - 1e-6) world.Frame();
    }
    int turnEnds = 0;
    double cornerAt = 0.0;
};

TEST_F(RoadCorner, TheRoadStandsThroughTheCornerAndRunsOnAtExactlyItsOldSpeed) {
    RoadMove& road = Corner({}, 512.5f);
    ASSERT_TRUE(ToCorner(road));
    std::vector<Vector3> stood;
    for (const Ref<RoadPart>& p : road.renewableRoad()) stood.push_back(p->Position());

    RunUntilCornerTime(3.65);
    EXPECT_EQ(road.moveSpeed(), 0.0f);
    for (size_t i = 0; i < stood.size(); ++i)
        EXPECT_TRUE(Near(road.renewableRoad()[i]->Position(), stood[i], 0.0f)) << "piece " << i << " stands";
    RunUntilCornerTime(3.75);
    EXPECT_EQ(road.moveSpeed(), 512.5f) << "the remembered speed, not a new one";

    const Vector3 before = road.renewableRoad()[2]->Position();
    Step();
    EXPECT_TRUE(Near(road.renewableRoad()[2]->Position() - before, {0.0f, 0.0f, -512.5f * 0.02f}, 2e-3f))
        << "the road now runs along -Z";
}

// After the corner every piece is laid turned by 90 degrees one piece's length along +Z from the
// front; the turn piece, should it come round before it is retired (a short chain, a fast road),
// is laid turned by 180, and starts no second corner.
TEST_F(RoadCorner, AfterTheCornerPiecesAreLaidTurnedAndAlongPlusZ) {
    RoadMove& road = Corner();
    ASSERT_TRUE(ToCorner(road));
    RoadPart& turn = Turn();
    RoadPart& laidAtCorner = *road.renewableRoad().front();
    EXPECT_LT(LaidYawError(laidAtCorner, 90.0f), 0.01f);
    EXPECT_TRUE(Near(laidAtCorner.Position(), turn.Position() + Vector3(0.0f, 0.0f, 105.6f)))
        << "the piece recycled as the corner begins lies past the turn";

    RunUntilCornerTime(3.75);
    for (int recycle = 1; recycle <= 4; ++recycle) {
        SCOPED_TRACE("recycle " + std::to_string(recycle) + " after the corner");
        ASSERT_GT(StepsToNextRecycle(road), 0);
        RoadPart& laid = *road.renewableRoad().front();
        EXPECT_EQ(&laid == &turn, recycle == 4) << "four pieces in front of it, so it comes round fourth";
        EXPECT_LT(LaidYawError(laid, &laid == &turn ? 180.0f : 90.0f), 0.01f);
        EXPECT_TRUE(Near(laid.Position(), road.renewableRoad()[1]->Position() + Vector3(0.0f, 0.0f, 105.6f), 5e-3f));
        EXPECT_EQ(road.heading(), RoadPartType::Turn);
    }

    // At the front once more before it is retired, it is recycled like any piece: no second
    // corner, which would leave the riders on the dollies of a piece about to hide.
    ASSERT_GT(StepsToNextRecycle(road), 0);
    EXPECT_EQ(road.renewableRoad()[1].Get(), &turn);
    EXPECT_EQ(road.moveSpeed(), 512.5f);
    EXPECT_EQ(road.heading(), RoadPartType::Turn);
    EXPECT_TRUE(Near(road.moveVector(), {0.0f, 0.0f, -1.0f}, 0.0f));
    EXPECT_LT(LaidYawError(*road.renewableRoad().front(), 90.0f), 0.01f);
    world.RunFor(3.0f);
    EXPECT_FALSE(turn.gameObject().activeSelf());
    EXPECT_EQ(player.transform().parent(), &levelObject.transform());
    EXPECT_EQ(turnEnds, 1);
}

TEST_F(RoadCorner, ThePlayerIsHandedBackAndTheTurnPieceRetiresThreeSecondsLater) {
    RoadMove& road = Corner();
    ASSERT_TRUE(ToCorner(road));
    RoadPart& turn = Turn();
    EXPECT_NE(player.transform().parent(), &levelObject.transform()) << "riding the dolly";

    while (turnEnds == 0 && world.Now() < cornerAt + 5.0) world.Frame();
    ASSERT_EQ(turnEnds, 1);
    const double endedAt = world.Now();
    EXPECT_NEAR(endedAt - cornerAt, 3.7, 0.05);
    EXPECT_EQ(player.transform().parent(), &levelObject.transform());
    EXPECT_EQ(AttackPoints().parent(), &levelObject.transform());
    EXPECT_LT(math::Angle(player.transform().forward(), {0.0f, 0.0f, 1.0f}), 20.0f) << "facing down the new road, the dolly a little behind its path";

    while (world.Now() < endedAt + 2.9) world.Frame(test::kStepFrame);
    EXPECT_TRUE(InChain(road, turn));
    EXPECT_TRUE(turn.gameObject().activeSelf());
    while (world.Now() < endedAt + 3.1) world.Frame(test::kStepFrame);
    EXPECT_FALSE(InChain(road, turn));
    EXPECT_FALSE(turn.gameObject().activeSelf()) << "hidden for good";
    EXPECT_EQ(road.renewableRoad().size(), 4u);
    EXPECT_EQ(turnEnds, 1);
}

// The corner's skid marks go on the living cars only, and off on those still living 3 s after the
// player's ride; a car that dies leaves the road's list.
TEST_F(RoadCorner, SkidMarksInTheCornerSkipDeadCars) {
    RoadMove& road = Corner({{0.0f, 0.0f, -6.0f}, {0.0f, 0.0f, 6.0f}, {12.0f, 0.0f, 0.0f}});
    RoadCar& living = Car(0);
    RoadCar& deadBefore = Car(1);
    RoadCar& deadDuring = Car(2);
    ASSERT_EQ(road.cars().size(), 3u);
    world.Frame();
    deadBefore.TakeDamage(RoadCar::kDeadlyDamage, BulletType::Rifle);
    EXPECT_EQ(road.cars().size(), 2u) << "the dead car leaves the list";

    ASSERT_TRUE(ToCorner(road));
    EXPECT_TRUE(SkidMark(living).isEmitting());
    EXPECT_TRUE(SkidMark(deadDuring).isEmitting());
    EXPECT_FALSE(SkidMark(deadBefore).isEmitting()) << "no marks for a wreck";

    RunUntilCornerTime(1.0);
    deadDuring.TakeDamage(RoadCar::kDeadlyDamage, BulletType::Rifle);
    ASSERT_EQ(road.cars().size(), 1u);
    EXPECT_EQ(road.cars().front().Get(), &living);

    while (turnEnds == 0 && world.Now() < cornerAt + 5.0) world.Frame();
    ASSERT_EQ(turnEnds, 1);
    const double endedAt = world.Now();
    while (world.Now() < endedAt + 2.9) world.Frame();
    EXPECT_TRUE(SkidMark(living).isEmitting()) << "the marks go on after the ride";
    while (world.Now() < endedAt + 3.1) world.Frame();
    EXPECT_FALSE(SkidMark(living).isEmitting());
}

}  // namespace
}  // namespace rb
