// A helicopter's motion on the real engine: the run's helicopter (a road car with a bobbing body, a
// tilted rotor, a rotor wash with spray below it, ground dust and one point of interest), driven
// frame by frame. Frames of 1/64 s split its half-second bob exactly, 32 frames to a swing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "game/enemies/HelicopterAdditionalAnimations.h"
#include "game/road/RoadCar.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/game/core/FieldWiring.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/RunWorld.h"

namespace rb {
namespace {

constexpr float kFrame = 1.0f / 64.0f;
constexpr int kSwingFrames = 32;               // the run's 0.5 s bob
constexpr int kBobFrames = kSwingFrames + 1;   // and the still frame after it
constexpr int kLookAtFrames = 29;              // 0.9 of the bob, 28.8 frames, counting its first
constexpr float kFacing = 0.05f;               // degrees: facing the point, not merely near it

// The frame (counted from 1, the helicopter's first) at which bob `bob` (from 0) makes its first step.
constexpr int BobStart(int bob) { return 1 + bob * kBobFrames; }

class HelicopterTest : public ::testing::Test {
protected:
    using RunWorld = test::RunWorld;

    HelicopterTest() { Random::Seed(11); }

    void Frame() {
        run.world.Frame(kFrame);
        ++frame;
    }
    void RunToFrame(int n) {
        while (frame < n) Frame();
    }
    // The body's height above its resting height.
    float Offset() const { return body.localPosition().y - rest.y; }
    // How far the body is turned from facing `point` as seen from `from`, in degrees.
    float DegreesFrom(const Vector3& point, const Vector3& from) const {
        return math::Angle(body.rotation(), math::LookRotation(point - from));
    }
    std::vector<ParticleSystem*> Effects() {
        return {&RunWorld::Get<ParticleSystem>(helicopter, "Body/Rotor/Wash"),
                &RunWorld::Get<ParticleSystem>(helicopter, "Body/Rotor/Wash/Spray"),
                &RunWorld::Get<ParticleSystem>(helicopter, "Dust")};
    }

