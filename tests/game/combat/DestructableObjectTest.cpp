// Breakable and exploding props: when they break, what the pieces do, and how blasts spread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/ExplodeObject.h"
#include "game/combat/LayersIds.h"
#include "tests/game/combat/CombatFixture.h"

namespace rb {
namespace {

// Finds a prop's parts by child path. The lookup is dereferenced unchecked, so a prop used with
// these helpers needs children named Whole and Pieces, and a collider on its root.
struct PropTest : test::CombatTest {
    static GameObject& Child(GameObject& prop, const char* path) { return prop.transform().Find(path)->gameObject(); }
    static bool Whole(GameObject& prop) { return Child(prop, "Whole").activeSelf(); }
    // All three signs must hold: pieces shown, whole model hidden and the root collider off. A
    // half-finished break is thus neither Whole nor Broken, so the two helpers are not opposites.
    static bool Broken(GameObject& prop) {
        return Child(prop, "Pieces").activeSelf() && !Child(prop, "Whole").activeSelf() &&
               !prop.GetComponent<Collider>()->enabled();
    }
};

TEST_F(PropTest, ANewPropHasOneHitPointAndAnyHitBreaksIt) {
    GameObject& object = world.Create("Prop");
    auto& fresh = object.AddComponent<DestructableObject>();
    EXPECT_EQ(fresh.CurrentHitPoints(), 1);
    EXPECT_EQ(fresh.MaxHitPoints(), 1);
    EXPECT_TRUE(fresh.IsAlive());

    // One damage uses up the single hit point exactly, 250 goes far beyond it. Hit points are not
    // clamped at zero: they end at 0 and at -249.
    for (int damage : {1, 250}) {
        SCOPED_TRACE(damage);
        GameObject& crate = Place("combat_crate", {0, 5, 0});
        auto& prop = *crate.GetComponent<DestructableObject>();
        test::HitLog log;
        log.Listen(prop);
        prop.TakeDamage(damage, BulletType::Rifle);
        EXPECT_TRUE(Broken(crate));
        EXPECT_FALSE(prop.IsAlive());
        EXPECT_EQ(prop.CurrentHitPoints(), 1 - damage);
        EXPECT_EQ(log.Count(), 1);
        // The second hit must change nothing at all: no event, no subtraction and no second break.
        prop.TakeDamage(damage, BulletType::Rifle);
        EXPECT_EQ(log.Count(), 1) << "a broken prop ignores hits";
        EXPECT_EQ(prop.CurrentHitPoints(), 1 - damage);
    }
}

TEST_F(PropTest, EveryHitIsHeardBeforeTheBreakWithTheHitPointsAlreadyTaken) {
    GameObject& crate = Place("combat_crate");
    auto& prop = *crate.GetComponent<DestructableObject>();
    // Two hit points give one hit that merely hurts and one that kills, so the order of event and
    // break can be seen in both cases.
    test::SetValue(prop, "_hitPoints", 2);
    struct Seen {
        int hitPoints;
        bool whole;
    };
    std::vector<Seen> seen;
    // The state is copied inside the event because by the time TakeDamage returns the killing hit
    // has already broken the crate.
    prop.OnTakeDamage.Add(this, [&](int, BulletType) { seen.push_back({prop.CurrentHitPoints(), Whole(crate)}); });
    prop.TakeDamage(1, BulletType::Rifle);
    prop.TakeDamage(1, BulletType::Rifle);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].hitPoints, 1) << "the event follows the subtraction";
    EXPECT_EQ(seen[1].hitPoints, 0);
    EXPECT_TRUE(seen[0].whole);
    EXPECT_TRUE(seen[1].whole) << "the killing hit is heard before the prop breaks";
    EXPECT_TRUE(Broken(crate));
}

TEST_F(PropTest, AListenerFinishingThePropFromInsideTheEventBreaksIt) {
    GameObject& crate = Place("combat_crate");
    auto& prop = *crate.GetComponent<DestructableObject>();
    test::SetValue(prop, "_hitPoints", 3);
    // TakeDamage raises the event again from inside the listener, so without this flag the
    // listener would keep calling itself.
    bool finished = false;
    prop.OnTakeDamage.Add(this, [&](int, BulletType) {
        if (finished) return;
        finished = true;
        prop.TakeDamage(5, BulletType::Explosive);
    });
    // The outer hit takes 3 to 2, then the nested one takes 2 to -3 and breaks the crate. When the
    // outer call resumes after the event it also finds no hit points left, and it must not break
    // the crate a second time.
    prop.TakeDamage(1, BulletType::Rifle);
    EXPECT_TRUE(Broken(crate));
    EXPECT_EQ(prop.CurrentHitPoints(), -3);

    // Broken once: its pieces fly exactly as those of a crate broken by a single hit.
    GameObject& reference = Place("combat_crate", {10, 0, 0});
    // A second break would push the pieces again, so comparing speeds with a crate broken by one
    // plain hit reveals it. The reference stands 10 units away, clear of the first crate.
    reference.GetComponent<DestructableObject>()->TakeDamage(1, BulletType::Rifle);
    const Vector3 once = Child(reference, "Pieces/Left").GetComponent<Rigidbody>()->velocity();
    const Vector3 here = Child(crate, "Pieces/Left").GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(here.x, once.x, 1e-4f);
    EXPECT_NEAR(here.z, once.z, 1e-4f);
}

