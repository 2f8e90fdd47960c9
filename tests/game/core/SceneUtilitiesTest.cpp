// The small components level content places on scene objects: the player's trigger zone, the
// rescaler it drives, the pulsing hint, the billboard and the layer reactor base, on the real
// engine (scene, loop, physics, tweens, camera rigs) driven frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/ContentNames.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/AnimationEvents.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/LookAtCamera.h"
#include "game/core/PlayerLayerReactor.h"
#include "game/core/PlayerTriggerZone.h"
#include "game/core/Rescaler.h"
#include "game/core/ScaleAnimator.h"
#include "game/player/Player.h"
#include "tests/game/core/FieldWiring.h"
#include "tests/support/RunWorld.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

using test::TestWorld;

// Advance turns seconds into frames with this, so the timed expectations hold only while a world
// frame lasts just as long. Advance rounds instead of truncating: 0.1 s is 6 frames even when the
// division lands slightly below 6.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kNear = 1e-3f;

// Whole frames for `seconds` of game time.
void Advance(TestWorld& world, float seconds) { world.RunFrames(static_cast<int>(std::lround(seconds / kFrame))); }

// --- a trigger volume and the colliders that visit it ------------------------------------------------

// A 2 m trigger box at the origin, and visitors (kinematic 0.5 m boxes) put inside it or far away.
// Each visitor has a place of its own inside, so visitors never touch one another.
class Visits {
public:
    // Keeps a reference to the world, which must outlive this object.
    explicit Visits(TestWorld& world) : _world(world) {}

    // Static, so that it can also prepare an object inside a template, before any world object
    // exists for it.
    static void MakeVolume(GameObject& zone) {
        zone.AddComponent<BoxCollider>().SetSize(Vector3(2.0f));
        zone.GetComponent<BoxCollider>()->SetTrigger(true);
    }

    // `player`: the collider's own object carries a Player.
    GameObject& Visitor(char name, bool player, int layer = 0) {
        // The one-letter name becomes the object's name, which NameOf later reads back for the
        // "enter A" records.
        GameObject& go = _world.Create(std::string(1, name));
        go.SetLayer(layer);
        // Placed outside before the collider is added, so that creating a visitor does not count
        // as an arrival.
        go.transform().SetPosition(Outside(name));
        go.AddComponent<BoxCollider>().SetSize(Vector3(0.5f));
        // Kinematic bodies are not moved by gravity or contacts, so a visitor stays where Move
        // puts it.
        go.AddComponent<Rigidbody>().SetKinematic(true);
        if (player) go.AddComponent<Player>();
        _visitors[name] = &go;
        return go;
    }

    // Puts the visitor inside or outside and lets the physics notice (a few steps).
    void Move(char name, bool inside) {
        // at() throws for a name that was not first created with Visitor. The 0.05 s run after the
        // move is three frames at 60 a second.
        _visitors.at(name)->transform().SetPosition(inside ? Inside(name) : Outside(name));
        _world.RunFor(0.05f);
    }

    // "A+" moves A in, "A-" moves it out; other words go to `other`.
    template <class Other>
    void Play(const std::string& script, Other other) {
        // Words are split at whitespace, so an empty script does nothing. The second character
        // decides what a two-letter word means: "A+" is a move, while "on" ends in neither sign
        // and goes to the handler.
        std::istringstream words(script);
        for (std::string word; words >> word;) {
            if (word.size() == 2 && (word[1] == '+' || word[1] == '-')) Move(word[0], word[1] == '+');
            else other(word);
        }
    }

private:
    // A, B and C stand at x = -0.6, 0 and 0.6. Their boxes reach 0.25 to either side, which leaves
    // 0.1 between neighbours, and the outermost edge at 0.85 is still within the volume's 1.0.
    Vector3 Inside(char name) const { return Vector3(-0.6f + 0.6f * static_cast<float>(Index(name)), 0.0f, 0.0f); }
    // A, B and C wait at x = -10, -13 and -16, clear of the volume and of one another.
    Vector3 Outside(char name) const { return Vector3(-10.0f - 3.0f * static_cast<float>(Index(name)), 0.0f, 0.0f); }
    // Works for capital letters from A on. There are three places, so D would get the same one as
    // A and touch it if both were used.
    static int Index(char name) { return (name - 'A') % 3; }

    TestWorld& _world;
    std::map<char, GameObject*> _visitors;
};

std::string NameOf(Player& player) { return player.gameObject().name(); }

// A player's trigger zone that writes down "enter A", "exit B" as it raises its events.
struct ZoneRig {
    // Declaration order is construction order here: visits and zoneObject need the world, and zone
    // needs zoneObject. The initialiser of zone makes the trigger volume first and adds the
    // component to the same object afterwards.
    TestWorld world;
    Visits visits{world};
    GameObject& zoneObject = world.Create("Zone");
    PlayerTriggerZone& zone = [this]() -> PlayerTriggerZone& {
        Visits::MakeVolume(zoneObject);
        return zoneObject.AddComponent<PlayerTriggerZone>();
    }();
    std::vector<std::string> heard;

