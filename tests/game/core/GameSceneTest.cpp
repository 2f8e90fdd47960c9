// The game as a player starts it, from the game's own content folder: the boot scene hands over to
// the game scene, whose host places level 1 under its holder and shows the start screen; a tap on
// the play control starts the run on a road that carries the player forward, and a player who
// then does nothing is shot down and offered a restart.
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/ContentNames.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/core/Level.h"
#include "game/core/LevelManagerBase.h"
#include "game/core/LevelManagerController.h"
#include "game/core/MainController.h"
#include "game/core/SceneUI.h"
#include "game/core/VibrationHandler.h"
#include "game/economy/ActionToPlay.h"
#include "game/economy/GameWindow.h"
#include "game/economy/LosingWindow.h"
#include "game/economy/MyButton.h"
#include "game/economy/VictoryWindow.h"
#include "game/player/Player.h"
#include "game/road/RoadMove.h"
#include "game/road/RoadPart.h"
#include "tests/support/GameBoot.h"

namespace rb::test {
namespace {

class GameScene : public GameBootTest {
protected:
    // Loads build index 0 and runs until the host has a level and its start screen takes touches.
    void Boot() {
        ASSERT_TRUE(scenes.LoadScene(0).ok()) << "the boot scene did not load";
        ASSERT_TRUE(RunUntil([&] { return StartScreenUp(); }, 10.0f)) << "the start screen never came up";
    }

    void TapToPlay() { run.Tap(*Ui().gameWindow().ActionToPlay()); }
};

TEST_F(GameScene, TheBootSceneBringsUpLevelOneAndATapSetsTheRunGoingDownTheRoad) {
    Boot();
    const LoadedScene* game = scenes.FindLoaded("game");
    ASSERT_NE(game, nullptr) << "the game scene never loaded";
    EXPECT_EQ(game->buildIndex, 1);
    EXPECT_EQ(scenes.FindLoaded("boot"), nullptr) << "the boot scene was replaced";

    EXPECT_EQ(Manager().CurrentLevelIndex(), 0);
    EXPECT_EQ(Level()->transform().parent(), &RunWorld::Child(Host()->gameObject(), "Holder").transform())
        << "the level is placed under the host's holder";
    EXPECT_EQ(RunWorld::Get<Text>(Ui().gameWindow().gameObject(), "LevelText").text(), "LEVEL 1");
    const ActionToPlay& play = *Ui().gameWindow().ActionToPlay();
    EXPECT_TRUE(play.gameObject().activeInHierarchy()) << "the play control is shown";
    EXPECT_FALSE(Level()->LevelStarted);

    TapToPlay();
    ASSERT_TRUE(RunUntil([&] { return Level()->LevelStarted; }, 2.0f)) << "the tap did not start the run";
    // The aim is a drag that must start off the UI: once the start screen has faded, nothing of
    // the windows or counters may cover the middle of the screen, where the player aims.
    run.world.RunFor(1.0f);
    std::vector<UiHit> hits;
    run.world.scene.System<EventSystem>().RaycastAll(Vector2(kRunScreen) * 0.5f, hits);
    EXPECT_TRUE(hits.empty()) << hits.front().gameObject->name() << " covers the middle of the screen";

    // The road is a treadmill: its pieces pass the standing player from front to back, so the
    // player, facing down the road, travels forward at the road's speed.
    const RoadMove& road = RunWorld::Get<RoadMove>(Level()->gameObject(), "Road");
    // A piece from the middle of the chain: the back one may be laid in front during this second.
    RoadPart& piece = *road.renewableRoad()[1].Get();
    const Vector3 before = piece.Position();
    run.world.RunFor(1.0f);
    const Vector3 moved = piece.Position() - before;
    EXPECT_NEAR(math::Magnitude(moved), road.moveSpeed(), 0.05f * road.moveSpeed()) << "a second's travel";
    EXPECT_GT(road.moveSpeed(), 0.0f);
    const Vector3 forward = ThePlayer().transform().forward();
    EXPECT_LT(glm::dot(math::Normalized(moved), forward), -0.99f) << "the road runs against the player's heading";
}

// The level's one corner, as its content lays it out: the turn piece must leave the chain before
// the chain could lay it down in front again (a second corner would strand the riders on its
// dollies), and the player's ride must end on the centre of the turned road, facing down it.
TEST_F(GameScene, TheCornerPutsThePlayerOnTheTurnedRoadAndRetiresTheTurnPieceFirst) {
    Boot();
    TapToPlay();
    RoadMove& road = RunWorld::Get<RoadMove>(Level()->gameObject(), "Road");
    RoadPart& turn = RunWorld::Get<RoadPart>(Level()->gameObject(), "Road/Turn");
    bool cornered = false;
    bool laidAgain = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            cornered |= road.heading() == RoadPartType::Turn;
            laidAgain |= cornered && road.renewableRoad().front().Get() == &turn;
            return !turn.gameObject().activeSelf();
        },
        150.0f))
        << "the turn piece was never retired (cornered: " << cornered << ")";
    EXPECT_FALSE(laidAgain) << "the chain laid the turn piece in front again before retiring it";
    for (const Ref<RoadPart>& piece : road.renewableRoad()) EXPECT_NE(piece.Get(), &turn);

    const Transform& player = ThePlayer().transform();
    EXPECT_GT(glm::dot(player.forward(), -road.moveVector()), 0.98f) << "the player faces down the turned road";
    const RoadPart& front = *road.renewableRoad().front().Get();
    EXPECT_NEAR(front.Position().x, player.position().x, 1.0f) << "the player rides on the turned road's centre";
}

TEST_F(GameScene, AnIdlePlayerIsShotDownAndOfferedARestart) {
    Boot();
    TapToPlay();
    ASSERT_TRUE(RunUntil([&] { return Clickable(Ui().losingWindow()); }, 180.0f))
        << "the player still has " << ThePlayer().CurrentHitPoints() << " hit points after " << run.world.Now() << " s";
    EXPECT_FALSE(ThePlayer().IsAlive());
    EXPECT_FALSE(Ui().victoryWindow().IsShown());
    EXPECT_TRUE(Ui().losingWindow().RestartButton()->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace rb::test