TEST_F(PropTest, BrokenPiecesFlyApartWithoutLiftAndVanishSixSecondsLater) {
    // The floor's top is at -0.5 + 0.5 = 0, just under the crate, so the loose pieces have
    // something to land on during the six seconds.
    Wall({0, -0.5f, 0}, {40, 1, 40}, LayersIds::Default, "Floor");
    GameObject& crate = Place("combat_crate", {0, 0.6f, 0});
    auto& prop = *crate.GetComponent<DestructableObject>();
    // Held as Ref because the pieces are destroyed later on: a Ref then tests false, where a plain
    // pointer would be left dangling.
    Ref<GameObject> left(Child(crate, "Pieces/Left")), right(Child(crate, "Pieces/Right"));
    // Kinematic pieces do not respond to gravity or pushes, which keeps them in place until the
    // break releases them.
    EXPECT_TRUE(left->GetComponent<Rigidbody>()->isKinematic());
    prop.TakeDamage(1, BulletType::Rifle);
    EXPECT_FALSE(left->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(right->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_LT(left->GetComponent<Rigidbody>()->velocity().x, -0.1f) << "pushed away from the prop's centre";
    EXPECT_GT(right->GetComponent<Rigidbody>()->velocity().x, 0.1f);
    // Read before the world has stepped, so gravity has had no effect yet and the speed comes from
    // the break's push alone.
    EXPECT_NEAR(left->GetComponent<Rigidbody>()->velocity().y, 0.0f, 1e-3f) << "no upward throw";
    // The two runs, 5.9 s and then 0.2 s, bracket the six-second mark from both sides.
    world.RunFor(5.9f);
    EXPECT_TRUE(left && right);
    world.RunFor(0.2f);
    EXPECT_FALSE(left) << "pieces are removed";
    EXPECT_FALSE(right);
    EXPECT_TRUE(crate.IsAlive()) << "the prop itself stays";
}

TEST_F(PropTest, ABarrelWithThreeHitPointsExplodesAtOnceAndBreaksOnlyWhenTheyAreGone) {
    GameObject& barrel = Place("combat_barrel");
    auto& prop = *barrel.GetComponent<ExplodeObject>();
    test::SetValue(prop, "_hitPoints", 3);
    test::HitLog neighbour;
    // A box one unit wide centred at 2 has its near face at 1.5, well inside the barrel's 3 m
    // blast.
    neighbour.Listen(Target({2, 0, 0}, {1, 1, 1}));
    auto* blast = Child(barrel, "Blast").GetComponent<ParticleSystem>();

    // The first hit takes 3 to 2 and sets off the blast although the barrel still stands. The
    // blast deals 100, so if it counted against the barrel itself the hit points would be -98 and
    // not the 2 checked below.
    prop.TakeDamage(1, BulletType::Rifle);
    EXPECT_TRUE(prop.exploded());
    EXPECT_TRUE(blast->isPlaying());
    EXPECT_EQ(neighbour.Count(), 1);
    EXPECT_EQ(neighbour.hits[0].damage, 100);
    EXPECT_EQ(neighbour.hits[0].type, BulletType::Explosive);
    EXPECT_TRUE(Whole(barrel)) << "its own blast does not break it";
    EXPECT_EQ(prop.CurrentHitPoints(), 2);

    prop.TakeDamage(1, BulletType::Rifle);
    EXPECT_TRUE(Whole(barrel));
    // The third hit brings the hit points to 0 and breaks the barrel. The neighbour's count stays
    // at 1, as exploding happens once and is separate from breaking.
    prop.TakeDamage(1, BulletType::Rifle);
    EXPECT_TRUE(Broken(barrel));
    EXPECT_EQ(neighbour.Count(), 1) << "it never explodes again";
}

TEST_F(PropTest, ABarrelWithTheStartingHitPointsBreaksAndExplodesInOneHit) {
    GameObject& barrel = Place("combat_barrel");
    auto& prop = *barrel.GetComponent<ExplodeObject>();
    test::HitLog neighbour;
    neighbour.Listen(Target({0, 0, 2.5f}, {1, 1, 1}));
    // With a single hit point the same hit triggers both the explosion and the break, which the
    // three-point barrel goes through separately.
    prop.TakeDamage(1, BulletType::Rifle);
    EXPECT_TRUE(Broken(barrel));
    EXPECT_TRUE(prop.exploded());
    EXPECT_EQ(neighbour.Count(), 1);
}

TEST_F(PropTest, TwoBarrelsInReachSetEachOtherOffOnceEach) {
    struct Case {
        int firstHitPoints;
        int firstHits;  // hits the first barrel hears: the shot, and the second's blast while it stands
    };
    // With 3 hit points the first barrel still stands when the second's blast reaches it.
    const Case cases[] = {{1, 1}, {3, 2}};
    float lane = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "first barrel with " << c.firstHitPoints << " hit points");
        // Puts each case 20 units from the last, at 20 and then 40, so blasts cannot reach what
        // the earlier case left standing.
        lane += 20.0f;
        GameObject& first = Place("combat_barrel", {lane, 0, 0});
        GameObject& second = Place("combat_barrel", {lane + 2, 0, 0});
        test::SetValue(*first.GetComponent<ExplodeObject>(), "_hitPoints", c.firstHitPoints);
        test::HitLog between;
        // One unit along and one aside from each barrel, about 1.41 from both, so each blast
        // reaches it.
        between.Listen(Target({lane + 1, 0, 1}, {0.5f, 0.5f, 0.5f}));
        test::HitLog firstLog, secondLog;
        firstLog.Listen(*first.GetComponent<ExplodeObject>());
        secondLog.Listen(*second.GetComponent<ExplodeObject>());

        // The whole chain runs inside this one call: shot, first blast, second barrel's blast and
        // its return to the first. No frame is stepped before the checks, so none of it may be put
        // off.
        first.GetComponent<ExplodeObject>()->TakeDamage(1, BulletType::Rifle);
        EXPECT_TRUE(first.GetComponent<ExplodeObject>()->exploded());
        EXPECT_TRUE(second.GetComponent<ExplodeObject>()->exploded());
        EXPECT_TRUE(Broken(first));
        EXPECT_TRUE(Broken(second));
        EXPECT_EQ(between.Count(), 2) << "one blast from each barrel";
        EXPECT_EQ(firstLog.Count(), c.firstHits);
        ASSERT_EQ(secondLog.Count(), 1);
        EXPECT_EQ(secondLog.hits[0].type, BulletType::Explosive);
        EXPECT_EQ(secondLog.hits[0].damage, 100);
    }
}

