// A road piece on the real engine: moved through its body, turned by its inner object; the turn
// piece's three rides round the corner, each ending on the first frame that finds its progress at
// 1, the player's with one OnRoadTurnEnd, the player and the fight positions handed back to the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/path/BezierPath.h"
#include "tests/game/road/RoadFixture.h"

namespace rb {
namespace {

using test::RunWorld;

testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    if (math::Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                       << tolerance << " of (" << expected.x << ", " << expected.y << ", "
                                       << expected.z << ")";
}

// The run's turn piece alone at the origin of the level, the player on the start of its path, the
// convoy's parent (two cars' worth of children) a little off the start of the enemies path and the
// fight positions' parent a little off the start of theirs.
class TurnPieceTest : public test::RoadTest {
protected:
    TurnPieceTest() {
        player.transform().SetPosition({40.0f, 0.0f, 0.0f});
        convoy.transform().SetPosition({70.0f, 0.0f, 3.0f});
        attackPoints.transform().SetPosition({40.0f, 0.0f, 2.0f});
        for (const char* name : {"A", "B"}) world.Create(name, &convoy.transform()).transform().SetLocalPosition({0, 0, 4});
        for (const char* name : {"P1", "P2"}) world.Create(name, &attackPoints.transform());
        turn.OnRoadTurnEnd.Add(&turnEnds, [this](RoadPart& piece) {
            ++turnEnds;
            endedBy = &piece;
        });
        world.Frame();  // a frame has been rendered: the rides step by its time
    }

    void StartRides(float timer = 3.7f) {
        turn.SetPlayerToPath(player.transform(), timer);
        turn.SetEnemiesToPath(convoy.transform(), timer);
        turn.SetAttackPointsToPath(attackPoints.transform(), timer);
    }
    Transform& Dolly(const char* name) { return RunWorld::Child(turnObject, name).transform(); }
    BezierPath& Path(const char* name) { return RunWorld::Get<BezierPath>(turnObject, name); }

