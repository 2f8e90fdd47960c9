// A soldier's damage half: body parts forwarding hits (head and gun changing them), hit points,
// haptics, the limp death with one OnDeath, armour that stops bullets, and its animation front.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/combat/Bullet.h"
#include "game/combat/LayersIds.h"
#include "game/core/VibrationHandler.h"
#include "game/enemies/Armor.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyAnimator.h"
#include "game/enemies/EnemyGunPart.h"
#include "game/enemies/EnemyHead.h"
#include "tests/game/combat/CombatFixture.h"
#include "tests/game/core/ContentFaults.h"

namespace rb {
namespace {

struct EnemyTest : test::CombatTest {
    GameObject& Soldier(const Vector3& at = Vector3(0.0f)) { return Place("combat_soldier", at); }
    // The path is relative to the soldier and must lead to a child with an EnemyPart, as neither
    // lookup is checked before it is used.
    static EnemyPart& Part(GameObject& soldier, const char* path) {
        return *soldier.transform().Find(path)->gameObject().GetComponent<EnemyPart>();
    }
};

TEST_F(EnemyTest, EachBodyPartPassesItsHitOnToTheSoldier) {
    // A head triples the damage and turns it into a headshot, but swallows an explosion without
    // raising its event. A gun halves it and rounds down, so 11 becomes 5 and 1 becomes 0. Body
    // and legs pass the hit on unchanged.
    struct Case {
        const char* part;
        int damage;
        BulletType type;
        int passed;  // what the part passes on and the soldier loses
        BulletType passedType;
        bool heard;  // the part raised its event at all
    };
    const Case cases[] = {
        {"Head", 10, BulletType::Rifle, 30, BulletType::Headshot, true},
        {"Head", 7, BulletType::MachineGun, 21, BulletType::Headshot, true},
        {"Head", 10, BulletType::Explosive, 0, BulletType::Explosive, false},
        {"Gun", 10, BulletType::Rifle, 5, BulletType::Rifle, true},
        {"Gun", 11, BulletType::Rifle, 5, BulletType::Rifle, true},
        {"Gun", 1, BulletType::Explosive, 0, BulletType::Explosive, true},
        {"Body", 10, BulletType::Rifle, 10, BulletType::Rifle, true},
        {"Legs", 7, BulletType::Explosive, 7, BulletType::Explosive, true},
    };
    float lane = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.part << " hit for " << c.damage);
        // A new soldier for each case, so the loss is always counted from a full 100.
        GameObject& soldier = Soldier({lane += 5.0f, 0, 0});
        auto& enemy = *soldier.GetComponent<Enemy>();
        test::HitLog partLog, soldierLog;
        EnemyPart& part = Part(soldier, c.part);
        partLog.Listen(part);
        soldierLog.Listen(enemy);
        EXPECT_EQ(part.Parent(), &enemy);
        part.TakeDamage(c.damage, c.type);
        ASSERT_EQ(partLog.Count(), c.heard ? 1 : 0);
        EXPECT_EQ(enemy.CurrentHitPoints(), 100 - c.passed);
        EXPECT_EQ(part.CurrentHitPoints(), enemy.CurrentHitPoints()) << "a part reads its soldier's hit points";
        // A hit swallowed by the part never reaches the soldier, so there are no log entries to
        // compare.
        if (!c.heard) continue;
        // The event carries the damage after the part has changed it: a head hit for 10 is heard
        // as 30.
        EXPECT_EQ(partLog.hits[0].damage, c.passed);
        EXPECT_EQ(partLog.hits[0].type, c.passedType);
        // The soldier announces even a hit of zero damage, as the gun hit for 1 shows: nothing is
        // lost, yet the event comes once.
        ASSERT_EQ(soldierLog.Count(), 1);
        EXPECT_EQ(soldierLog.hits[0].type, c.passedType);
    }
}

TEST_F(EnemyTest, TheSoldierAnnouncesAHitBeforeTakingIt) {
    GameObject& soldier = Soldier();
    auto& enemy = *soldier.GetComponent<Enemy>();
    int seenHp = 0;
    // Reads the hit points from inside the event. They are still 100 there, so a listener that
    // needs the new value has to subtract the damage itself.
    enemy.OnTakeDamage.Add(this, [&](int, BulletType) { seenHp = enemy.CurrentHitPoints(); });
    enemy.TakeDamage(40, BulletType::Rifle);
    EXPECT_EQ(seenHp, 100);
    EXPECT_EQ(enemy.CurrentHitPoints(), 60);
    EXPECT_TRUE(enemy.IsTakingHit);
}