    // The handlers capture this, so a rig has to stay at the address where it was built. They are
    // added before the visitors exist, and so no arrival can be missed.
    ZoneRig() {
        zone.OnEnter.Add(&zoneObject, [this](Player& p) { heard.push_back("enter " + NameOf(p)); });
        zone.OnExit.Add(&zoneObject, [this](Player& p) { heard.push_back("exit " + NameOf(p)); });
        visits.Visitor('A', true);
        visits.Visitor('B', true);   // another player collider
        visits.Visitor('C', false);  // a crate: a collider without a Player
    }

    // FAIL returns from the lambda only; the rest of the script still plays, but the test is
    // marked as failed.
    void Play(const std::string& script) {
        visits.Play(script, [this](const std::string& word) {
            if (word == "off") zone.Disable();
            else if (word == "on") zone.Enable();
            else FAIL() << "unknown word " << word;
        });
    }
    std::string Heard() const {
        std::string s;
        for (const std::string& h : heard) s += (s.empty() ? "" : ", ") + h;
        return s;
    }
};

// Each case plays a script against a new rig and compares the joined event list and the final
// occupancy. The zone keeps one occupied flag and no record of who set it, which explains the
// cases where a different player frees it.
TEST(PlayerTriggerZone, HearsOnePlayerAtATimeAndNothingWhileDisabled) {
    struct Case {
        const char* name;
        const char* script;
        const char* heard;
        bool occupied;
    };
    // In "A+ B+ B-" the arrival of B is ignored because A is inside, yet the departure of B is
    // raised and clears the flag while A still stands there. In "A+ off A- B+" the disabled zone
    // misses A leaving and stays occupied until it is enabled again. Enabling clears the flag
    // without raising an exit, so in "A+ on B+" B is heard although A has not moved.
    const Case cases[] = {
        {"a player comes in and goes out", "A+ A-", "enter A, exit A", false},
        {"a second player collider is not heard coming in", "A+ B+", "enter A", true},
        {"the second one leaving frees the zone", "A+ B+ B-", "enter A, exit B", false},
        {"once freed, the zone hears the next arrival", "A+ B+ B- B+", "enter A, exit B, enter B", true},
        {"a collider without a Player is never heard", "C+ C-", "", false},
        {"a collider without a Player does not occupy the zone", "C+ A+", "enter A", true},
        {"a disabled zone hears neither coming nor going", "off A+ A-", "", false},
        {"disabling keeps the occupant of before", "A+ off A- B+", "enter A", true},
        {"enabling forgets a stale occupant", "A+ off A- on", "enter A", false},
        {"after enabling, the next player is heard", "A+ off A- on B+", "enter A, enter B", true},
        {"enabling a zone the occupant is still in frees it", "A+ on B+", "enter A, enter B", true},
    };
    for (const Case& c : cases) {
        // A new world for each case, so neither occupancy nor records carry over.
        ZoneRig rig;
        rig.Play(c.script);
        EXPECT_EQ(rig.Heard(), c.heard) << c.name << " (" << c.script << ")";
        EXPECT_EQ(rig.zone.isOccupied(), c.occupied) << c.name << " (" << c.script << ")";
    }
}

// --- Rescaler ------------------------------------------------------------------------------------------

// A sign that grows while the player stands in its zone: start scale 2, factor 1.5.
struct RescalerRig {
    static constexpr float kStart = 2.0f;
    // The start scale 2 times the factor 1.5 set below.
    static constexpr float kGrown = 3.0f;

    TestWorld world;
    Visits visits{world};
    Rescaler* rescaler = nullptr;
    Transform* sign = nullptr;

    RescalerRig() {
        // Built as a template and wired before it is copied, so the component on the copy wakes up
        // with its fields already set. References to the template's zone and sign become
        // references to the copy's own children.
        GameObject& root = world.scene.CreateTemplate("Rescale");
        GameObject& zone = world.scene.CreateGameObject("Zone", &root.transform());
        Visits::MakeVolume(zone);
        PlayerTriggerZone& trigger = zone.AddComponent<PlayerTriggerZone>();
        GameObject& signObject = world.scene.CreateGameObject("Sign", &root.transform());
        signObject.transform().SetLocalScale(Vector3(kStart));
        Rescaler& made = root.AddComponent<Rescaler>();
        test::SetRef(made, "_trigger", trigger);
        test::SetRef(made, "_objToRescale", signObject.transform());
        test::SetValue(made, "_scaleAmount", 1.5f);
        GameObject& copy = world.scene.Instantiate(root);
        // From here on the rig works with the copy; the template only served to make it.
        rescaler = copy.GetComponent<Rescaler>();
        sign = copy.transform().Find("Sign");
        visits.Visitor('A', true);
    }

