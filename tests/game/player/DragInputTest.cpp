/*
 * Plays scripted finger positions through a touch scene and checks what a DragInput reports: a
 * begin, a movement for each held frame, and an end. The fixture queues one scripted frame per
 * world frame and then takes the log, so an expectation covers just the frames played since the
 * last take. A finger held still in a border is expected to report a drift instead of zero
 * movement. The remaining tests cover buttons, switching input off, cancelled touches and the
 * shared instance.
 */
#include "game/player/DragInput.h"

#include <gtest/gtest.h>

#include "tests/game/core/FieldWiring.h"
#include "tests/game/player/TouchScene.h"

namespace rb {
namespace {

using test::Entries;

struct DragInputTest : ::testing::Test {
    test::TouchScene s;
    DragInput& drag = s.world.Create("Drag").AddComponent<DragInput>();
    test::EventLog log;

    void SetUp() override { log.Listen(drag); }

    // Plays the frames and returns what the reader said during them.
    Entries Play(std::initializer_list<ScriptedFrame> frames) {
        // A script may stop with the finger still down. The next call then goes on with the same
        // touch, which the button test relies on.
        for (const ScriptedFrame& f : frames) s.input.Push(f);
        s.world.RunFrames(static_cast<int>(frames.size()));
        return log.Take();
    }
    static ScriptedFrame At(float x, float y) { return ScriptedFrame::Down({x, y}); }
};

TEST_F(DragInputTest, ReportsEachPhaseOfAFingerOnFreeScreen) {
    const Entries said = Play({At(900, 500), At(912, 500), At(912, 500), At(900, 530), ScriptedFrame::Up()});
    EXPECT_EQ(said, (Entries{"began (0, 0)", "stay (12, 0)", "stay (0, 0)", "stay (-12, 30)", "ended"}));
    EXPECT_FALSE(drag.touchBegan());
    EXPECT_EQ(drag.touchDelta(), Vector2(-12, 30)) << "a resting report leaves the last movement alone";
}

TEST_F(DragInputTest, AFingerRestingInABorderDriftsOneStepTowardsThatEdge) {
    struct Case {
        Vector2 at;
        Vector2 drift;
    };
    // 15 % of 1920 is 288, of 1080 is 162: the border lines themselves count as inside.
    const Case cases[] = {
        {{96, 540}, {-1, 0}},    {{1824, 540}, {1, 0}},  {{960, 54}, {0, -1}},    {{960, 1026}, {0, 1}},
        {{96, 1026}, {-1, 1}},   {{960, 540}, {0, 0}},   {{288, 540}, {-1, 0}},   {{289, 540}, {0, 0}},
        {{1633, 919}, {1, 1}},   {{1631, 917}, {0, 0}},
    };
    // The far borders begin at 1920 - 288 = 1632 and 1080 - 162 = 918, so (1633, 919) drifts by
    // (1, 1) and (1631, 917) does not. The lift ending each script lets the next case begin a new
    // touch.
    for (const Case& c : cases) {
        EXPECT_EQ(drag.EdgeDrift(c.at), c.drift) << "at " << c.at.x << ", " << c.at.y;
        const Entries said = Play({At(c.at.x, c.at.y), At(c.at.x, c.at.y), At(c.at.x, c.at.y), ScriptedFrame::Up()});
        const std::string stay = test::EventLog::Text("stay", c.drift);
        EXPECT_EQ(said, (Entries{"began (0, 0)", stay, stay, "ended"})) << "held at " << c.at.x << ", " << c.at.y;
    }
}

TEST_F(DragInputTest, TheDriftFollowsItsTunedBorderAndStep) {
    test::SetValue(drag, "_percentScreenToAutoMove", 0.05f);
    test::SetValue(drag, "_autoMoveDelta", 3.0f);
    // 5 % of 1920 is 96 and of 1080 is 54, so x = 96 is still on the border line, 97 is past it,
    // and (1900, 10) lies in two borders at once.
    EXPECT_EQ(drag.EdgeDrift({96, 540}), Vector2(-3, 0));
    EXPECT_EQ(drag.EdgeDrift({97, 540}), Vector2(0, 0));
    EXPECT_EQ(drag.EdgeDrift({1900, 10}), Vector2(3, -3));
}

TEST_F(DragInputTest, ATouchThatBeginsOnAButtonIsReadOnlyOnceItSlidesOff) {
    s.Panel({300, 300}, {200, 200});
    Play({At(900, 500), ScriptedFrame::Up()});  // an earlier touch leaves its last position behind

    EXPECT_EQ(Play({At(300, 300), At(320, 300), At(340, 300)}), Entries{}) << "nothing while on the button";
    // Off the button: its first movement is measured from the earlier touch's last position.
    EXPECT_EQ(Play({At(500, 300), At(510, 300), ScriptedFrame::Up()}),
              (Entries{"stay (-400, -200)", "stay (10, 0)", "ended"}));
}

TEST_F(DragInputTest, ATouchThatBeganOnFreeScreenIsFollowedOverButtons) {
    s.Panel({300, 300}, {200, 200});
    EXPECT_EQ(Play({At(600, 300), At(300, 300), At(310, 300), ScriptedFrame::Up()}),
              (Entries{"began (0, 0)", "stay (-300, 0)", "stay (10, 0)", "ended"}));
}

TEST_F(DragInputTest, TurningInputOffMidDragEndsTheTouchOnceAndIgnoresTouchesUntilTurnedOn) {
    Play({At(900, 500), At(920, 500)});
    drag.TurnOffInput();
    // The end is logged by the call itself: no frame has run since.
    EXPECT_EQ(log.Take(), Entries{"ended"});
    EXPECT_TRUE(drag.isOff());
    EXPECT_EQ(Play({At(950, 500), ScriptedFrame::Up(), At(900, 500), At(910, 500), ScriptedFrame::Up()}), Entries{});

    drag.TurnOnInput();
    EXPECT_EQ(Play({At(900, 500), At(930, 500), ScriptedFrame::Up()}),
              (Entries{"began (0, 0)", "stay (30, 0)", "ended"}));
}

TEST_F(DragInputTest, ACancelledTouchEndsLikeALiftedOne) {
    ScriptedFrame cancel = At(920, 500);
    cancel.cancel = true;
    // The cancelled frame's own move, from 900 to 920, is not reported.
    EXPECT_EQ(Play({At(900, 500), cancel}), (Entries{"began (0, 0)", "ended"}));
    EXPECT_FALSE(drag.touchBegan());
    s.world.RunFrames(2);
    EXPECT_EQ(log.Take(), Entries{}) << "the finger is gone: nothing more";
}

TEST_F(DragInputTest, InstanceIsTheReaderMadeLastUntilItIsDestroyed) {
    EXPECT_EQ(DragInput::Instance(), &drag);
    DragInput& second = s.world.Create("Second").AddComponent<DragInput>();
    EXPECT_EQ(DragInput::Instance(), &second);
    s.world.scene.DestroyImmediate(second.gameObject());
    // The first reader is still alive, but the instance does not fall back to it.
    EXPECT_EQ(DragInput::Instance(), nullptr);
}

}  // namespace
}  // namespace rb