TEST_F(EnemyTest, AHeadShotKillGoesLimpAndReportsHeadshotOnce) {
    // One unit thick and centred at -0.5, so its top lies at height 0, under the soldier's feet.
    Wall({0, -0.5f, 0}, {20, 1, 20}, LayersIds::Default, "Floor");
    GameObject& soldier = Soldier();
    auto& enemy = *soldier.GetComponent<Enemy>();
    std::vector<BulletType> deaths;
    enemy.OnDeath.Add(this, [&](IDamageable& who, BulletType type) {
        EXPECT_EQ(&who, &enemy);
        deaths.push_back(type);
    });
    // While the soldier lives, its part bodies are kinematic and follow the animation; physics
    // takes them over only at death.
    for (const Ref<EnemyPart>& part : enemy.enemyParts()) EXPECT_TRUE(part->rigidbody()->isKinematic());
    auto* animator = soldier.GetComponent<Animator>();
    ASSERT_TRUE(animator->enabled());

    enemy.TakeDamage(40, BulletType::Rifle);
    Part(soldier, "Head").TakeDamage(25, BulletType::Rifle);  // 75 as a head shot
    // 100 - 40 - 75 = -15: hit points are not held at zero, so being dead means zero or less and
    // not exactly zero.
    EXPECT_EQ(enemy.CurrentHitPoints(), -15);
    EXPECT_FALSE(enemy.IsAlive());
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0], BulletType::Headshot);
    EXPECT_TRUE(enemy.IsTakingHit);
    // The animator has to let go of the body, or it would keep posing the parts that physics is
    // now meant to move.
    EXPECT_FALSE(animator->enabled()) << "the pose freezes";
    ASSERT_EQ(enemy.enemyParts().size(), 5u);
    for (const Ref<EnemyPart>& part : enemy.enemyParts()) {
        SCOPED_TRACE(part->gameObject().name());
        EXPECT_FALSE(part->rigidbody()->isKinematic());
        EXPECT_TRUE(part->rigidbody()->useGravity());
        // Thrown by (up + a point of the unit circle in x and y) × 4.5: within 4.5 of straight up × 4.5.
        const Vector3 impulse = part->rigidbody()->velocity() * part->rigidbody()->mass();
        // No frame has run since the kill, so velocity times mass is still the bare impulse,
        // without gravity or contacts mixed in.
        EXPECT_NEAR(impulse.z, 0.0f, 1e-3f);
        // At the far side of the circle, for example, the throw is (1, 1, 0) × 4.5, which lies
        // exactly 4.5 away from (0, 4.5, 0). The small extra is for rounding.
        EXPECT_LE(glm::length(impulse - Vector3(0, 4.5f, 0)), 4.5f + 1e-3f);
        EXPECT_GT(glm::length(impulse), 1e-3f) << "thrown";
    }

    // A fresh log attached after the kill, so it can hold only what happens to the dead soldier,
    // first through a part and then directly.
    test::HitLog after;
    after.Listen(enemy);
    Part(soldier, "Body").TakeDamage(10, BulletType::Rifle);
    enemy.TakeDamage(1000, BulletType::Explosive);
    EXPECT_EQ(after.Count(), 0) << "a dead soldier ignores hits";
    // Still -15, so neither hit was taken off, and the death is not reported a second time.
    EXPECT_EQ(enemy.CurrentHitPoints(), -15);
    EXPECT_EQ(deaths.size(), 1u);
}

TEST_F(EnemyTest, AHeadShotPulsesMediumAndAnyOtherHitLight) {
    struct Case {
        BulletType type;
        const char* preset;
    };
    const Case cases[] = {{BulletType::Headshot, "Medium impact"},
                          {BulletType::Rifle, "Light impact"},
                          {BulletType::Explosive, "Light impact"},
                          {BulletType::EnemyBullet, "Light impact"}};
    GameObject& soldier = Soldier();
    auto& enemy = *soldier.GetComponent<Enemy>();
    // One frame runs before the first hit, so start-up is over when the pulses are counted.
    world.Frame();
    for (const Case& c : cases) {
        haptics.Clear();
        // One point per hit keeps the soldier alive through all four cases, as the dead ignore
        // hits.
        enemy.TakeDamage(1, c.type);
        world.Frame();
        // Compares the whole list, so a second pulse for the same hit would fail as much as a
        // wrong one. The pulse is looked for only after a frame has run.
        EXPECT_EQ(haptics.played, std::vector<std::string>{c.preset}) << static_cast<int>(c.type);
    }
}