    // "A+"/"A-" move the player; "zero", "original", "deaf" (DoRescale off), "off"/"on" (the
    // component disabled / enabled); each word is followed by the 0.25 s the scale takes.
    void Play(const std::string& script) {
        // Words run back to back, with just the 0.05 s of a visitor's move between them. In "A+
        // A-" the shrinking therefore starts while the growth is still under way.
        visits.Play(script, [this](const std::string& word) {
            if (word == "zero") rescaler->ScaleZero();
            else if (word == "original") rescaler->ScaleOriginal();
            else if (word == "deaf") rescaler->SetDoRescale(false);
            else if (word == "off") rescaler->SetEnabled(false);
            else if (word == "on") rescaler->SetEnabled(true);
            else FAIL() << "unknown word " << word;
        });
        // One wait after the whole script: 0.3 s is 18 frames, a little more than the 0.25 s tween
        // that the last word may have started.
        Advance(world, 0.3f);
    }
    float Scale() const { return sign->localScale().x; }
};

TEST(Rescaler, GrowsWithTheZoneAndObeysItsOperations) {
    constexpr float kStart = RescalerRig::kStart, kGrown = RescalerRig::kGrown;
    struct Case {
        const char* name;
        const char* script;
        float scale;
    };
    // DoRescale decides whether the zone's events are acted on, not whether a running tween goes
    // on: in "A+ deaf A-" the growth finishes at 3 and the departure is ignored. Direct calls to
    // ScaleZero and ScaleOriginal work regardless of it. Switching the component off does not stop
    // it listening, and switching it on sets DoRescale again.
    const Case cases[] = {
        {"the player in the zone grows it", "A+", kGrown},
        {"the player leaving shrinks it back", "A+ A-", kStart},
        {"with DoRescale off the zone is ignored", "deaf A+", kStart},
        {"with DoRescale off leaving is ignored too", "A+ deaf A-", kGrown},
        {"with DoRescale off ScaleZero still shrinks it to nothing", "deaf zero", 0.0f},
        {"with DoRescale off ScaleOriginal still brings it back", "deaf zero original", kStart},
        {"ScaleZero while the player is inside", "A+ zero", 0.0f},
        {"ScaleOriginal returns to the size it had when enabled", "A+ original", kStart},
        {"the zone is still heard while the component is switched off", "off A+", kGrown},
        {"enabling again turns DoRescale back on", "deaf off on A+", kGrown},
    };
    for (const Case& c : cases) {
        RescalerRig rig;
        rig.Play(c.script);
        const Vector3 scale = rig.sign->localScale();
        EXPECT_NEAR(scale.x, c.scale, kNear) << c.name << " (" << c.script << ")";
        EXPECT_NEAR(scale.y, c.scale, kNear) << c.name << ": the scale is uniform";
        EXPECT_NEAR(scale.z, c.scale, kNear) << c.name << ": the scale is uniform";
    }
}

TEST(Rescaler, TakesAQuarterOfASecondAndTheLastCallWins) {
    RescalerRig rig;
    EXPECT_TRUE(rig.rescaler->DoRescale());
    // Move itself runs 0.05 s of the world, so the tween is at an early point of its 0.25 s when
    // the scale is read.
    rig.visits.Move('A', true);  // 0.05 s of it spent noticing the entry
    const float early = rig.Scale();
    EXPECT_GT(early, RescalerRig::kStart);
    EXPECT_LT(early, RescalerRig::kGrown) << "a tween, not a jump";
    // Brings the time since the move to 0.15 s, so the growth is still unfinished when ScaleZero
    // takes over.
    Advance(rig.world, 0.1f);
    rig.rescaler->ScaleZero();  // while the growth is still running
    Advance(rig.world, 0.25f);
    EXPECT_NEAR(rig.Scale(), 0.0f, kNear);
    // Runs well past the time the growth would have ended; a tween that had been left alive would
    // have pulled the scale off zero by now.
    Advance(rig.world, 0.5f);
    EXPECT_NEAR(rig.Scale(), 0.0f, kNear) << "the growth it interrupted does not come back";
}

TEST(Rescaler, EnabledAgainItReadsItsStartScaleAnewAndListensOnce) {
    RescalerRig rig;
    rig.rescaler->SetEnabled(false);
    // Changed while the component is off, so the new start scale can only come from reading it
    // again on enabling. The player's arrival then grows the sign to 4 * 1.5 = 6.
    rig.sign->SetLocalScale(Vector3(4.0f));
    rig.rescaler->SetEnabled(true);
    EXPECT_FLOAT_EQ(rig.rescaler->startScale(), 4.0f);
    // Looks the zone up below the copy, since that is the one the rescaler listens to. A count of
    // 1 shows that switching off and on did not add a second handler.
    const PlayerTriggerZone& zone = *rig.rescaler->transform().Find("Zone")->gameObject().GetComponent<PlayerTriggerZone>();
    EXPECT_EQ(zone.OnEnter.HandlerCount(), 1);
    EXPECT_EQ(zone.OnExit.HandlerCount(), 1);
    rig.Play("A+");
    EXPECT_NEAR(rig.Scale(), 6.0f, kNear);
}

