// A road car's body parts: hits passed on to the car, own pools and falling off, the car's colour,
// the wreck's push and fade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/Bullet.h"
#include "game/combat/BulletData.h"
#include "game/combat/BulletPool.h"
#include "game/combat/HitParticleData.h"
#include "game/road/HoodCarPart.h"
#include "tests/game/road/CarPartsFixture.h"

namespace rb {
namespace {

using test::CarPartsTest;

// Each test builds its cars with the fixture's Car() and reads the outcome from the car's
// DestructableObject, the part's Rigidbody and its material colours. A hit goes from TakeDamage to
// OnTakeDamage, where the fixture has hooked the car's own TakeDamage, and OnDeath follows once
// the part's pool is spent. The fixture's OnDeath handler then unhooks the car and drops the part
// from carParts. Throughout, a kinematic body is the sign that a part is still attached.
Color Bytes(int r, int g, int b, int a = 255) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

// Counts the hits a part accepts (its OnTakeDamage), for as long as the part lives.
void CountHits(CarPart& part, int& count) {
    // Keyed by the part, not by the car's hit points, which are the fixture's key. The count is
    // held by reference, so it must outlive the last hit on the part.
    part.OnTakeDamage.Add(static_cast<const Object*>(&part), [&count](int, BulletType) { ++count; });
}

bool Near(const Color& a, const Color& b, float tolerance = 1e-3f) {
    // Each channel is compared on its own. The default tolerance of 0.001 is under one byte step
    // (1/255 is about 0.0039), so colours one step apart count as different.
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance &&
           std::abs(a.a - b.a) < tolerance;
}

TEST_F(CarPartsTest, EveryHitReachesTheCarAndAPartFallsOnlyWhenItsOwnPoolIsSpent) {
    struct Case {
        const char* part;
        int hitsToFall;  // at 5 a hit; 0: never falls
    };
    const Case cases[] = {
        {"Bumper", 5},           // no pool of its own: the car's 25
        {"Hood", 6},             // its own 30
        {"Corner RL/Wheel", 4},  // its own 20
        {"Body", 0},             // not detachable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        // A fresh car for each case, with far more hit points than 40 hits of 5 can take: a dead
        // car would stop hearing hits and the part could no longer fall.
        test::PartsCar& car = Car({0, 0, 0}, 100000, 25);
        CarPart& part = car.Part(c.part);
        const int hits = HitsToFall(part, 5, 40);
        EXPECT_EQ(hits, c.hitsToFall);
        // HitsToFall returns 0 when all 40 hits were taken without a fall, which makes 200 damage.
        // The hood falls on its sixth hit, so its car loses 30 and stands at 99970.
        const int taken = (hits == 0 ? 40 : hits) * 5;
        EXPECT_EQ(car.hitPoints->CurrentHitPoints(), 100000 - taken) << "the car takes every hit on the part";
        EXPECT_EQ(car.Listed(part), hits == 0) << "a fallen part leaves the car's list";
        EXPECT_EQ(part.rigidbody()->isKinematic(), hits == 0) << "a part rides with the car until it falls";
    }
}

TEST_F(CarPartsTest, APartFallsOnTheHitThatSpendsItsPoolAfterTheCarHasTakenThatHit) {
    test::PartsCar& car = Car({0, 0, 0}, 100);
    CarPart& hood = car.Part("Hood");  // 30 of its own
    struct Death {
        int carHitPoints;
        BulletType type;
    };
    std::vector<Death> deaths;
    // The car's hit points are sampled inside the handler, because reading them after TakeDamage
    // returns could not show which came first, the car's loss or the fall.
    hood.OnDeath.Add(static_cast<const Object*>(&hood), [&](IDamageable& part, BulletType type) {
        EXPECT_EQ(&part, static_cast<IDamageable*>(&hood));
        deaths.push_back({car.hitPoints->CurrentHitPoints(), type});
    });
    // Two hits leave 10 of the hood's 30 and the third spends them. Each hit has its own type, so
    // the type passed to OnDeath tells which hit caused it.
    hood.TakeDamage(10, BulletType::Rifle);
    hood.TakeDamage(10, BulletType::MachineGun);
    EXPECT_TRUE(deaths.empty());
    EXPECT_TRUE(hood.rigidbody()->isKinematic());
    hood.TakeDamage(10, BulletType::Explosive);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0].carHitPoints, 70) << "the car has taken all 30 before the part falls";
    EXPECT_EQ(deaths[0].type, BulletType::Explosive) << "the part dies of the hit that spent it";
    EXPECT_FALSE(hood.rigidbody()->isKinematic());
}

