// Explosive shells in a real scene: one blast per flight whatever it touches, damage a quarter
// second after the contact to every damageable collider in range, and the return 0.45 s after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/ExplosiveBullet.h"
#include "game/combat/LayersIds.h"
#include "game/combat/RifleBullet.h"
#include "game/enemies/Enemy.h"
#include "tests/game/combat/CombatFixture.h"

namespace rb {
namespace {

// Counts what touches its object.
class ContactProbe final : public Component {
public:
    int contacts = 0;
    void OnCollisionEnter(const Collision&) override { ++contacts; }
};

// Both helpers recount from scratch on each call, so a check compares totals since the test began,
// not a change since the last check.
struct ExplosiveBulletTest : test::CombatTest {
    // Looks at the pool's direct children by name and ignores whether they are active, so a spare
    // effect made ahead of need would raise the count too.
    int ExplosionEffects(const BulletPool& pool) const {
        int n = 0;
        for (Transform* child : pool.transform().children())
            if (child->gameObject().name() == "ExplosionEffect") ++n;
        return n;
    }
    int Played(const std::string& preset) const {
        int n = 0;
        for (const std::string& p : haptics.played) n += p == preset ? 1 : 0;
        return n;
    }
};

TEST_F(ExplosiveBulletTest, AShellTouchingTwoThingsExplodesOnce) {
    Asset("combat_Launcher")->Speed = 40.0f;  // fast and low: it drops onto the floor before it goes back
    BulletPool& pool = Pool();
    GameObject& floor = Wall({0, -0.5f, 0}, {40, 1, 40}, LayersIds::Default, "Floor");
    auto& floorProbe = floor.AddComponent<ContactProbe>();
    GameObject& wall = Wall({0, 2, 5.5f}, {20, 4, 1}, LayersIds::Default, "Wall");
    auto& wallProbe = wall.AddComponent<ContactProbe>();
    // The target stands to the side of the flight path, about two units from where the shell meets
    // the wall, so a hit on it can only come from the blast.
    test::HitLog nearby;
    nearby.Listen(Target({4, 0.5f, 4}, {1, 1, 1}));

    auto* shell = dynamic_cast<ExplosiveBullet*>(pool.TakeBullet(BulletType::Explosive));
    ASSERT_NE(shell, nullptr);
    int reported = 0;
    shell->OnHitDamageable.Add(this, [&](Bullet&, BulletHitEventArgs args) {
        ++reported;
        EXPECT_EQ(args.BulletDamage(), 20);
        EXPECT_EQ(args.TargetCurrentHp(), 100000 - 20);
    });
    // A slanted shot at the wall: after the contact the shell would slide along it unless stopped,
    // and it drops onto the floor for a second contact.
    shell->Shoot({0, 0.5f, 0}, {2, 0.6f, 5});
    // Stepping one frame at a time stops at the frame of the contact, so the waits below are
    // measured from it. The cap of 120 frames, two seconds, ends the loop if the shell never
    // lands.
    for (int i = 0; i < 120 && !shell->hasReacted(); ++i) world.Frame();
    ASSERT_TRUE(shell->hasReacted());
    EXPECT_EQ(wallProbe.contacts, 1) << "the first contact is the wall";
    auto* body = shell->GetComponent<Rigidbody>();
    // Only x and z are checked: the shell goes on falling, so its y speed need not be zero.
    EXPECT_NEAR(body->velocity().x, 0.0f, 0.05f) << "the contact stops the shell";
    EXPECT_NEAR(body->velocity().z, 0.0f, 0.05f);
    EXPECT_EQ(shell->transform().Find("View")->localScale(), Vector3(0.0f)) << "the shell is hidden";
    EXPECT_EQ(nearby.Count(), 0) << "the blast comes a quarter second later";
    // 0.22 s is just short of the quarter second. The next 0.18 s brings the total to 0.40 s, past
    // the blast but before the return at 0.45 s.
    world.RunFor(0.22f);
    EXPECT_EQ(nearby.Count(), 0) << "not yet";
    world.RunFor(0.18f);
    EXPECT_GE(floorProbe.contacts, 1) << "the shell fell onto the floor too";
    EXPECT_EQ(nearby.Count(), 1) << "one blast";
    EXPECT_EQ(nearby.hits[0].type, BulletType::Explosive);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(ExplosionEffects(pool), 1) << "one explosion effect, no top-up for a second";
    EXPECT_EQ(Played("Medium impact"), 1);
}

TEST_F(ExplosiveBulletTest, TheBlastHurtsEveryBodyPartInRangeButTheHead) {
    struct Case {
        const char* what;
        bool gunInRange;
        int loss;  // Damage 20: body, arm and legs once each, the gun half, the head nothing
    };
    // From 100 hit points the losses are 70 with the gun and 60 without, leaving 30 and 40.
    const Case cases[] = {{"with its gun", true, 3 * 20 + 10}, {"without its gun", false, 3 * 20}};
    BulletPool& pool = Pool();
    Wall({0, -0.5f, 0}, {80, 1, 80}, LayersIds::Default, "Floor");
    float lane = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The soldiers stand at x = 20 and x = 40, so the second shell bursts 20 units away from
        // the first soldier.
        lane += 20.0f;
        GameObject& soldier = Place("combat_soldier", {lane, 0, 6});
        auto* enemy = soldier.GetComponent<Enemy>();
        ASSERT_NE(enemy, nullptr);
        // Switched off before the shot, the gun must drop out of the blast, which lowers the
        // expected loss by its 10.
        if (!c.gunInRange) soldier.transform().Find("Gun")->gameObject().SetActive(false);
        auto* shell = pool.TakeBullet(BulletType::Explosive);
        ASSERT_NE(shell, nullptr);
        int lastHp = 0, reported = 0;
        shell->OnHitDamageable.Add(this, [&](Bullet&, BulletHitEventArgs args) {
            ++reported;
            lastHp = args.TargetCurrentHp();
        });
        shell->Shoot({lane, 1.3f, 0}, {lane, 1.3f, 6});
        world.RunFor(1.5f);
        EXPECT_EQ(enemy->CurrentHitPoints(), 100 - c.loss);
        // Several parts are hurt but the event is raised once per blast, so a listener must not
        // count it as hits.
        EXPECT_EQ(reported, 1);
        EXPECT_EQ(lastHp, 100 - c.loss) << "the last target's hit points, after every part was hit";
    }
}

// Two targets separate the two conditions: one is about 27 units beyond the landing point, the
// other under two units from it but on the Bullets layer.
TEST_F(ExplosiveBulletTest, ABlastWithNothingDamageableOnItsLayersInRangeReportsNothing) {
    BulletPool& pool = Pool();
    Wall({0, -0.5f, 0}, {40, 1, 40}, LayersIds::Default, "Floor");
    test::HitLog farAway, offTarget;
    farAway.Listen(Target({0, 1, 30}, {1, 1, 1}));
    offTarget.Listen(Target({1.5f, 0.5f, 3}, {0.5f, 0.5f, 0.5f}, LayersIds::Bullets));  // in range, not targeted
    Bullet* shell = pool.TakeBullet(BulletType::Explosive);
    ASSERT_NE(shell, nullptr);
    int reported = 0;
    shell->OnHitDamageable.Add(this, [&](Bullet&, BulletHitEventArgs) { ++reported; });
    shell->Shoot({0, 1, 0}, {0, 0, 3});
    world.RunFor(1.0f);
    // Shows that the shell did go off, without which the zero counts below would prove nothing.
    // Either state will do, because after one second it may already be back in the pool.
    EXPECT_TRUE(shell->hasReacted() || !shell->gameObject().activeSelf());
    EXPECT_EQ(farAway.Count(), 0);
    EXPECT_EQ(offTarget.Count(), 0);
    EXPECT_EQ(reported, 0);
}

TEST_F(ExplosiveBulletTest, AShellComesBackPointFourFiveSecondsAfterItsContact) {
    BulletPool& pool = Pool();
    Wall({0, -0.5f, 0}, {40, 1, 40}, LayersIds::Default, "Floor");
    Bullet* shell = pool.TakeBullet(BulletType::Explosive);
    ASSERT_NE(shell, nullptr);
    shell->Shoot({0, 1, 0}, {0, 0, 3});
    for (int i = 0; i < 120 && !shell->hasReacted(); ++i) world.Frame();
    ASSERT_TRUE(shell->hasReacted());
    const double reactedAt = world.Now();
    while (shell->gameObject().activeSelf() && world.Now() - reactedAt < 3.0) world.Frame();
    // The return is only seen at a frame's end, so one frame of 1/60 s is allowed either way,
    // about 0.433 to 0.467 s. A shell that never returns leaves the loop at 3 s and fails here.
    EXPECT_NEAR(world.Now() - reactedAt, 0.45, 1.0 / 60 + 1e-4);
}

TEST_F(ExplosiveBulletTest, AReusedShellIsShownAgainAndStartsAtRest) {
    auto launcher = Asset("combat_Launcher");
    // With a single shell in the pool, the second take has to hand out the one already fired,
    // which the test checks by pointer.
    launcher->AmountInPool = 1;
    BulletPool& pool = Pool();
    Wall({0, -0.5f, 0}, {40, 1, 40}, LayersIds::Default, "Floor");
    Bullet* shell = pool.TakeBullet(BulletType::Explosive);
    ASSERT_NE(shell, nullptr);
    shell->Shoot({0, 1, 0}, {0, 0, 3});
    world.RunFor(1.5f);
    ASSERT_FALSE(shell->gameObject().activeSelf());
    Bullet* again = pool.TakeBullet(BulletType::Explosive);
    ASSERT_EQ(again, shell);
    // Start and target share the height 5, so the launch has no vertical part, and no frame runs
    // before the checks, so gravity has not acted. Any y speed would be left over from the first
    // flight.
    again->Shoot({0, 5, 0}, {0, 5, 10});
    EXPECT_EQ(again->transform().Find("View")->localScale(), Vector3(1.0f));
    EXPECT_FALSE(again->hasReacted());
    const Vector3 v = again->GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(v.z, launcher->Speed / 1.0f, 1e-3f) << "the launch push alone, on mass 1";
    EXPECT_NEAR(v.y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace rb