// --- ScaleAnimator -------------------------------------------------------------------------------------

// A hint with a marker of scale 2 and an arrow resting at world height 3 (1 above the root at 2).
struct HintRig {
    static constexpr float kMarker = 2.0f;
    static constexpr float kArrowY = 3.0f;

    TestWorld world;
    ScaleAnimator* hint = nullptr;
    Transform* marker = nullptr;
    Transform* arrow = nullptr;

    // The root stands away from the origin so that local and world heights differ: the arrow is at
    // 1 locally and at 3 in the world. A mix-up of the two would show in ArrowY.
    HintRig() {
        GameObject& root = world.scene.CreateTemplate("Hint");
        root.transform().SetPosition(Vector3(5.0f, 2.0f, 1.0f));
        GameObject& markerObject = world.scene.CreateGameObject("Marker", &root.transform());
        markerObject.transform().SetLocalScale(Vector3(kMarker));
        GameObject& arrowObject = world.scene.CreateGameObject("Arrow", &root.transform());
        arrowObject.transform().SetLocalPosition(Vector3(0.0f, 1.0f, 0.0f));
        ScaleAnimator& made = root.AddComponent<ScaleAnimator>();
        // The fields are set on the template, before Instantiate, so the copy has its marker and
        // arrow from the moment it wakes.
        test::SetRef(made, "_objectToAnimate", markerObject.transform());
        test::SetRef(made, "_arrow", arrowObject.transform());
        GameObject& copy = world.scene.Instantiate(root);
        hint = copy.GetComponent<ScaleAnimator>();
        marker = copy.transform().Find("Marker");
        arrow = copy.transform().Find("Arrow");
    }
    float Marker() const { return marker->localScale().x; }
    float Arrow() const { return arrow->localScale().x; }
    float ArrowY() const { return arrow->position().y; }
};

TEST(ScaleAnimator, TheArrowWaitsHiddenUntilTheHintStarts) {
    HintRig rig;
    // Checked before a single frame has run: the arrow must be hidden as soon as the hint exists,
    // or it would flash up for a frame.
    EXPECT_EQ(rig.arrow->localScale(), Vector3(0.0f));
    Advance(rig.world, 1.0f);
    EXPECT_EQ(rig.arrow->localScale(), Vector3(0.0f));
    EXPECT_FLOAT_EQ(rig.Marker(), HintRig::kMarker) << "nothing pulses before the start";
}

TEST(ScaleAnimator, StartedItPulsesLinearlyAndTheArrowPopsUpAndBobs) {
    HintRig rig;
    rig.hint->StartAnimateScale();
    struct Sample {
        float at;      // seconds since the start
        float marker;  // 0.4 s from 2 to 1.9, linear, back and forth
        float arrowY;  // 1 s from 3 to 4.2, back and forth (NaN: not checked)
    };
    // NaN marks samples without an arrow check. It compares unequal even to itself, hence isnan
    // below and not an equality test.
    const float kAny = std::nanf("");
    // One leg of the pulse takes 0.4 s and changes the scale by 0.1. At 0.1 s a quarter is done, 2
    // - 0.025 = 1.975; at 2.0 s five legs are complete and it is at 1.9; at 3.0 s it is halfway
    // through the eighth leg, at 1.95. The arrow is checked at whole seconds, where it is at an
    // end of its path, so the easing in between does not matter.
    const Sample samples[] = {
        {0.1f, 1.975f, kAny}, {0.2f, 1.95f, kAny},  {0.4f, 1.9f, kAny}, {0.6f, 1.95f, kAny},
        {0.8f, 2.0f, kAny},   {1.0f, 1.95f, 4.2f},  {2.0f, 1.9f, 3.0f}, {3.0f, 1.95f, 4.2f},
    };
    float at = 0.0f;
    for (const Sample& s : samples) {
        // Sample times count from the start and Advance wants a difference, so the table has to
        // stay in ascending order.
        Advance(rig.world, s.at - at);
        at = s.at;
        EXPECT_NEAR(rig.Marker(), s.marker, kNear) << "at " << s.at << " s";
        EXPECT_NEAR(rig.Arrow(), 1.0f, kNear) << "at " << s.at << " s: the arrow is up after 0.1 s";
        if (!std::isnan(s.arrowY)) {
            EXPECT_NEAR(rig.ArrowY(), s.arrowY, kNear) << "at " << s.at << " s";
        }
    }
    EXPECT_NEAR(rig.arrow->position().x, 5.0f, kNear) << "the bob is vertical only";
}