TEST_F(PropTest, ABlastReachesTheTwentyNearestColliders) {
    GameObject& barrel = Place("combat_barrel");
    // Sized up front and never grown. Listen captures the address of its log, so a vector that
    // reallocated while the targets are being added would leave earlier listeners pointing at
    // freed memory.
    std::vector<test::HitLog> logs(30);
    for (int i = 0; i < 30; ++i) {
        // On a spiral, each farther out than the one before, all within the 3 m blast.
        const float angle = static_cast<float>(i) * 0.7f;
        // Distances run from 0.8 to 0.8 + 0.07 * 29 = 2.83. Target 19 sits at 2.13 and target 20
        // at 2.20, so the cut after twenty falls between two clearly different distances.
        const float distance = 0.8f + 0.07f * static_cast<float>(i);
        GameObject& target = world.Create("Target " + std::to_string(i));
        target.transform().SetPosition({distance * std::cos(angle), 0, distance * std::sin(angle)});
        target.AddComponent<SphereCollider>().SetRadius(0.05f);
        auto& prop = target.AddComponent<DestructableObject>();
        // Far above the blast's 100 damage, so no target breaks and the logs alone tell who was
        // reached.
        test::SetValue(prop, "_hitPoints", 1000);
        logs[static_cast<size_t>(i)].Listen(prop);
    }
    barrel.GetComponent<ExplodeObject>()->TakeDamage(1, BulletType::Rifle);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(logs[static_cast<size_t>(i)].Count(), i < 20 ? 1 : 0) << "target " << i;
}

TEST_F(PropTest, ABarrelBlastSparesWhatIsOffItsLayerMask) {
    GameObject& barrel = Place("combat_barrel");  // Default and Enemy
    test::HitLog onEnemy, onBullets;
    // The two targets mirror each other at 1.5 units on either side, with the same size, so the
    // layer is the one thing that can explain a different result.
    onEnemy.Listen(Target({1.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, LayersIds::Enemy));
    onBullets.Listen(Target({-1.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, LayersIds::Bullets));
    barrel.GetComponent<ExplodeObject>()->TakeDamage(1, BulletType::Rifle);
    EXPECT_EQ(onEnemy.Count(), 1);
    EXPECT_EQ(onBullets.Count(), 0);
}

}  // namespace
}  // namespace rb
