// The kill recorder on the real engine: kills made through the soldiers' and cars' own damage,
// payments read from the store's events, banners read from the screen.
#include <numeric>
#include <string>
#include <vector>

#include "tests/game/combat/KillRecorderFixture.h"

namespace rb {
namespace {

using test::KillRecorderTest;
using test::RunWorld;

// Comfortably inside and past the one-second streak window of run_kill_level.
constexpr float kWithinWindow = 0.9f;
constexpr float kPastWindow = 1.1f;

int Sum(const std::vector<int>& amounts, size_t from = 0) {
    return std::accumulate(amounts.begin() + static_cast<std::ptrdiff_t>(from), amounts.end(), 0);
}

TEST_F(KillRecorderTest, AHeadShotFirstKillPaysTheHeadShotThenFirstBloodWithTwoBanners) {
    world.Frame();
    Enemy& soldier = Soldier(1);
    Kill(soldier, BulletType::Headshot);

    EXPECT_EQ(payments, (std::vector<int>{20, 15})) << "the head shot is paid before the streak";
    EXPECT_EQ(Money(), 35);
    // The head-shot banner came first: it started and was cut short by first blood.
    EXPECT_EQ(RewardLine(), "$ 20");
    EXPECT_GT(Picture("HeadShot").transform().localScale().x, 1.0f);
    world.Frame();
    EXPECT_EQ(Shown(), "FirstBlood");
    EXPECT_EQ(RewardLine(), "$ 15");
    EXPECT_EQ(recorder->KillCounter(), 1);
    EXPECT_EQ(recorder->HeadShotCounter(), 1);
    EXPECT_EQ(recorder->TotalDamageDone(), 100);

    // A victim that reports its death again is not paid again.
    soldier.OnDeath.Raise(soldier, BulletType::Headshot);
    EXPECT_EQ(payments.size(), 2u);
    EXPECT_EQ(recorder->KillCounter(), 1);
}

// The streak's table, kill by kill, within one unbroken streak.
TEST_F(KillRecorderTest, TenKillsInOneStreakPayTheStreakTable) {
    struct Step {
        int paid;
        const char* banner;  // "" : none, the banner on screen is left alone
    };
    const Step steps[] = {{15, "FirstBlood"}, {25, "DoubleKill"}, {45, "TripleKill"}, {0, ""}, {85, "ComboKill"},
                          {0, ""},            {25, "DoubleKill"}, {45, "TripleKill"}, {0, ""}, {85, "ComboKill"}};
    world.Frame();
    for (int kill = 1; kill <= 10; ++kill) {
        const Step& step = steps[kill - 1];
        const size_t before = payments.size();
        const std::string shownBefore = Shown();
        Kill(Soldier(kill), BulletType::Rifle);
        EXPECT_EQ(Sum(payments, before), step.paid) << "kill " << kill;
        EXPECT_LE(payments.size() - before, 1u) << "kill " << kill;
        world.Frame();
        if (*step.banner) {
            EXPECT_EQ(Shown(), step.banner) << "kill " << kill;
            EXPECT_LT(Alpha(step.banner), 1.0f) << "kill " << kill << ": a fresh banner fades in";
            EXPECT_EQ(RewardLine(), "$ " + std::to_string(step.paid)) << "kill " << kill;
        } else {
            EXPECT_EQ(Shown(), shownBefore) << "kill " << kill;
            EXPECT_EQ(Alpha(shownBefore), 1.0f) << "kill " << kill << ": the banner on screen was not replayed";
        }
        world.RunFor(0.2f);
    }
    EXPECT_EQ(Money(), 325);
    EXPECT_EQ(recorder->KillCounter(), 10);
    EXPECT_EQ(recorder->ComboKillCounter(), 4) << "a combo kill starts the count over before it is compared";
}

TEST_F(KillRecorderTest, AKillAfterTheWindowLapsedStartsANewStreakWithoutFirstBlood) {
    world.Frame();
    Kill(Soldier(1), BulletType::Rifle);
    world.RunFor(kPastWindow);
    const size_t afterFirst = payments.size();
    Kill(Soldier(2), BulletType::Rifle);
    EXPECT_EQ(payments.size(), afterFirst) << "first blood is paid once per level";
    world.RunFor(kWithinWindow);
    Kill(Soldier(3), BulletType::Rifle);
    EXPECT_EQ(payments, (std::vector<int>{15, 25})) << "the third kill is the new streak's second";
    EXPECT_EQ(recorder->ComboKillCounter(), 2);
}

// Each kill opens the window afresh: kills 0.9 s apart stay one streak long after the first second.
TEST_F(KillRecorderTest, EveryKillRestartsTheWindow) {
    world.Frame();
    for (int kill = 1; kill <= 5; ++kill) {
        Kill(Soldier(kill), BulletType::Rifle);
        world.RunFor(kWithinWindow);
    }
    EXPECT_EQ(payments, (std::vector<int>{15, 25, 45, 85}));
}

TEST_F(KillRecorderTest, OnlyAHeadShotPaysForItsKindAmongTheSoldiersKills) {
    struct Case {
        BulletType kind;
        int paid;
        const char* banner;
    };
    const Case cases[] = {{BulletType::Rifle, 0, ""},     {BulletType::MachineGun, 0, ""}, {BulletType::Explosive, 0, ""},
                          {BulletType::EnemyBullet, 0, ""}, {BulletType::Headshot, 20, "HeadShot"},
                          {BulletType::Left, 0, ""},      {BulletType::Right, 0, ""},      {BulletType::Down, 0, ""}};
    world.Frame();
    Kill(Soldier(12), BulletType::Rifle);  // first blood spent
    int number = 1;
    for (const Case& c : cases) {
        world.RunFor(kPastWindow + 1.6f);  // the streak and the last banner over
        const size_t before = payments.size();
        Kill(Soldier(number++), c.kind);
        EXPECT_EQ(Sum(payments, before), c.paid) << "kind " << static_cast<int>(c.kind);
        world.Frame();
        EXPECT_EQ(Shown(), c.banner) << "kind " << static_cast<int>(c.kind);
    }
    EXPECT_EQ(recorder->KillCounter(), 9);
    EXPECT_EQ(recorder->HeadShotCounter(), 1);
    EXPECT_EQ(recorder->GrenadeKillCounter(), 1);
    EXPECT_EQ(recorder->TotalDamageDone(), 900);
}

TEST_F(KillRecorderTest, BossPartsAreUnpaidAndTheirBossPaysItsOwnReward) {
    world.Frame();
    RoadCar& bossCar = Car("Boss Car");
    Kill(Crew(bossCar, "Gunner L"), BulletType::Headshot);
    world.Frame();
    EXPECT_TRUE(payments.empty()) << "a boss part pays nothing";
    EXPECT_EQ(recorder->KillCounter(), 0);
    EXPECT_EQ(Shown(), "");

    Kill(Soldier(1), BulletType::Rifle);  // first blood, then the streak runs out
    struct Case {
        const char* boss;
        const char* banner;
    };
    int kills = 1;
    for (Case c : {Case{"Boss Car", "BossKillCar"}, Case{"Boss Copter", "BossKill"}}) {
        world.RunFor(kPastWindow);
        const size_t before = payments.size();
        RoadCar& boss = Car(c.boss);
        Blow(boss);
        world.RunFrames(2);
        EXPECT_FALSE(Crew(boss, "Driver").IsAlive()) << c.boss << ": its crew went with it";
        EXPECT_EQ(std::vector<int>(payments.begin() + static_cast<std::ptrdiff_t>(before), payments.end()),
                  std::vector<int>{120})
            << c.boss << ": the boss alone, its crew unpaid";
        EXPECT_EQ(Shown(), c.banner) << c.boss;
        EXPECT_EQ(RewardLine(), "$ 120") << c.boss;
        EXPECT_EQ(recorder->KillCounter(), ++kills) << c.boss << ": one kill, not the crew's";
    }
    EXPECT_EQ(recorder->GrenadeKillCounter(), 0);
}

TEST_F(KillRecorderTest, TheCrewOfABlownCarAreGrenadeKillsOfOneStreak) {
    world.Frame();
    RoadCar& car = Car();
    Blow(car);
    for (const char* seat : {"Driver", "Gunner L", "Gunner R"}) EXPECT_FALSE(Crew(car, seat).IsAlive()) << seat;
    EXPECT_EQ(payments, (std::vector<int>{15, 25, 45})) << "first blood, double and triple kill";
    EXPECT_EQ(recorder->GrenadeKillCounter(), 3);
    EXPECT_EQ(recorder->KillCounter(), 3) << "the car itself is not recorded";
    EXPECT_EQ(recorder->TotalDamageDone(), 300);
    EXPECT_EQ(recorder->ComboKillCounter(), 3);
    world.RunFrames(3);
    EXPECT_EQ(Shown(), "TripleKill");
    EXPECT_EQ(RewardLine(), "$ 45");

    // The streak goes on: the fourth kill pays nothing for it, the fifth the combo kill.
    Kill(Soldier(1), BulletType::Headshot);
    Kill(Soldier(2), BulletType::Rifle);
    EXPECT_EQ(payments, (std::vector<int>{15, 25, 45, 20, 85}));
}

TEST_F(KillRecorderTest, OnlyTheSoldiersOfItsOwnLevelAtItsFirstFrameCount) {
    // Another level beside this one under the holder, and a soldier left of one outside any level.
    GameObject& otherLevel = world.Create("Other level", &holder.transform());
    otherLevel.AddComponent<Level>();
    Enemy& stranger = *run.Place("run_soldier", &otherLevel.transform()).GetComponent<Enemy>();
    Enemy& leftOver = *run.Place("run_soldier", &holder.transform()).GetComponent<Enemy>();
    world.Frame();
    Enemy& late = *run.Place("run_soldier", &root->transform()).GetComponent<Enemy>();
    world.Frame();

    ContentErrors errors;
    GameObject* dormant = run.library.LoadTemplate("run_kill_level", errors);
    ASSERT_NE(dormant, nullptr);
    ASSERT_TRUE(dormant->isTemplate());
    EXPECT_FALSE(RunWorld::Get<Enemy>(*dormant, "Soldiers/Soldier 1").OnDeath.HasHandlers())
        << "the level's dormant template is not listened to";

    for (Enemy* soldier : {&stranger, &leftOver, &late}) Kill(*soldier, BulletType::Headshot);
    EXPECT_TRUE(payments.empty());
    EXPECT_EQ(recorder->KillCounter(), 0);

    // The soldier in reserve was inactive at the first frame, and counts.
    Reserve().gameObject().SetActive(true);
    Kill(Reserve(), BulletType::Headshot);
    EXPECT_EQ(payments, (std::vector<int>{20, 15}));
}

// Leaving the active hierarchy ends the streak window with its host; coming back must not carry
// the old streak on as if the window had never closed.
TEST_F(KillRecorderTest, AStreakCutShortByTheRecorderGoingAwayDoesNotGoOn) {
    world.Frame();
    Kill(Soldier(1), BulletType::Rifle);
    GameObject& recorderObject = recorder->gameObject();
    recorderObject.SetActive(false);
    world.RunFor(kPastWindow);
    recorderObject.SetActive(true);
    Kill(Soldier(2), BulletType::Rifle);
    EXPECT_EQ(payments, (std::vector<int>{15})) << "a new streak's first kill";
    Kill(Soldier(3), BulletType::Rifle);
    EXPECT_EQ(payments, (std::vector<int>{15, 25}));
}

}  // namespace
}  // namespace rb