TEST(ScaleAnimator, StoppedTheArrowHidesWhereItIsAndTheMarkerReturnsToSize) {
    HintRig rig;
    rig.hint->StartAnimateScale();
    // Half a second is in the middle of the first upward leg, so the arrow is stopped away from
    // both its rest height and its top.
    Advance(rig.world, 0.5f);
    rig.hint->StopAnimateScale();
    const float stoppedAt = rig.ArrowY();
    EXPECT_GT(stoppedAt, HintRig::kArrowY + 0.1f);
    // Half of the 0.3 s the arrow needs to shrink. The next 0.15 s completes it, and by then the
    // marker's shorter 0.25 s return is over too.
    Advance(rig.world, 0.15f);
    EXPECT_GT(rig.Arrow(), 0.0f) << "the arrow shrinks over 0.3 s";
    EXPECT_LT(rig.Arrow(), 1.0f);
    Advance(rig.world, 0.15f);
    EXPECT_NEAR(rig.Arrow(), 0.0f, kNear);
    EXPECT_NEAR(rig.Marker(), HintRig::kMarker, kNear) << "back to size within 0.25 s";
    // Two seconds would have moved a bob or pulse that was still running; the stopped height and
    // the full marker size must both hold.
    Advance(rig.world, 2.0f);
    EXPECT_NEAR(rig.ArrowY(), stoppedAt, kNear) << "the bob is over";
    EXPECT_NEAR(rig.Marker(), HintRig::kMarker, kNear) << "the pulse is over";
}

TEST(ScaleAnimator, StartingAgainReplacesTheRunningAnimation) {
    struct Case {
        const char* name;
        float stopAfter;     // seconds after the first start; below 0: no stop
        float restartAfter;  // seconds after that
    };
    // The three cases restart from different states: with everything running, during the 0.3 s
    // shrinking of the arrow, and after all of it has settled. A negative stopAfter skips the
    // stop.
    const Case cases[] = {
        {"started twice", -1.0f, 0.5f},
        {"restarted while the arrow is still shrinking", 0.5f, 0.1f},
        {"restarted long after a stop", 0.5f, 2.0f},
    };
    for (const Case& c : cases) {
        HintRig rig;
        rig.hint->StartAnimateScale();
        if (c.stopAfter >= 0.0f) {
            Advance(rig.world, c.stopAfter);
            rig.hint->StopAnimateScale();
        }
        Advance(rig.world, c.restartAfter);
        rig.hint->StartAnimateScale();
        // One second after the restart the bob is at its top. That is 3 + 1.2 = 4.2 only if it
        // began at the rest height and not wherever the arrow had got to.
        Advance(rig.world, 1.0f);
        EXPECT_NEAR(rig.Arrow(), 1.0f, kNear) << c.name << ": the arrow is up";
        EXPECT_NEAR(rig.ArrowY(), HintRig::kArrowY + 1.2f, kNear) << c.name << ": the bob starts from the rest";
        EXPECT_LT(rig.Marker(), HintRig::kMarker) << c.name << ": pulsing";
        // The bound is 0.95 * 2 = 1.9. After 0.5 s of pulsing the marker is at 1.925; a restart
        // that took this as its full size would read about 1.877 here and fall below the bound.
        EXPECT_GE(rig.Marker(), 0.95f * HintRig::kMarker - kNear) << c.name << ": one pulse, never deeper";
        rig.hint->StopAnimateScale();
        const float stoppedAt = rig.ArrowY();
        // A second set of tweens left over from the first start would survive the stop and show as
        // movement during this second.
        Advance(rig.world, 1.0f);
        EXPECT_NEAR(rig.ArrowY(), stoppedAt, kNear) << c.name << ": no bob is left running after the stop";
        EXPECT_NEAR(rig.Marker(), HintRig::kMarker, kNear) << c.name << ": no pulse is left running";
    }
}

TEST(ScaleAnimator, AHintWithoutArrowOrMarkerAnimatesWhatItHas) {
    TestWorld world;
    GameObject& root = world.scene.CreateTemplate("Bare");
    GameObject& markerObject = world.scene.CreateGameObject("Marker", &root.transform());
    // The first animator gets a marker and no arrow, the second gets neither, and both sit on the
    // same object. Starting and stopping must work for each of them.
    test::SetRef(root.AddComponent<ScaleAnimator>(), "_objectToAnimate", markerObject.transform());
    root.AddComponent<ScaleAnimator>();  // nothing at all
    GameObject& copy = world.scene.Instantiate(root);
    std::vector<ScaleAnimator*> hints;
    copy.GetComponentsInChildren(hints);
    ASSERT_EQ(hints.size(), 2u);
    for (ScaleAnimator* hint : hints) hint->StartAnimateScale();
    Advance(world, 0.4f);
    // The marker keeps the default scale of 1, so the end of the first 0.4 s leg is 0.95.
    EXPECT_NEAR(copy.transform().Find("Marker")->localScale().x, 0.95f, kNear);
    for (ScaleAnimator* hint : hints) hint->StopAnimateScale();
    // Longer than the 0.25 s in which the marker returns to its size.
    Advance(world, 0.3f);
    EXPECT_NEAR(copy.transform().Find("Marker")->localScale().x, 1.0f, kNear);
}