TEST_F(CarPartsTest, APartMirrorsItsCarAndIgnoresHitsOnceTheCarIsDead) {
    // The car must die before the bumper's pool runs out: two hits of 10 spend the car's 20 but
    // leave 5 of the bumper's 25.
    test::PartsCar& car = Car({0, 0, 0}, 20);
    CarPart& bumper = car.Part("Bumper");  // the car's 25
    int heard = 0;
    CountHits(bumper, heard);
    bumper.TakeDamage(10, BulletType::Rifle);
    // The car's 20 less 10. The bumper's own pool would read 15 here, so the two cannot be
    // confused.
    EXPECT_EQ(bumper.CurrentHitPoints(), 10);
    EXPECT_EQ(bumper.MaxHitPoints(), car.hitPoints->MaxHitPoints());
    EXPECT_TRUE(bumper.IsAlive());
    bumper.TakeDamage(10, BulletType::Rifle);
    EXPECT_FALSE(bumper.IsAlive()) << "the car is dead";
    EXPECT_TRUE(bumper.rigidbody()->isKinematic()) << "5 of its own pool are left";

    int deaths = 0;
    bumper.OnDeath.Add(static_cast<const Object*>(&bumper), [&](IDamageable&, BulletType) { ++deaths; });
    // These 30 points would spend the remaining 5 many times over, so only the car's death can be
    // what keeps the bumper on.
    for (int i = 0; i < 3; ++i) bumper.TakeDamage(10, BulletType::Explosive);
    EXPECT_EQ(heard, 2) << "hits on a dead car's part are not heard";
    EXPECT_EQ(deaths, 0) << "nor do they knock it off";
    EXPECT_TRUE(bumper.rigidbody()->isKinematic());
    EXPECT_EQ(car.hitPoints->CurrentHitPoints(), 0);

    // A part no car has claimed yet has no one to be alive for.
    GameObject& loose = world.Create("Loose part");
    loose.AddComponent<Rigidbody>();
    auto& part = loose.AddComponent<CarPart>();
    // Made detachable so that staying attached is due to the missing car and not to a part that
    // could never fall.
    test::SetValue(part, "_detachablePart", true);
    int looseHeard = 0;
    CountHits(part, looseHeard);
    part.TakeDamage(10, BulletType::Rifle);
    EXPECT_FALSE(part.IsAlive());
    EXPECT_EQ(part.MaxHitPoints(), 0);
    EXPECT_EQ(looseHeard, 0);
    EXPECT_TRUE(part.rigidbody()->isKinematic());
}

TEST_F(CarPartsTest, AFallenPartHitAgainFallsAgainButTheCarNoLongerFeelsIt) {
    Road();
    test::PartsCar& car = Car({0, 0, 0}, 100);
    // A Ref and not a plain reference, because the part is destroyed during the test and the Ref
    // then tests false.
    Ref<CarPart> bumper(car.Part("Bumper"));
    int deaths = 0;
    bumper->OnDeath.Add(static_cast<const Object*>(bumper.Get()), [&](IDamageable&, BulletType) { ++deaths; });
    bumper->TakeDamage(25, BulletType::Rifle);
    ASSERT_EQ(deaths, 1);
    EXPECT_EQ(car.hitPoints->CurrentHitPoints(), 75);
    world.RunFor(1.0f);

    // After a second the bumper may still be moving, so the new throw is measured as a change in
    // velocity.
    const Vector3 before = bumper->rigidbody()->velocity();
    bumper->TakeDamage(5, BulletType::Rifle);
    EXPECT_EQ(deaths, 2) << "its pool is still spent: it falls again";
    EXPECT_GT(glm::length(bumper->rigidbody()->velocity() - before), 1.0f) << "another throw";
    EXPECT_EQ(car.hitPoints->CurrentHitPoints(), 75) << "the car stopped listening at the first fall";

    // Removed six seconds after the first fall, not after the last.
    world.RunFor(4.8f);
    // Now 5.8 s after the first fall, and 6.1 s after the next run. Counted from the second fall
    // it would be only 5.1 s then, and the bumper would still exist.
    EXPECT_TRUE(bumper);
    world.RunFor(0.3f);
    EXPECT_FALSE(bumper);
}