TEST_F(EnemyTest, ASwitchedOffSoldierStopsHearingItsPartsUntilSwitchedOnAgain) {
    GameObject& soldier = Soldier();
    auto& enemy = *soldier.GetComponent<Enemy>();
    enemy.SetEnabled(false);
    // The part itself is still on and raises its event; it is the soldier that no longer listens.
    Part(soldier, "Body").TakeDamage(10, BulletType::Rifle);
    EXPECT_EQ(enemy.CurrentHitPoints(), 100);
    enemy.SetEnabled(true);
    Part(soldier, "Body").TakeDamage(10, BulletType::Rifle);
    // 90 and not 80: switching on again must subscribe to each part once, as a doubled
    // subscription would take the damage twice.
    EXPECT_EQ(enemy.CurrentHitPoints(), 90);
}

TEST_F(EnemyTest, OnlyThePartsActiveAtCreationBelongToTheSoldier) {
    ContentErrors errors;
    GameObject* original = library.LoadTemplate("combat_soldier", errors);
    ASSERT_NE(original, nullptr);
    // Changed in the template before the copy is made, because the soldier gathers its parts when
    // it is created. Switching the gun off on a finished soldier would come too late.
    original->transform().Find("Gun")->gameObject().SetActive(false);
    GameObject& soldier = world.scene.Instantiate(*original);
    auto& enemy = *soldier.GetComponent<Enemy>();
    // The usual five parts less the gun.
    EXPECT_EQ(enemy.enemyParts().size(), 4u);
    auto& gun = *soldier.transform().Find("Gun")->gameObject().GetComponent<EnemyGunPart>();
    EXPECT_EQ(gun.Parent(), nullptr);
    // A part without a parent can still be hit; the hit must simply lead nowhere.
    gun.TakeDamage(10, BulletType::Rifle);
    EXPECT_EQ(enemy.CurrentHitPoints(), 100);
}

TEST_F(EnemyTest, AHelmetStopsTheBulletThatBreaksItThenTheHeadTakesTheNext) {
    BulletPool& pool = Pool();
    GameObject& soldier = Soldier({0, 0, 10});
    auto& enemy = *soldier.GetComponent<Enemy>();
    GameObject& helmet = soldier.transform().Find("Head/Helmet")->gameObject();
    // The helmet is inactive in the template, so it is put on by hand here instead of leaving it
    // to the armour roll.
    helmet.SetActive(true);
    std::vector<BulletType> deaths;
    enemy.OnDeath.Add(this, [&](IDamageable&, BulletType type) { deaths.push_back(type); });

    // Straight at the head, 1.75 up: the helmet's sphere is met first.
    const Vector3 from(0, 1.75f, 0), head(0, 1.75f, 10);
    Bullet* first = pool.TakeBullet(BulletType::Rifle);
    first->Shoot(from, head);
    // Time enough for the bullet to cross the 10 units to the soldier.
    world.RunFor(0.3f);
    EXPECT_TRUE(first->hasReacted());
    EXPECT_FALSE(helmet.GetComponent<DestructableObject>()->IsAlive()) << "the helmet broke";
    // The breaking bullet is used up on the helmet: none of its damage carries over to the head
    // behind it.
    EXPECT_EQ(enemy.CurrentHitPoints(), 100) << "and stopped the bullet";

    // With the helmet gone, each bullet takes 30, the tripled head damage: 70, 40, 10 and then
    // -20. The fourth one kills, which gives the single death checked after the loop.
    for (int shot = 1; shot <= 4; ++shot) {
        Bullet* next = pool.TakeBullet(BulletType::Rifle);
        next->Shoot(from, head);
        world.RunFor(0.3f);
        EXPECT_EQ(enemy.CurrentHitPoints(), 100 - 30 * shot) << "head shot " << shot;
    }
    EXPECT_EQ(deaths, std::vector<BulletType>{BulletType::Headshot});
}