// --- LookAtCamera --------------------------------------------------------------------------------------

// Turns its object a little more every frame, in Update.
class TurnInUpdate final : public Component {
    // Adds a few degrees to the current rotation, so no two consecutive frames have the same one
    // and a billboard lagging by a frame is noticed.
    void Update() override { transform().SetRotation(transform().rotation() * math::Euler(3.0f, 7.0f, 1.0f)); }
};
// The same, in a LateUpdate later than every other.
class TurnLast final : public Component {
public:
    // Higher orders run later, and 1 << 20 is 1048576. A billboard that copied the camera in an
    // ordinary LateUpdate would do so before this turn and be one step behind.
    int ExecutionOrder() const override { return 1 << 20; }

private:
    void LateUpdate() override { transform().SetRotation(transform().rotation() * math::Euler(-2.0f, 5.0f, 4.0f)); }
};

// q and -q describe the same rotation, hence the absolute value. For unit quaternions the dot
// product is the cosine of half the angle between them, so the limit allows about half a degree,
// far less than the turns above make in a frame.
bool SameRotation(const Quaternion& a, const Quaternion& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

struct BillboardRig {
    TestWorld world;
    // Initialised through MakeCamera, which uses world; world must stay declared first.
    GameObject& cameraObject = MakeCamera();
    LookAtCamera* billboard = nullptr;

    GameObject& MakeCamera() {
        GameObject& go = world.Create("Main Camera");
        go.SetTag(std::string(Camera::kMainCameraTag));
        go.transform().SetPosition(Vector3(4.0f, 3.0f, -6.0f));
        go.AddComponent<Camera>();
        return go;
    }
    // A billboard under a turned parent, so its world rotation is not its local one.
    LookAtCamera& MakeBillboard() {
        GameObject& parent = world.Create("Post");
        parent.transform().SetPositionAndRotation(Vector3(0.0f, 1.0f, 10.0f), math::Euler(30.0f, -40.0f, 10.0f));
        GameObject& go = world.Create("Label", &parent.transform());
        billboard = &go.AddComponent<LookAtCamera>();
        return *billboard;
    }
    Quaternion Billboard() const { return billboard->transform().rotation(); }
    Quaternion CameraRotation() const { return cameraObject.transform().rotation(); }
};

TEST(LookAtCamera, TurnsAsTheCameraHasTurnedByTheEndOfEveryFrame) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // they get the rig as an argument.
        void (*moveCamera)(BillboardRig&);
    };
    const Case cases[] = {
        {"the camera turned in Update", [](BillboardRig& r) { r.cameraObject.AddComponent<TurnInUpdate>(); }},
        {"the camera turned in the last LateUpdate", [](BillboardRig& r) { r.cameraObject.AddComponent<TurnLast>(); }},
        {"the camera placed by a rig turned in Update",
         [](BillboardRig& r) {
             // Here the turning component sits on the rig and not on the camera. The camera gets
             // its rotation from the CameraRig during the frame, and the billboard has to follow
             // the result of that.
             GameObject& rig = r.world.Create("Rig");
             rig.transform().SetPosition(Vector3(-3.0f, 2.0f, 0.0f));
             rig.AddComponent<CameraRig>();
             rig.AddComponent<TurnInUpdate>();
         }},
    };
    for (const Case& c : cases) {
        BillboardRig r;
        // Made before the component that turns the camera, so updating in order of creation would
        // not be enough to keep it in step.
        r.MakeBillboard();
        c.moveCamera(r);
        Quaternion before = r.Billboard();
        for (int frame = 1; frame <= 5; ++frame) {
            r.world.Frame();
            EXPECT_TRUE(SameRotation(r.Billboard(), r.CameraRotation())) << c.name << ", frame " << frame;
            // Without this, a camera that did not turn at all would pass the comparison above.
            EXPECT_FALSE(SameRotation(r.Billboard(), before)) << c.name << ", frame " << frame << ": it followed";
            before = r.Billboard();
        }
    }
}

TEST(LookAtCamera, ABillboardMadeBeforeTheCameraFollowsItOnceItExists) {
    TestWorld world;
    GameObject& label = world.Create("Label");
    label.AddComponent<LookAtCamera>();
    // Two frames without a camera: the billboard must leave its rotation alone and go on looking,
    // since a single failed search at the start would leave it without a camera for good.
    world.RunFrames(2);
    // Quaternion takes w first, so this is the identity, the rotation the label was created with.
    EXPECT_TRUE(SameRotation(label.transform().rotation(), Quaternion(1, 0, 0, 0)));
    GameObject& camera = world.Create("Main Camera");
    camera.SetTag(std::string(Camera::kMainCameraTag));
    camera.transform().SetRotation(math::Euler(0.0f, 90.0f, 0.0f));
    camera.AddComponent<Camera>();
    world.Frame();
    EXPECT_TRUE(SameRotation(label.transform().rotation(), camera.transform().rotation()));
}