    test::RunWorld run;
    GameObject& helicopter = run.Place("run_helicopter");
    RoadCar& car = *helicopter.GetComponent<RoadCar>();
    HelicopterAdditionalAnimations& motion = *helicopter.GetComponent<HelicopterAdditionalAnimations>();
    Transform& body = RunWorld::Child(helicopter, "Body").transform();
    Transform& rotor = RunWorld::Child(helicopter, "Body/Rotor").transform();
    Transform& pointOfInterest = RunWorld::Child(helicopter, "Point of interest").transform();
    const Vector3 rest = body.localPosition();
    int frame = 0;
};

TEST_F(HelicopterTest, TheBodySwingsFromOneBelowToOneAboveItsRestingHeightEachSwingOverTheTimer) {
    struct Case {
        int frame;
        float offset;
        const char* what;
    };
    const Case cases[] = {
        {1, -1.0f / 32, "the first bob starts down"},
        {16, -0.5f, "halfway down"},
        {31, -31.0f / 32, "a frame short of the bottom"},
        {32, -1.0f, "the bottom, 0.5 s after the start"},
        {33, -1.0f, "the still frame at the bottom"},
        {34, -1.0f + 2.0f / 32, "the second bob sets off up from the bottom"},
        {49, 0.0f, "passing the resting height"},
        {64, 1.0f - 2.0f / 32, "a frame short of the top"},
        {65, 1.0f, "the top, 0.5 s after the second bob began"},
        {66, 1.0f, "the still frame at the top"},
        {67, 1.0f - 2.0f / 32, "the third bob sets off down from the top"},
        {98, -1.0f, "the bottom again"},
        {99, -1.0f, "still at the bottom"},
        {100, -1.0f + 2.0f / 32, "and up again"},
    };
    std::vector<float> offsets(1, 0.0f);  // by frame, from 1
    while (frame < 100) {
        Frame();
        offsets.push_back(Offset());
        ASSERT_LE(std::abs(offsets.back()), 1.0f + 1e-5f) << "frame " << frame;
        ASSERT_EQ(body.localPosition().x, rest.x) << "frame " << frame;
        ASSERT_EQ(body.localPosition().z, rest.z) << "frame " << frame;
    }
    for (const Case& c : cases) EXPECT_NEAR(offsets[static_cast<size_t>(c.frame)], c.offset, 1e-5f) << c.what << ", frame " << c.frame;
}

TEST_F(HelicopterTest, EveryBobDrawsItsOwnHeightWithinTheAmplitudeOnAlternateSides) {
    test::SetValue(motion, "_wiggleAmplitudeY", Vector2(0.5f, 2.0f));
    std::vector<float> heights;
    for (int bob = 0; bob < 8; ++bob) {
        const int top = BobStart(bob) + kSwingFrames - 1;
        RunToFrame(top - 1);
        const float before = Offset();
        Frame();
        const float extreme = Offset();
        Frame();  // the still frame
        EXPECT_EQ(Offset(), extreme) << "bob " << bob;
        EXPECT_EQ(extreme < 0.0f, bob % 2 == 0) << "bob " << bob << " went the wrong way: " << extreme;
        EXPECT_GE(std::abs(extreme), 0.5f - 1e-5f) << "bob " << bob;
        EXPECT_LE(std::abs(extreme), 2.0f + 1e-5f) << "bob " << bob;
        EXPECT_LT(std::abs(before), std::abs(extreme)) << "bob " << bob << " reached its height early";
        heights.push_back(std::abs(extreme));
    }
    std::sort(heights.begin(), heights.end());
    EXPECT_GT(heights.back() - heights.front(), 0.1f) << "the heights were not drawn afresh";
}

// The rotor is tilted on the body, and the body turns under it: the spin is about the rotor's own
// up axis, so it shows in the rotor's local rotation alone, and the rotor stays where it sits.
TEST_F(HelicopterTest, TheRotorTurnsAboutItsOwnUpAxisByItsSpeedEveryFrame) {
    const Quaternion start = rotor.localRotation();
    const Vector3 seat = rotor.localPosition();
    const Vector3 axis = rotor.localRotation() * math::kUp;
    for (int n = 1; n <= 40; ++n) {
        Frame();
        const float degrees = 720.0f * kFrame * static_cast<float>(n);
        const Quaternion expected = start * math::AngleAxis(degrees, math::kUp);
        ASSERT_LT(math::Angle(rotor.localRotation(), expected), 0.01f) << "frame " << n;
        ASSERT_LT(glm::length(rotor.localPosition() - seat), 1e-5f) << "frame " << n;
        ASSERT_LT(glm::length(rotor.localRotation() * math::kUp - axis), 1e-5f) << "frame " << n;
    }
    EXPECT_GT(math::Angle(body.rotation(), Quaternion(1, 0, 0, 0)), 10.0f) << "the body should have turned meanwhile";
}

// One point of interest, moved before each bob: every bob turns the body toward where it is then,
// taking 0.9 of the bob, and holds that heading until the next bob.
TEST_F(HelicopterTest, EachBobTurnsTheBodyTowardTheSinglePointOfInterest) {
    const Vector3 points[] = {{200, 3, 0}, {0, 3, -200}, {-200, 3, 0}, {-200, 3, 0}};
    for (int bob = 0; bob < 4; ++bob) {
        SCOPED_TRACE("bob " + std::to_string(bob));
        const Vector3 point = points[bob];
        pointOfInterest.SetPosition(point);
        RunToFrame(BobStart(bob));
        const Vector3 from = body.position();  // where the turn is seen from
        if (bob < 3) {
            RunToFrame(BobStart(bob) + 10);
            EXPECT_GT(DegreesFrom(point, from), 5.0f) << "a turn takes time";
        }
        RunToFrame(BobStart(bob) + kLookAtFrames - 1);
        EXPECT_LT(DegreesFrom(point, from), kFacing);
        RunToFrame(BobStart(bob + 1) - 1);  // through the end of the swing and the still frame
        EXPECT_LT(DegreesFrom(point, from), kFacing);
    }
}

// Killed in the middle of its second bob, with its turn under way: the body stays where it is,
// the rotor stands still at once, the effects stop emitting (what is in the air fades, the
// spray below the wash included), and the turn goes on to its end.
TEST_F(HelicopterTest, DeathFreezesTheBodyMidBobAndStopsTheRotorAndEffectsAtOnce) {
    RunToFrame(BobStart(1) - 1);
    const Vector3 point(0.0f, 3.0f, -200.0f);
    pointOfInterest.SetPosition(point);
    Frame();
    const Vector3 from = body.position();
    RunToFrame(BobStart(1) + 10);
    ASSERT_GT(DegreesFrom(point, from), 5.0f);
    const Vector3 frozen = body.localPosition();
    const Quaternion rotorFrozen = rotor.localRotation();
    ASSERT_NEAR(Offset(), -1.0f + 2.0f * 11 / 32, 1e-5f);
    const int listeners = car.OnDeath.HandlerCount();

    car.TakeDamage(RoadCar::kDeadlyDamage, BulletType::Explosive);
    EXPECT_FALSE(car.IsAlive());
    EXPECT_FALSE(motion.IsBobbing());
    EXPECT_FALSE(motion.IsRotorSpinning());
    EXPECT_EQ(car.OnDeath.HandlerCount(), listeners - 1);
    for (ParticleSystem* effect : Effects()) {
        EXPECT_FALSE(effect->isEmitting()) << effect->gameObject().name();
        EXPECT_GT(effect->particleCount(), 0) << effect->gameObject().name() << " was cleared, not left to fade";
    }

    while (frame < BobStart(2) + 5) {
        Frame();
        ASSERT_EQ(body.localPosition(), frozen) << "frame " << frame;
        ASSERT_EQ(rotor.localRotation(), rotorFrozen) << "frame " << frame;
    }
    EXPECT_LT(DegreesFrom(point, from), kFacing) << "the turn under way should have finished";
    run.world.RunFor(1.0f);
    for (ParticleSystem* effect : Effects()) EXPECT_EQ(effect->particleCount(), 0) << effect->gameObject().name();
    EXPECT_EQ(body.localPosition(), frozen);
}

TEST_F(HelicopterTest, ASteadyFrameOfAHoveringHelicopterAllocatesNothing) {
    RunToFrame(2 * kBobFrames);  // two bobs: both sequences and a turn have run
    std::vector<std::string> allocating;
    for (int i = 0; i < 4 * kBobFrames; ++i) {
        const uint64_t n = test::AllocationsDuring([&] { Frame(); });
        if (n > 0) allocating.push_back("frame " + std::to_string(frame) + ": " + std::to_string(n));
    }
    EXPECT_TRUE(allocating.empty()) << testing::PrintToString(allocating);
    EXPECT_TRUE(motion.IsBobbing());
}

// The run's helicopter with one thing changed, in a content folder of the test's own.
class HelicopterContentTest : public contenttest::ContentTest {
protected:
    using Json = nlohmann::json;