TEST_F(EnemyTest, ArmourIsRolledAtTheFirstFrameAndSkippedWithNoArmor) {
    ContentErrors errors;
    GameObject* original = library.LoadTemplate("combat_soldier", errors);
    ASSERT_NE(original, nullptr);
    // Copied before the template is changed on the next line, so this one keeps its _noArmor while
    // the hundred copies made later roll for armour.
    GameObject& bare = world.scene.Instantiate(*original);  // _noArmor in the template
    test::SetValue(*original->GetComponent<Armor>(), "_noArmor", false);
    std::vector<GameObject*> soldiers;
    for (int i = 0; i < 100; ++i) soldiers.push_back(&world.scene.Instantiate(*original, {i * 3.0f, 0, 0}, {}));
    // Nothing is worn straight after creation. The roll waits for the first frame, so code that
    // reads the armour earlier sees none.
    for (GameObject* s : soldiers) EXPECT_FALSE(s->transform().Find("Head/Helmet")->gameObject().activeSelf());
    world.Frame();

    std::map<ArmorType, int> outcomes;
    for (GameObject* s : soldiers) {
        const ArmorType type = s->GetComponent<Armor>()->armorType();
        ++outcomes[type];
        const bool helmet = s->transform().Find("Head/Helmet")->gameObject().activeSelf();
        const bool vest = s->transform().Find("Body/Vest")->gameObject().activeSelf();
        // The reported type and the pieces actually switched on must agree: a full set shows both,
        // a helmet or a vest only itself, and no armour neither.
        EXPECT_EQ(helmet, type == ArmorType::FullArmor || type == ArmorType::Helmet) << static_cast<int>(type);
        EXPECT_EQ(vest, type == ArmorType::FullArmor || type == ArmorType::ArmorVest) << static_cast<int>(type);
    }
    // Two fifths bare, a fifth each of the rest; loose bounds for 100 rolls.
    EXPECT_GT(outcomes[ArmorType::NoArmor], 25);
    // Of 100 rolls about 40 should be bare, with a standard deviation near 5, so these bounds lie
    // some three deviations out and a fair roll rarely crosses them.
    EXPECT_LT(outcomes[ArmorType::NoArmor], 55);
    for (ArmorType t : {ArmorType::FullArmor, ArmorType::Helmet, ArmorType::ArmorVest}) {
        // About 20 are expected of each, with a standard deviation of 4, so the lower bound is
        // again three deviations away.
        EXPECT_GT(outcomes[t], 8) << static_cast<int>(t);
        EXPECT_LT(outcomes[t], 35) << static_cast<int>(t);
    }
    EXPECT_EQ(bare.GetComponent<Armor>()->armorType(), ArmorType::NoArmor);
    EXPECT_FALSE(bare.transform().Find("Head/Helmet")->gameObject().activeSelf());
    EXPECT_FALSE(bare.transform().Find("Body/Vest")->gameObject().activeSelf());
}

TEST_F(EnemyTest, TheAnimationFrontPlaysTheSoldiersStates) {
    GameObject& soldier = Soldier();
    auto& front = *soldier.GetComponent<EnemyAnimator>();
    auto& animator = *soldier.GetComponent<Animator>();
    // The animator needs a frame before it reports its starting state.
    world.Frame();
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Drive"));

    front.PlayShoot();
    // During a cross-fade the new state is the next one, and it becomes the current one only when
    // the fade is over. That is why the current state is looked at after another 0.2 s.
    EXPECT_TRUE(animator.GetNextStateInfo().IsName("Shoot")) << "a cross-fade, not a jump";
    world.RunFor(0.2f);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Shoot"));
    front.PlayTakeHit();
    EXPECT_TRUE(animator.GetNextStateInfo().IsName("TakeHit"));
    world.RunFor(0.2f);
    front.PlayDrive();
    world.Frame();
    // After a single frame Drive is already the current state, where a cross-fade would still show
    // it as the next one.
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Drive")) << "played at once";

    std::map<std::string, int> wins;
    // The celebration is drawn at each call. An even draw gives about 20 of each in 40, so more
    // than 5 is a wide margin.
    for (int i = 0; i < 40; ++i) {
        front.PlayWin();
        world.Frame();
        ++wins[std::string(animator.GetCurrentStateInfo().name)];
    }
    EXPECT_GT(wins["Win"], 5);
    EXPECT_GT(wins["Win2"], 5);
    // The two counts make up all 40 calls, so no call was left in another state or played a third
    // one.
    EXPECT_EQ(wins["Win"] + wins["Win2"], 40);

    front.DisableAnimator();
    EXPECT_FALSE(animator.enabled());
}