TEST(LookAtCamera, ASwitchedOffBillboardStaysAsItIs) {
    BillboardRig r;
    r.cameraObject.AddComponent<TurnInUpdate>();
    LookAtCamera& billboard = r.MakeBillboard();
    // One frame while it is on, so the rotation that is held afterwards is one it took from the
    // camera and not its initial one.
    r.world.Frame();
    billboard.SetEnabled(false);
    const Quaternion held = r.Billboard();
    r.world.RunFrames(3);
    EXPECT_TRUE(SameRotation(r.Billboard(), held));
    billboard.SetEnabled(true);
    // One frame is enough to catch up with the turns made while it was off, because it takes over
    // the camera's rotation as a whole and not the change since the last frame.
    r.world.Frame();
    EXPECT_TRUE(SameRotation(r.Billboard(), r.CameraRotation()));
}

// --- PlayerLayerReactor --------------------------------------------------------------------------------

// A reactor as a level's own would be: it writes down its reactions.
class ReactionLog final : public PlayerLayerReactor {
public:
    std::string log;

private:
    // The space goes in front of every word but the first, so the log can be compared with the
    // table's strings directly.
    void EnterReaction() override { log += log.empty() ? "enter" : " enter"; }
    void ExitReaction() override { log += log.empty() ? "exit" : " exit"; }
};

TEST(PlayerLayerReactor, ReactsToItsLayersOnlyAndToOneArrivalAtATime) {
    struct Case {
        const char* name;
        const char* script;  // A and B on chosen layers (Enemy, Water), C on Default
        const char* log;
        bool occupied;
    };
    // Leaving is judged by layer alone, not by who came in: in "A+ B+ B- A-" the arrival of B is
    // ignored, yet both departures react, the second with the occupied flag already cleared.
    const Case cases[] = {
        {"a chosen layer comes in and goes out", "A+ A-", "enter exit", false},
        {"another chosen layer is heard too", "B+ B-", "enter exit", false},
        {"a layer not chosen is ignored", "C+ C-", "", false},
        {"a layer not chosen does not occupy it", "C+ A+", "enter", true},
        {"a second arrival while occupied is ignored", "A+ B+", "enter", true},
        {"the ignored one leaving still clears occupied", "A+ B+ B-", "enter exit", false},
        {"cleared, it hears the next arrival", "A+ B+ B- B+", "enter exit enter", true},
        {"every chosen leaving reacts, occupied or not", "A+ B+ B- A-", "enter exit exit", false},
    };
    for (const Case& c : cases) {
        TestWorld world;
        Visits visits(world);
        GameObject& zone = world.Create("Reactor");
        Visits::MakeVolume(zone);
        ReactionLog& reactor = zone.AddComponent<ReactionLog>();
        // The mask holds two layers. None of the visitors carries a Player, so the layer is all
        // that tells them apart here.
        test::SetValue(reactor, "_checkLayer", Layers::GetMask({"Enemy", "Water"}));
        visits.Visitor('A', false, Layers::NameToLayer("Enemy"));
        visits.Visitor('B', false, Layers::NameToLayer("Water"));
        visits.Visitor('C', false, Layers::NameToLayer("Default"));
        // These scripts consist of moves only, so any other word is a mistake in the table.
        visits.Play(c.script, [](const std::string& word) { FAIL() << "unknown word " << word; });
        EXPECT_EQ(reactor.log, c.log) << c.name << " (" << c.script << ")";
        EXPECT_EQ(reactor.isOccupied(), c.occupied) << c.name << " (" << c.script << ")";
    }
}

TEST(PlayerLayerReactor, AReactorListeningToNoLayerIsAContentError) {
    // Collects the names of the fields reported and drops the message text. The name is copied
    // into a string because the view may not outlive the call.
    struct Errors final : ContentCheck {
        std::vector<std::string> fields;
        void Error(std::string_view field, std::string) override { fields.emplace_back(field); }
    };
    TestWorld world;
    ReactionLog& reactor = world.Create("Reactor").AddComponent<ReactionLog>();
    Errors none;
    // The mask is still at its default here, which lets no layer through, so one error naming that
    // field is expected.
    reactor.CheckContent(none);
    EXPECT_EQ(none.fields, std::vector<std::string>{"_checkLayer"});
    test::SetValue(reactor, "_checkLayer", LayerMask::Of(Layers::NameToLayer("Enemy")));
    Errors some;
    reactor.CheckContent(some);
    EXPECT_TRUE(some.fields.empty());
}

// --- content -------------------------------------------------------------------------------------------