    static Json RunTemplate() {
        std::ifstream in(test::RunContentFolder() / "templates" / "run_helicopter.json");
        return Json::parse(in);
    }
    static std::string RunAsset(const std::string& name) {
        std::stringstream text;
        text << std::ifstream(test::RunContentFolder() / "assets" / (name + ".json")).rdbuf();
        return text.str();
    }
};

TEST_F(HelicopterContentTest, BadMotionSettingsAreLoadErrorsAtTheirFields) {
    files.Write("assets/run_Car.json", RunAsset("run_Car"));
    const Json original = RunTemplate();
    size_t index = 0;
    while (original["components"][index]["type"] != "HelicopterAdditionalAnimations") ++index;
    const std::string at = "/components/" + std::to_string(index) + "/";
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        std::string path;
    };
    const Case cases[] = {
        {"empty_targets", [](Json& c) { c["_lookAtTargets"] = Json::array(); }, at + "_lookAtTargets"},
        {"no_targets", [](Json& c) { c.erase("_lookAtTargets"); }, at + "_lookAtTargets"},
        {"missing_target", [](Json& c) { c["_lookAtTargets"].push_back(nullptr); }, at + "_lookAtTargets/1"},
        {"reversed_amplitude", [](Json& c) { c["_wiggleAmplitudeY"] = Json::array({2, 1}); }, at + "_wiggleAmplitudeY"},
        {"car_as_body", [](Json& c) { c["_helicopterBase"]["path"] = "Helicopter"; }, at + "_helicopterBase"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json changed = original;
        c.change(changed["components"][index]);
        files.Write(std::string("templates/") + c.name + ".json", changed.dump(2));
        ContentErrors errors;
        library.LoadTemplate(c.name, errors);
        ASSERT_EQ(errors.count(), 1u) << errors.ToString();
        const ContentError& error = errors.all().front();
        EXPECT_EQ(error.path, c.path) << error.ToString();
        EXPECT_NE(error.file.find(std::string(c.name) + ".json"), std::string::npos) << error.file;
        EXPECT_FALSE(error.message.empty());
    }
}

}  // namespace
}  // namespace rb