// Shapes a soldier relies on, reported at load with the file and the field.
TEST(EnemyContentChecks, ASoldierMissingArmourOrAnAnimationIsALoadError) {
    // An armoured soldier wearing the listed pieces (of helmet and vest).
    auto armoured = [](const char* parts, bool noArmor) {
        // The pieces are passed as raw JSON, so a case can list one, both or none of the two
        // children. The children themselves are always there, and only the references to them
        // change.
        return std::string(R"({"name": "Soldier", "components": [{"type": "Armor", "_parts": [)") + parts +
               R"(], "_noArmor": )" + (noArmor ? "true" : "false") + R"(}],
                   "children": [{"name": "Helmet", "id": "helmet", "active": false, "components": [{"type": "DestructableObject"}]},
                                {"name": "Vest", "id": "vest", "active": false, "components": [{"type": "DestructableObject"}]}]})";
    };
    // A soldier whose animator plays assets/few_Animations.json, named in its field or found by it.
    auto animated = [](bool named) {
        // Without the field the EnemyAnimator has to find the Animator on its own object, which
        // leads to a different error path below.
        return std::string(R"({"name": "Soldier", "id": "soldier", "components": [
                   {"type": "Animator", "_controller": {"asset": "few_Animations"}},
                   {"type": "EnemyAnimator")") + (named ? R"(, "_animator": {"id": "soldier"})" : "") + "}]}";
    };
    // Builds a controller with just the given states, each with a one-second clip, so a case can
    // leave out exactly the state it is about.
    auto controller = [](std::initializer_list<const char*> states) {
        std::string list;
        for (const char* state : states)
            list += std::string(list.empty() ? "" : ", ") + R"({"_name": ")" + state + R"(", "_clip": {"_length": 1.0}})";
        return R"({"type": "AnimatorController", "_layers": [{"_states": [)" + list + "]}]}";
    };
    const std::string allStates = controller({"Drive", "Shoot", "TakeHit", "Win", "Win2"});
    struct Case {
        const char* name;
        // Order matters: the soldier's template comes last, because the error is expected in the
        // last file.
        std::vector<test::WrittenFile> files;
        const char* path;  // in the last file; "" when the content is right
        const char* message;
    };
    const Case cases[] = {
        {"an armoured soldier without its vest", {{"templates/soldier.json", armoured(R"({"id": "helmet"})", false)}},
         "/components/0/_parts", "needs the helmet and the vest (2 entries), has 1"},
        {"a soldier that never wears armour needs no pieces", {{"templates/soldier.json", armoured("", true)}}, "", ""},
        {"an armoured soldier with both pieces",
         {{"templates/soldier.json", armoured(R"({"id": "helmet"}, {"id": "vest"})", false)}}, "", ""},
        {"an animator without the second celebration",
         {{"assets/few_Animations.json", controller({"Drive", "Shoot", "TakeHit", "Win"})}, {"templates/soldier.json", animated(true)}},
         "/components/1/_animator", "the animator has no state \"Win2\""},
        {"the soldier's own animator, found when none is named",
         {{"assets/few_Animations.json", controller({"Shoot", "TakeHit", "Win", "Win2"})}, {"templates/soldier.json", animated(false)}},
         "/components/1", "the animator has no state \"Drive\""},
        {"an animator with every state", {{"assets/few_Animations.json", allStates}, {"templates/soldier.json", animated(true)}},
         "", ""},
    };
    for (const Case& c : cases) {
        const std::vector<ContentError> errors = test::ErrorsInWrittenFiles(c.files);
        // An empty path marks right content, where any error at all fails the case; its message is
        // printed to show which one.
        if (std::string(c.path).empty()) {
            EXPECT_TRUE(errors.empty()) << c.name << ": " << (errors.empty() ? "" : errors[0].ToString());
            continue;
        }
        // Exactly one error, so a single missing piece must not set off further reports. It is
        // also what makes reading errors[0] valid.
        ASSERT_EQ(errors.size(), 1u) << c.name;
        // A state missing from the controller is reported against the soldier that needs it, not
        // against the controller's own file.
        EXPECT_EQ(errors[0].file, c.files.back().relative) << c.name;
        // The path ends in the field when the animator was named there, and at the component when
        // it was found without one, since there is then no field to point at.
        EXPECT_EQ(errors[0].path, c.path) << c.name;
        // Only part of the message is compared, so its other wording may change freely.
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << c.name << ": " << errors[0].message;
    }
}

}  // namespace
}  // namespace rb