TEST_F(CarPartsTest, AFallingPartIsThrownUpAndAsideNeverAlongTheCar) {
    test::PartsCar& car = Car({0, 0, 0}, 100000);
    // The parts are gathered in a list of their own, since each fall erases the part from
    // car.carParts and would upset a loop running over that.
    std::vector<CarPart*> parts{&car.Part("Bumper"), &car.Part("Hood")};
    for (int corner = 0; corner < 4; ++corner) parts.push_back(&car.Wheel(corner));
    float sideways = 0.0f;
    for (CarPart* part : parts) {
        SCOPED_TRACE(part->gameObject().name());
        // Velocity times mass gives back the impulse, and dividing by its strength leaves the bare
        // direction. No physics step runs between the hit and this line, so gravity has not
        // changed it yet.
        ASSERT_GT(HitsToFall(*part, 50, 1), 0);
        // (c.x, 1 + c.y, 0) x 120 with c inside the unit circle, on the part's mass.
        const Vector3 v = part->rigidbody()->velocity() * part->rigidbody()->mass() / CarPart::kFallOffImpulse;
        EXPECT_NEAR(v.z, 0.0f, 1e-4f);
        EXPECT_GE(v.y, -1e-4f);
        // Taking 1 off y recovers c. With c = (0.6, -0.8) the throw is (0.6, 0.2, 0), and the
        // recovered length is 1, right on the limit.
        EXPECT_LE(glm::length(Vector2(v.x, v.y - 1.0f)), 1.0f + 1e-4f);
        sideways += std::abs(v.x);
    }
    // Summed over six parts, as a single throw may happen to go almost straight up.
    EXPECT_GT(sideways, 0.1f) << "each throw has its own random slant";
}

TEST_F(CarPartsTest, TheBlastPushesOnlyPartsInTheActiveHierarchyAwayFromItsCentre) {
    test::PartsCar& shown = Car({0, 0, 0});
    const Vector3 centre = shown.root->transform().position() + Vector3(0, 0.2f, 0);
    for (CarPart* part : shown.carParts) {
        SCOPED_TRACE(part->gameObject().name());
        part->AddExplosionForce(3000.0f, centre, 10.0f);
        // The blast itself frees the part, even the body, which hits can never knock off.
        EXPECT_FALSE(part->rigidbody()->isKinematic());
        const Vector3 away = part->rigidbody()->worldCenterOfMass() - centre;
        EXPECT_GT(glm::dot(part->rigidbody()->velocity(), away), 0.0f) << "pushed away from the blast";
    }

    // A car still in its convoy hides its part model: the blast leaves those parts alone, and they
    // stay put once shown.
    test::PartsCar& hidden = Car({20, 0, 0}, 100, 25, false);
    for (CarPart* part : hidden.carParts) part->AddExplosionForce(3000.0f, hidden.root->transform().position(), 10.0f);
    // Shown only after the blast and then run for a few frames, so that a push kept back while
    // hidden would come out here.
    hidden.model->SetActive(true);
    world.RunFrames(3);
    for (CarPart* part : hidden.carParts) {
        SCOPED_TRACE(part->gameObject().name());
        EXPECT_TRUE(part->rigidbody()->isKinematic());
        EXPECT_LT(glm::length(part->rigidbody()->velocity()), 1e-4f);
    }
}

