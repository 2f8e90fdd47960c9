// A road car: claiming its parts, taking hits through them, dying once with the right kind, and
// the explosion that ends it (parts blown away and darkened, everyone aboard killed, the wreck
// left in its level and removed 5 s later); content that cannot make a car is refused at load.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/BulletData.h"
#include "game/combat/BulletPool.h"
#include "game/player/Player.h"
#include "game/road/states/AttackPlayerState.h"
#include "game/road/states/CarDieState.h"
#include "game/road/states/FollowWaveState.h"
#include "tests/game/combat/CombatFixture.h"
#include "tests/game/core/ContentFaults.h"
#include "tests/game/road/RoadCarFixture.h"

namespace rb {
namespace {

using RoadCarTest = test::RoadCarTest;

// Drives cars through a world stepped by hand and checks what each hit or frame leaves behind. The
// fixture places a car and finds its parts and soldiers; damage goes in through TakeDamage on the
// car, a part or a soldier, and comes back out through hit points, the part list, paint and the
// hit and death logs. A log counts what happens after it starts listening, so where it is attached
// is part of the test. Hit points and deaths change within the call, while the machine's states
// change on a later frame, so a check before a Frame and one after it ask different things.
Color PaintOf(const CarPart& part) {
    const MeshRenderer& renderer = *part.GetComponent<MeshRenderer>();
    // Paint is read from the second material when there is one, else from the first: two materials
    // give min(1, 1) = 1, one gives min(1, 0) = 0. The part must have a renderer with at least one
    // material, as a count of 0 would give index -1.
    return renderer.material(std::min(1, renderer.materialCount() - 1)).color();
}

TEST(RoadCarContent, TheCarAndItsHelpersArePlaceableByName) {
    struct Case {
        const char* name;
        std::type_index type;
    };
    const Case cases[] = {
        {"RoadCar", typeid(RoadCar)},
        {"LostControlTracker", typeid(LostControlTracker)},
        {"FightPosition", typeid(FightPosition)},
    };
    for (const Case& c : cases) {
        const auto* entry = ComponentRegistry::Instance().Find(c.name);
        // An assert and not an expect, since the next line reads through the pointer.
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->type, c.type) << c.name;
    }
}

TEST(RoadCarContent, ACarWithoutColoursOrABodyIsALoadErrorNamingTheField) {
    const std::string data = R"({"type": "CharacterData", "HitPoints": 100, "Speed": 10})";
    // Builds the car's template with two things left open, the colour list and the body, so each
    // faulty case differs from the clean one in a single respect. Leaving out the body also moves
    // the later components up by one: RoadCar is at index 2 with it and at 1 without.
    auto car = [](const std::string& colors, bool body) {
        return std::string(R"({"name": "Car", "components": [)") +
               (body ? R"({"type": "Rigidbody", "_isKinematic": true}, )" : "") +
               R"({"type": "LostControlTracker"},
                  {"type": "RoadCar", "_data": {"asset": "t_Car"}, "_colors": )" + colors +
               R"(, "_lostControlTracker": {"path": "Car", "type": "LostControlTracker"}}]})";
    };
    struct Case {
        const char* what;
        std::string json;
        std::string field;  // "" when it loads clean
    };
    const Case cases[] = {
        {"one colour and a body", car(R"(["#FF0000FF"])", true), ""},
        {"no colours", car("[]", true), "_colors"},
        {"no body", car(R"(["#FF0000FF"])", false), "components"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto errors = test::ErrorsInWrittenFiles({{"assets/t_Car.json", data}, {"templates/t_car.json", c.json}});
        // The clean case proves that the shared JSON has no fault of its own, and it must skip the
        // checks below, which read the first error.
        if (c.field.empty()) {
            EXPECT_TRUE(errors.empty());
            continue;
        }
        // Exactly one error: a single missing thing must not set off further complaints, and
        // errors[0] needs the list to be filled.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "templates/t_car.json");
        // The field is searched for inside the path, so the component's index does not matter. For
        // the missing body any path under the components is accepted.
        EXPECT_NE(errors[0].path.find(c.field), std::string::npos) << errors[0].path;
    }
}

// Every part wears one colour of the list; parts with no pool of their own get the car's, the hood
// keeps its 30; the car hears all their hits.
TEST_F(RoadCarTest, TheCarPaintsAndArmsEveryPartAndHearsTheirHits) {
    RoadCar& car = Car();
    ASSERT_EQ(car.carParts().size(), 12u);
    car.StartMove(Position(), nullptr, nullptr);  // the part model shows
    const Color first = PaintOf(Part(car, "Body"));
    // These must stay equal to the colour list of the car the fixture places. They are written as
    // bytes over 255, so 0xC0 becomes 192 / 255, about 0.753.
    const std::vector<Color> colors{{0xC0 / 255.0f, 0x30 / 255.0f, 0x20 / 255.0f, 1.0f},
                                    {0x20 / 255.0f, 0x50 / 255.0f, 0xC0 / 255.0f, 1.0f},
                                    {0x30 / 255.0f, 0xA0 / 255.0f, 0x40 / 255.0f, 1.0f}};
    // Which colour the car picks is left open; the body only has to match one entry in all three
    // channels, within 0.001.
    bool ofTheList = false;
    for (const Color& c : colors)
        ofTheList = ofTheList || (std::abs(c.r - first.r) < 1e-3f && std::abs(c.g - first.g) < 1e-3f && std::abs(c.b - first.b) < 1e-3f);
    EXPECT_TRUE(ofTheList) << "the body wears a colour of the car's list";
    // These parts are compared with the body and not with the list, so a part painted in another
    // listed colour still fails.
    for (const char* path : {"Hood", "Bumper", "Corner FL/Arch", "Corner RR/Arch"}) {
        const Color c = PaintOf(Part(car, path));
        EXPECT_NEAR(c.r, first.r, 1e-4f) << path;
        EXPECT_NEAR(c.g, first.g, 1e-4f) << path;
        EXPECT_NEAR(c.b, first.b, 1e-4f) << path;
    }

    struct Case {
        const char* part;
        int hitsToFall;  // at 5 a hit: the car's 25 for the bumper, its own 30 for the hood
    };
    // A count of 0 means the part must outlast all six hits. The other two follow from their
    // pools: 25 / 5 = 5 and 30 / 5 = 6.
    const Case cases[] = {{"Bumper", 5}, {"Hood", 6}, {"Glass", 0}};
    // Runs on across the cases because the car itself is not reset. The cases add up to 5 + 6 + 6
    // = 17 hits or 85 damage, which leaves the car 15 of its 100; more hits or cases could kill it
    // and break the sums.
    int taken = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        CarPart& part = Part(car, c.part);
        int fell = 0;
        part.OnDeath.Add(static_cast<const Object*>(&car), [&fell](IDamageable&, BulletType) { ++fell; });
        int hit = 0;
        // The increment runs after the body, so the hit that fells the part is counted: the bumper
        // falls in the pass where hit is 4, and the loop ends with 5.
        for (; hit < 6 && fell == 0; ++hit) {
            part.TakeDamage(5, BulletType::Rifle);
            taken += 5;
            EXPECT_EQ(car.CurrentHitPoints(), 100 - taken);
        }
        EXPECT_EQ(fell > 0 ? hit : 0, c.hitsToFall);
        const bool listed = std::find(car.carParts().begin(), car.carParts().end(), Ref<CarPart>(part)) != car.carParts().end();
        EXPECT_EQ(listed, c.hitsToFall == 0) << "a part that fell off leaves the car's list";
    }
}

TEST_F(RoadCarTest, AnOverkillIsToldOnceAndTheCarDiesOnceWithNoFloor) {
    RoadCar& car = Car();
    test::HitLog hits;
    test::DeathLog deaths;
    hits.Listen(car);
    deaths.Listen(car);
    const auto* collider = car.GetComponent<Collider>();
    ASSERT_TRUE(collider->enabled());
    world.Frame();
    // Forgets whatever was played up to now, so that the comparison at the end sees only what the
    // death plays.
    run.haptics.Clear();

    car.TakeDamage(150, BulletType::Rifle);
    // Both later hits, one direct and one through a part, must change nothing: counted, they would
    // make three hits and bring the hit points from -50 to -70.
    car.TakeDamage(10, BulletType::Rifle);
    Part(car, "Body").TakeDamage(10, BulletType::Rifle);

    ASSERT_EQ(hits.Count(), 1);
    EXPECT_EQ(hits.hits[0].damage, 150);
    EXPECT_EQ(car.CurrentHitPoints(), -50);
    EXPECT_FALSE(car.IsAlive());
    ASSERT_EQ(deaths.Count(), 1);
    EXPECT_EQ(deaths.kinds[0], BulletType::Rifle);
    EXPECT_FALSE(collider->enabled()) << "bullets pass through a dead car's own collider";
    EXPECT_TRUE(test::In<FollowWaveState>(car)) << "the explosion waits for the machine's next tick";
    world.Frame();
    EXPECT_TRUE(test::In<CarDieState>(car));
    // The whole list is compared, so a second pulse from the ignored hits or from the explosion
    // would fail too.
    EXPECT_EQ(run.haptics.played, std::vector<std::string>{"Medium impact"});
}

TEST_F(RoadCarTest, BossesDieWithTheirOwnKindWhateverHitThem) {
    struct Case {
        bool bossCar, bossCopter;
        BulletType hit, death;
    };
    // The first row is the plain car, whose death takes the kind of the hit. The last row sets
    // both flags and shows that the boss car's kind goes before the copter's.
    const Case cases[] = {
        {false, false, BulletType::Headshot, BulletType::Headshot},
        {false, true, BulletType::Rifle, BulletType::Boss},
        {true, false, BulletType::Explosive, BulletType::BossCar},
        {true, true, BulletType::MachineGun, BulletType::BossCar},
    };
    float lane = -30.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "boss car " << c.bossCar << ", boss copter " << c.bossCopter);
        // Each car gets a place of its own: lane drops by 10 before use, giving x = -40, -50, -60
        // and -70.
        RoadCar& car = Car({lane -= 10.0f, 0.0f, 0.0f}, [&c](RoadCar& r) {
            test::SetValue(r, "_isBossCar", c.bossCar);
            test::SetValue(r, "_isBossCopter", c.bossCopter);
        });
        test::DeathLog deaths;
        deaths.Listen(car);
        // Two hits of 60 take the car from 100 to 40 and then to -20, so the second one kills and
        // its kind is the one reported.
        car.TakeDamage(60, c.hit);
        car.TakeDamage(60, c.hit);
        ASSERT_EQ(deaths.Count(), 1);
        EXPECT_EQ(deaths.kinds[0], c.death);
    }
}

// The explosion: the car leaves its slot but not its level, the parts still on it fly and darken
// (one shot off before is left alone), the living aboard die of the blast once (a gunner shot
// before is not hit again), and the wreck is gone 5 s later.
TEST_F(RoadCarTest, TheExplosionKillsEveryoneAboardOnceAndLeavesAWreckInTheLevel) {
    RoadCar& car = Car();
    FightPosition& position = Position();
    car.StartMove(position, nullptr, nullptr);
    ASSERT_TRUE(RunUntil([&] { return test::In<AttackPlayerState>(car); }, 5.0f));
    world.RunFor(0.5f);

    CarPart& bumper = Part(car, "Bumper");
    // Five hits of 5 use up the bumper's 25 and shoot it off. The car loses the same 25 and stands
    // at 75, so the later 100 still kills it. The paint is read after the fall and before the
    // explosion, to compare with at the end.
    for (int i = 0; i < 5; ++i) bumper.TakeDamage(5, BulletType::Rifle);
    const Color bumperPaint = PaintOf(bumper);

    Enemy& driver = Driver(car);
    Enemy& left = Soldier(car, "Gunner L");
    Enemy& right = Soldier(car, "Gunner R");
    // He is shot before the logs are attached, so any hit in leftHits can only have come
    // afterwards, from the blast.
    left.TakeDamage(200, BulletType::Rifle);
    test::HitLog leftHits, rightHits, driverHits;
    test::DeathLog rightDeaths, driverDeaths;
    leftHits.Listen(left);
    rightHits.Listen(right);
    driverHits.Listen(driver);
    rightDeaths.Listen(right);
    driverDeaths.Listen(driver);

    // Taken before the death, since leaving the slot changes the car's parent; the distance check
    // below shows that its place in the world is kept.
    const Vector3 where = car.transform().position();
    car.TakeDamage(100, BulletType::Rifle);
    // The death only marks the car; this tick moves the machine into its die state, where the
    // explosion happens.
    world.Frame();
    ASSERT_TRUE(test::In<CarDieState>(car));
    EXPECT_EQ(car.transform().parent(), &level.transform()) << "off its slot, still in its level";
    EXPECT_NEAR(math::Distance(car.transform().position(), where), 0.0f, 0.3f);

    EXPECT_EQ(leftHits.Count(), 0) << "the dead are not hit again";
    ASSERT_EQ(rightHits.Count(), 1);
    EXPECT_EQ(rightHits.hits[0].damage, 1000);
    EXPECT_EQ(rightHits.hits[0].type, BulletType::Explosive);
    ASSERT_EQ(rightDeaths.Count(), 1);
    EXPECT_EQ(rightDeaths.kinds[0], BulletType::Explosive);
    ASSERT_EQ(driverDeaths.Count(), 1);
    EXPECT_EQ(driverDeaths.kinds[0], BulletType::Explosive);

    CarPart& body = Part(car, "Body");
    EXPECT_FALSE(body.rigidbody()->isKinematic()) << "a listed part is blown free";
    // Leaves the darkening time to finish, so the wreck's final colour is read and not one on the
    // way to it.
    world.RunFor(1.0f);
    const Color wreck = PaintOf(body);
    EXPECT_NEAR(wreck.r, 0x20 / 255.0f, 1e-3f);
    EXPECT_NEAR(wreck.g, 0x20 / 255.0f, 1e-3f);
    const Color fallen = PaintOf(bumper);
    EXPECT_NEAR(fallen.r, bumperPaint.r, 1e-4f) << "a part shot off before keeps its colour";
    EXPECT_NEAR(fallen.b, bumperPaint.b, 1e-4f);

    // The plain references to the car and its object must not be used once the wreck is removed;
    // this one can be tested, and turns false then.
    const Ref<GameObject> wreckObject(car.gameObject());
    // With the second already run, this reaches about 4.8 s after the explosion, just short of the
    // removal; the 0.4 s that follow pass it at about 5.2 s.
    world.RunUntil(static_cast<float>(world.Now()) + 3.8f);
    ASSERT_TRUE(wreckObject) << "the wreck burns for 5 s";
    world.RunFor(0.4f);
    EXPECT_FALSE(wreckObject);
    EXPECT_EQ(rightHits.Count(), 1);
    EXPECT_EQ(driverDeaths.Count(), 1);
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

// The car hands its soldiers the fight: the player when it sets off, the rifle when it attacks.
TEST_F(RoadCarTest, ASentCarGivesItsSoldiersThePlayerAndArmsThemOnlyWhenItAttacks) {
    auto rifle = std::dynamic_pointer_cast<BulletData>(run.library.LoadAsset<BulletData>("run_EnemyRifle"));
    ASSERT_NE(rifle, nullptr);
    // The rifle is set on this car alone, through the fixture's callback, as its _bulletData.
    RoadCar& car = Car({-20.0f, 0.0f, 0.0f}, [&](RoadCar& c) { test::SetValue(c, "_bulletData", rifle); });
    Player& player = *run.Place("run_player_target").GetComponent<Player>();
    BulletPool& pool = *run.Place("run_soldier_pool").GetComponent<BulletPool>();
    world.Frame();
    const Enemy* gunners[] = {&Soldier(car, "Gunner L"), &Soldier(car, "Gunner R")};

    car.StartMove(Position(), &player, &pool);
    // No frame runs between StartMove and these checks, so the player must be handed over within
    // the call itself.
    for (const Enemy* gunner : gunners) {
        EXPECT_EQ(gunner->Player(), &player) << gunner->gameObject().name();
        EXPECT_FALSE(gunner->playerIsNear()) << gunner->gameObject().name() << ": not before the attack";
    }
    EXPECT_EQ(Driver(car).Player(), nullptr) << "the driver is no passenger: it only drives";

    // Stops as soon as the attack state is seen, so the soldiers must be armed by the time the car
    // is in that state. The 10 s are only a limit.
    ASSERT_TRUE(RunUntil([&] { return test::In<AttackPlayerState>(car); }, 10.0f)) << "the car reaches its slot";
    for (const Enemy* gunner : gunners) EXPECT_TRUE(gunner->playerIsNear()) << gunner->gameObject().name();
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

// Two soldiers stacked so close that one's body rests in the other's head: when the upper one dies
// his freed parts drop through his neighbour instead of hanging on him.
TEST_F(RoadCarTest, ADeadSoldiersPartsFallThroughTheSoldiersBesideHimInTheCar) {
    GameObject& slot = world.Create("Convoy slot", &level.transform());
    slot.transform().SetPosition({-20.0f, 0.0f, 0.0f});
    // Kept asleep while the car and both soldiers are put in place, so that they wake together
    // with the soldiers already aboard and at their heights.
    slot.SetActive(false);
    GameObject& carObject = run.Place("run_road_car", &slot.transform());
    GameObject& lower = run.Place("run_driver", &carObject.transform());
    lower.transform().SetLocalPosition({0.0f, 3.0f, 0.0f});
    GameObject& upper = run.Place("run_driver", &carObject.transform());
    upper.transform().SetLocalPosition({0.0f, 3.8f, 0.0f});
    slot.SetActive(true);
    world.Frame();

    Transform& lowerHead = test::RunWorld::Get<Transform>(lower, "Head");
    Transform& upperBody = test::RunWorld::Get<Transform>(upper, "Body");
    const Vector3 headAt = lowerHead.position();
    // The seat is kept in local coordinates, so the check at the end measures a push on the head
    // and not movement of whatever carries him.
    const Vector3 headSeat = lowerHead.localPosition();
    // Guards the premise: if the two did not overlap at the start, a clear fall would prove
    // nothing about passing through a neighbour.
    ASSERT_LT(upperBody.position().y - 0.35f, headAt.y + 0.15f) << "the upper body starts in the lower head";
    upper.GetComponent<Enemy>()->TakeDamage(1000, BulletType::Rifle);
    world.RunFor(1.0f);
    // Freely falling he is 2 below the head after a second; sliding off it, well under 1.
    EXPECT_LT(upperBody.position().y, lowerHead.position().y - 1.2f) << "fell past his neighbour";
    EXPECT_NEAR(math::Distance(lowerHead.localPosition(), headSeat), 0.0f, 1e-3f) << "the living one is not pushed";
}

}  // namespace
}  // namespace rb