TEST(SceneUtilities, ArePlaceableByTheirNamesAndBindableFromClipEvents) {
    struct Case {
        const char* name;
        std::type_index type;
    };
    const Case cases[] = {
        {"LookAtCamera", typeid(LookAtCamera)},
        {"PlayerTriggerZone", typeid(PlayerTriggerZone)},
        {"Rescaler", typeid(Rescaler)},
        {"ScaleAnimator", typeid(ScaleAnimator)},
    };
    for (const Case& c : cases) {
        const auto* entry = ComponentRegistry::Instance().Find(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->type, c.type) << c.name;
    }
    // A class meant to be derived from must not be placeable by itself; levels register their own
    // reactors.
    EXPECT_EQ(ComponentRegistry::Instance().Find("PlayerLayerReactor"), nullptr) << "only a base";

    // Level content starts and stops them from its animations.
    TestWorld world;
    GameObject& root = world.scene.CreateTemplate("Hint");
    GameObject& markerObject = world.scene.CreateGameObject("Marker", &root.transform());
    test::SetRef(root.AddComponent<ScaleAnimator>(), "_objectToAnimate", markerObject.transform());
    GameObject& zoneTemplate = world.scene.CreateGameObject("Zone", &root.transform());
    zoneTemplate.AddComponent<PlayerTriggerZone>();
    GameObject& copy = world.scene.Instantiate(root);
    // Animation events call methods by name. The expected 1 matches the single ScaleAnimator on
    // the root, and the scale checked after 0.4 s shows that the call really started the pulse.
    EXPECT_EQ(AnimationEventMethods::Dispatch(copy, "StartAnimateScale", ""), 1);
    Advance(world, 0.4f);
    EXPECT_NEAR(copy.transform().Find("Marker")->localScale().x, 0.95f, kNear);
    EXPECT_EQ(AnimationEventMethods::Dispatch(copy, "StopAnimateScale", ""), 1);
    // The zone's events are sent to the child itself, because that is where the PlayerTriggerZone
    // sits.
    GameObject& zone = copy.transform().Find("Zone")->gameObject();
    EXPECT_EQ(AnimationEventMethods::Dispatch(zone, "Disable", ""), 1);
    EXPECT_TRUE(zone.GetComponent<PlayerTriggerZone>()->isDisabled());
    EXPECT_EQ(AnimationEventMethods::Dispatch(zone, "Enable", ""), 1);
    EXPECT_FALSE(zone.GetComponent<PlayerTriggerZone>()->isDisabled());
    // The template has no Rescaler to receive these, so only their registration is checked.
    for (const char* method : {"ScaleZero", "ScaleOriginal"}) EXPECT_TRUE(AnimationEventMethods::IsRegistered(method));
}

// The game's own templates for level designers: a billboarded marker and a pulsing hint.
TEST(SceneUtilities, TheGamesMarkerFacesTheCameraAndItsHintPulses) {
    test::RunWorld run;
    // Points the library at the game's own content folder, so the templates placed below are the
    // ones that level designers use.
    run.library.SetFolder(DefaultContentFolder());
    GameObject& camera = run.world.Create("Main Camera");
    camera.SetTag(std::string(Camera::kMainCameraTag));
    camera.transform().SetRotation(math::Euler(15.0f, -30.0f, 0.0f));
    camera.AddComponent<Camera>();

    GameObject& marker = run.Place("game_billboard_marker");
    ASSERT_NE(marker.GetComponent<LookAtCamera>(), nullptr);
    std::vector<MeshRenderer*> shapes;
    marker.GetComponentsInChildren(shapes);
    EXPECT_GE(shapes.size(), 2u) << "something to see";
    // The billboard takes the camera's rotation while a frame runs, so placing the marker alone
    // does not turn it.
    run.world.Frame();
    EXPECT_TRUE(SameRotation(marker.transform().rotation(), camera.transform().rotation()));

    GameObject& hint = run.Place("game_pulsing_hint");
    ScaleAnimator* animator = hint.GetComponent<ScaleAnimator>();
    ASSERT_NE(animator, nullptr);
    Transform* arrow = hint.transform().Find("Arrow");
    Transform* pulse = hint.transform().Find("Marker");
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(arrow->localScale(), Vector3(0.0f)) << "hidden until started";
    // Size and rest height are read from the placed template, so the test holds when the content
    // changes them. The 1.2 rise and the arrow's full scale of 1 are the same as in the tests
    // built in code.
    const float size = pulse->localScale().x;
    const float restY = arrow->position().y;
    animator->StartAnimateScale();
    Advance(run.world, 1.0f);
    EXPECT_NEAR(arrow->localScale().x, 1.0f, kNear);
    EXPECT_NEAR(arrow->position().y, restY + 1.2f, kNear);
    EXPECT_LT(pulse->localScale().x, size);
    animator->StopAnimateScale();
    // Covers both the 0.3 s shrinking of the arrow and the 0.25 s return of the marker.
    Advance(run.world, 0.5f);
    EXPECT_NEAR(arrow->localScale().x, 0.0f, kNear);
    EXPECT_NEAR(pulse->localScale().x, size, kNear);
}

}  // namespace
}  // namespace rb