TEST_F(CarPartsTest, PartsWearTheCarsColourAndFadeToTheWrecksOnTheirRecolourableMaterial) {
    test::PartsCar& car = Car();
    const Color trim = Bytes(0x30, 0x30, 0x30);
    struct Case {
        const char* part;
        int material;
        bool recoloured;
    };
    const Case cases[] = {
        {"Body", 1, true},    // the default material index
        {"Body", 0, false},   // the trim keeps its colour
        {"Bumper", 0, true},  // one material only: it paints the submesh the index names
        {"Glass", 0, false},  // not recolourable
        {"Corner FL/Arch", 1, true},
    };
    auto check = [&](const Color& expected, const char* when) {
        for (const Case& c : cases) {
            const Color now = MaterialColor(car.Part(c.part), c.material);
            // Rows that are not recoloured have no expected colour in common. They are checked
            // below against their own fixed colours, both before and after the fade.
            if (!c.recoloured) continue;
            EXPECT_TRUE(Near(now, expected)) << c.part << " material " << c.material << " " << when;
        }
        EXPECT_TRUE(Near(MaterialColor(car.Part("Body"), 0), trim)) << when;
        EXPECT_TRUE(Near(MaterialColor(car.Part("Glass"), 0), Bytes(0x80, 0x90, 0xA0, 0xC0))) << when;
    };
    check(test::kCarColor, "once claimed");

    // The fade lasts 0.65 s: at 0.3 s the colour must be neither end, and at 0.7 s it must have
    // arrived.
    for (CarPart* part : car.carParts) part->ChangeColor(test::kWreckColor, 0.65f);
    world.RunFor(0.3f);
    const Color midway = MaterialColor(car.Part("Body"), 1);
    EXPECT_FALSE(Near(midway, test::kCarColor));
    EXPECT_FALSE(Near(midway, test::kWreckColor));
    world.RunFor(0.4f);
    check(test::kWreckColor, "after the fade");
}

// The player's rifle ray stops at the part (its own body) and hurts the car through it.
TEST_F(CarPartsTest, ARifleShotAtAWheelHurtsTheCarAndTheSecondKnocksTheWheelOff) {
    test::PartsCar& car = Car({0, 0, 20}, 100);
    CarPart& wheel = car.Wheel(2);  // the rear left, first in line; 20 of its own

    GameObject& holder = world.Create("BulletPool");
    // Kept inactive while its lists are wired, so that the pool first becomes active with its
    // bullet and particle settings in place.
    holder.SetActive(false);
    auto& pool = holder.AddComponent<BulletPool>();
    ContentErrors errors;
    auto rifle = std::dynamic_pointer_cast<BulletData>(run.library.LoadAsset("run_Rifle", errors));
    auto hit = std::dynamic_pointer_cast<HitParticleData>(run.library.LoadAsset("run_HitEnemy", errors));
    ASSERT_TRUE(errors.empty()) << errors.ToString();
    test::SetValue(pool, "_allBulletSettings", std::vector<std::shared_ptr<BulletData>>{rifle});
    test::SetValue(pool, "_allHitParticle", std::vector<std::shared_ptr<HitParticleData>>{hit});
    holder.SetActive(true);

    int fell = 0;
    wheel.OnDeath.Add(static_cast<const Object*>(&wheel), [&](IDamageable&, BulletType) { ++fell; });
    // Ten units short of the car along z and on the rear left wheel's side, so that no other part
    // stands in the way.
    const Vector3 muzzle(-0.9f, 0.4f, 10.0f);
    for (int shot = 1; shot <= 2; ++shot) {
        SCOPED_TRACE(shot);
        pool.TakeBullet(BulletType::Rifle)->Shoot(muzzle, wheel.transform().position());
        world.RunFor(0.3f);
        // Each shot does 10: the car reads 90, then 80, and the second shot spends the wheel's 20.
        EXPECT_EQ(car.hitPoints->CurrentHitPoints(), 100 - 10 * shot);
    }
    EXPECT_EQ(fell, 1);
    EXPECT_FALSE(wheel.rigidbody()->isKinematic());
}

}  // namespace
}  // namespace rb