    GameObject& turnObject = run.Place("run_road_turn", &levelObject.transform());
    RoadPart& turn = *turnObject.GetComponent<RoadPart>();
    GameObject& convoy = world.Create("Convoy", &levelObject.transform());
    GameObject& attackPoints = world.Create("AttackPoints", &levelObject.transform());
    int turnEnds = 0;
    RoadPart* endedBy = nullptr;
};

// 3.7 s at 1/60 s a frame with single-precision sums: the 223rd step reaches 1 (the first is taken
// in the starting frame), and the frame after it ends the ride.
TEST_F(TurnPieceTest, ThePlayersRideEndsOnFrame223WithOneTurnEndAndTheRidersBackInTheLevel) {
    Transform& playerDolly = Dolly("PlayerDolly");
    Transform& attackDolly = Dolly("AttackPointsDolly");
    StartRides();
    EXPECT_EQ(player.transform().parent(), &playerDolly);
    EXPECT_EQ(attackPoints.transform().parent(), &attackDolly);

    int frames = 0;
    while (turnEnds == 0 && frames < 400) {
        world.Frame();
        ++frames;
        ASSERT_EQ(convoy.transform().parent(), &levelObject.transform()) << "the convoy keeps its parent, frame " << frames;
        if (turnEnds == 0) {
            ASSERT_EQ(player.transform().parent(), &playerDolly) << "frame " << frames;
        }
    }
    EXPECT_EQ(frames, 223);
    EXPECT_EQ(endedBy, &turn);
    EXPECT_EQ(player.transform().parent(), &levelObject.transform());
    EXPECT_EQ(attackPoints.transform().parent(), &levelObject.transform()) << "the fight positions' ride ends with it";

    world.RunFor(2.0f);
    EXPECT_EQ(turnEnds, 1);
    EXPECT_EQ(convoy.transform().parent(), &levelObject.transform());
    EXPECT_EQ(turn.parentLevel(), &levelObject.transform()) << "the scene's level, found when the piece was made";
}

TEST_F(TurnPieceTest, RidersOffTheirPathsArePulledOntoIt) {
    player.transform().SetPosition({40.0f, 0.0f, 3.0f});
    StartRides();
    EXPECT_GT(glm::length(player.transform().localPosition()), 2.9f) << "reparented where it stood";
    world.RunFor(0.6f);  // past the convoy's 0.14 x 3.7 s approach
    BezierPath& enemiesPath = Path("EnemiesPath");
    EXPECT_TRUE(Near(convoy.transform().position(), enemiesPath.GetClosestPoint(convoy.transform().position()), 0.05f))
        << "the convoy's parent follows its path";
    world.RunFor(1.3f);  // past the 0.5 x 3.7 s slides
    EXPECT_TRUE(Near(player.transform().localPosition(), Vector3(0.0f), 1e-4f)) << "the player sits on the dolly";
    EXPECT_TRUE(Near(attackPoints.transform().localPosition(), Vector3(0.0f), 1e-4f));
    world.RunFor(0.4f);  // past the fight positions' 0.6 x 3.7 s turn
    EXPECT_LT(math::Angle(attackPoints.transform().rotation(), math::Euler(0.0f, 90.0f, 0.0f)), 0.05f);
    world.RunFor(2.0f);  // the convoy's in-quart turn ends 0.518 + 3.7 s after the start
    EXPECT_LT(math::Angle(convoy.transform().rotation(), math::Euler(0.0f, 90.0f, 0.0f)), 0.05f);
}

// The dolly turns by 0.05 of the way each frame: it lags the curve and never snaps; past the end
// of the path it stays at the end.
TEST_F(TurnPieceTest, TheDollyLagsThePathsTurnAndStopsAtItsEnd) {
    Transform& dolly = Dolly("PlayerDolly");
    BezierPath& path = Path("PlayerPath");
    StartRides();
    EXPECT_LT(math::Angle(dolly.rotation(), path.GetRotationAtFraction(0.0f)), 1.0f) << "starts along the path";
    float largestTurn = 0.0f;
    Quaternion last = dolly.rotation();
    while (turnEnds == 0 && world.Now() < 10.0) {
        world.Frame();
        largestTurn = std::max(largestTurn, math::Angle(last, dolly.rotation()));
        last = dolly.rotation();
    }
    EXPECT_LT(largestTurn, 1.0f) << "degrees in one frame";
    EXPECT_GT(math::Angle(dolly.rotation(), path.GetRotationAtFraction(1.0f)), 1.0f) << "still catching up";
    EXPECT_TRUE(Near(dolly.position(), path.GetPointAtFraction(1.0f), 1e-4f));
    EXPECT_LT(math::Angle(player.transform().forward(), {0.0f, 0.0f, 1.0f}), 20.0f) << "turned most of the way";
}

// The children of the convoy's parent weave about the path's heading turned by 90 degrees, and
// turn back to their parent's heading once the ride is over.
TEST_F(TurnPieceTest, TheConvoysCarsWeaveRoundTheCornerAndSettleAfterIt) {
    BezierPath& path = Path("EnemiesPath");
    StartRides();
    world.RunFor(4.0f);
    const Quaternion heading = path.GetRotationAtFraction(1.0f) * math::AngleAxis(90.0f, math::kUp);
    for (int i = 0; i < 2; ++i) {
        const Transform& child = *convoy.transform().GetChild(i);
        EXPECT_LT(math::Angle(child.rotation(), heading), 25.0f) << "child " << i;
    }
    EXPECT_NE(math::Angle(convoy.transform().GetChild(0)->localRotation(), convoy.transform().GetChild(1)->localRotation()),
              0.0f)
        << "each draws its own weave";
    world.RunFor(1.0f);  // the ride has ended and the 0.5 s turns back are over
    for (int i = 0; i < 2; ++i)
        EXPECT_LT(math::Angle(convoy.transform().GetChild(i)->localRotation(), math::Identity()), 0.05f) << "child " << i;
    for (int i = 0; i < 2; ++i)
        EXPECT_LT(math::Angle(attackPoints.transform().GetChild(i)->localRotation(), math::Identity()), 0.05f)
            << "fight position " << i;
}

// The road places a piece at once and moves it during the next physics step; laying it turns
// only its inner object.
TEST_F(TurnPieceTest, APieceIsPlacedAtOnceMovedByTheNextStepAndTurnedInside) {
    RoadPart& piece = *run.Place("run_road_piece", &levelObject.transform()).GetComponent<RoadPart>();
    piece.SetPosition({5.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Near(piece.transform().position(), {5.0f, 0.0f, 0.0f}, 0.0f));
    piece.MovePosition({6.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Near(piece.Position(), {5.0f, 0.0f, 0.0f}, 0.0f)) << "not before the step";
    world.Frame(test::kStepFrame);
    EXPECT_TRUE(Near(piece.Position(), {6.0f, 0.0f, 0.0f}, 1e-5f));
    EXPECT_TRUE(Near(piece.transform().position(), {6.0f, 0.0f, 0.0f}, 1e-5f));

    piece.RotateTo(math::Euler(0.0f, 90.0f, 0.0f));
    EXPECT_LT(math::Angle(RunWorld::Child(piece.gameObject(), "Model").transform().rotation(), math::Euler(0.0f, 90.0f, 0.0f)),
              0.01f);
    EXPECT_LT(math::Angle(piece.transform().rotation(), math::Identity()), 0.01f) << "the body is not turned";
}

}  // namespace
}  // namespace rb
