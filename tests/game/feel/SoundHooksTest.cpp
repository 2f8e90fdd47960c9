// The game's parts heard without being changed: guns, buttons, money, the level windows and
// exploding props get their listeners when they appear; engines rise in pitch with speed; every
// sound is rendered when the game starts.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/combat/BulletData.h"
#include "game/combat/BulletPool.h"
#include "game/combat/ExplodeObject.h"
#include "game/combat/Weapon.h"
#include "game/economy/VictoryWindow.h"
#include "game/feel/EngineSound.h"
#include "game/feel/SoundHooks.h"
#include "game/feel/UiClickSound.h"
#include "game/feel/WeaponSounds.h"
#include "game/feel/WindowStinger.h"
#include "tests/game/feel/FeelWorld.h"

namespace rb {
namespace {

using test::FeelWorld;

// Loads a template by name and places a copy in the scene, under parent if one is given. Content
// errors are recorded as test failures, but a missing template throws: the function returns a
// reference, and gtest's ASSERT macros cannot be used in a function that returns a value.
GameObject& PlaceTemplate(FeelWorld& f, const char* name, Transform* parent = nullptr) {
    ContentErrors errors;
    GameObject* original = f.world.scene.System<ContentLibrary>().LoadTemplate(name, errors);
    EXPECT_TRUE(errors.empty()) << errors.ToString();
    if (!original) throw std::runtime_error(std::string("no template ") + name);
    return f.world.scene.Instantiate(*original, parent);
}

TEST(SoundBoard, EverySoundIsRenderedAtStartUpAndTheMusicPlays) {
    FeelWorld f;
    // Walks the cues by number, which relies on the enumerators running from 0 to Count without
    // gaps and on the name table being in the same order.
    for (int i = 0; i < static_cast<int>(FeelCue::Count); ++i) {
        const auto cue = static_cast<FeelCue>(i);
        ASSERT_NE(f.board().Cue(cue), nullptr) << EnumEntriesOf(cue)[static_cast<size_t>(i)].name << " has no sound";
        // No frame has run yet, so the clip must already exist once FeelWorld is built and not be
        // rendered on first use.
        EXPECT_NE(f.board().ClipOf(cue), nullptr) << "rendered before the first frame";
    }
    EXPECT_TRUE(f.audio().IsPlaying(f.board().music()));
    // Half a second of frames, so the music has been mixed before the bus meter is read.
    f.world.RunFrames(30);
    EXPECT_GT(f.audio().mixer().busMeter(AudioBus::Music).peak, 0.0f);
}

TEST(SoundBoard, ACueKeepsToItsOwnNumberOfVoicesAndItsSpacing) {
    FeelWorld f;
    const SoundCue& shot = *f.board().Cue(FeelCue::ShotRifle);
    std::vector<VoiceHandle> voices;
    // Three plays more than the cue allows, and each must return a live voice. The limit is
    // therefore kept by ending older voices, not by refusing new ones: with a limit of 4, seven
    // would start and the last four play on.
    for (int i = 0; i < shot.MaxVoices + 3; ++i) {
        voices.push_back(f.board().Play(FeelCue::ShotRifle));
        ASSERT_TRUE(voices.back());
    }
    int playing = 0;
    for (VoiceHandle v : voices) playing += f.audio().IsPlaying(v) ? 1 : 0;
    EXPECT_EQ(playing, shot.MaxVoices);
    EXPECT_TRUE(f.audio().IsPlaying(voices.back())) << "the newest is kept";

    const SoundCue& tick = *f.board().Cue(FeelCue::HitTick);
    // With an interval of 0 the refusal below would have nothing to test.
    ASSERT_GT(tick.MinInterval, 0.0f);
    EXPECT_TRUE(f.board().Play(FeelCue::HitTick));
    EXPECT_FALSE(f.board().Play(FeelCue::HitTick)) << "too soon after the last";
    // The extra 0.02 s is a little over one frame at 60 a second, so the interval has surely
    // passed.
    f.world.RunFor(tick.MinInterval + 0.02f);
    EXPECT_TRUE(f.board().Play(FeelCue::HitTick));
}

// Fires the gun until it has no bullets left and matches the sounds to what the weapon did.
// Nothing here adds WeaponSounds; it must be on the gun after the first frame.
TEST(SoundHooks, AGunIsHeardWhenItShootsReloadsAndRunsDry) {
    FeelWorld f;
    auto rifle = f.world.scene.System<ContentLibrary>().LoadAsset<BulletData>("aim_Rifle");
    BulletPool& pool = *PlaceTemplate(f, "aim_bullet_pool").GetComponent<BulletPool>();
    GameObject& hands = PlaceTemplate(f, "aim_hands");
    Weapon& weapon = *hands.GetComponent<Weapon>();
    f.world.Frame();
    ASSERT_NE(hands.GetComponent<WeaponSounds>(), nullptr) << "the gun got its ears when it appeared";
    // Two bullets in the clip and two more for the level make four shots, with a single reload
    // after the second. The values are set before Init() hands the data to the weapon.
    rifle->BulletsInOneClip = 2;
    rifle->BulletsForOneLevel = 2;
    rifle->InfiniteBullets = false;
    rifle->DelayBetweenBullets = 0.1f;
    rifle->ReloadTime = 0.5f;
    weapon.Init(rifle, pool);

    const Vector3 ahead = hands.transform().position() + Vector3(0, 0, 30);
    int shots = 0, reloads = 0;
    // TryShoot() is called every frame and returns null while the gun waits between bullets or
    // reloads. The cap of 300 frames, 5 s, ends the loop if the gun never runs dry.
    for (int i = 0; i < 300 && !weapon.NoBullets(); ++i) {
        const bool fired = weapon.TryShoot(ahead, false) != nullptr;
        // Read before Frame() moves the counter on, so the sound is looked for from the frame in
        // which the shot was fired.
        const int shotFrame = f.frame();
        f.world.Frame();
        if (fired) {
            ++shots;
            EXPECT_EQ(test::Played(f.world, FeelCue::ShotRifle, shotFrame), 1) << "shot " << shots << " in its frame";
        }
        // Asks about the newest frame only, so adding up over the loop counts a reload once.
        reloads += test::Played(f.world, FeelCue::Reload, f.frame());
    }
    EXPECT_EQ(shots, 4);
    EXPECT_EQ(reloads, 1) << "one reload between the two clips";
    EXPECT_EQ(test::Played(f.world, FeelCue::EmptyClip), 1) << "the last bullet, and a dry click";
}

TEST(SoundHooks, ButtonsClickMoneyRingsAndTheVictoryWindowPlaysItsStinger) {
    FeelWorld f;
    GameObject& canvas = f.world.Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& play = f.world.Create("Play", &canvas.transform());
    play.AddComponent<RectTransform>().SetSizeDelta({300, 120});
    play.AddComponent<Image>();
    Button& button = play.AddComponent<Button>();
    // The click listener is attached when the button appears, so one frame has to pass before it
    // can be looked for.
    f.world.Frame();
    ASSERT_NE(play.GetComponent<UiClickSound>(), nullptr);
    f.Tap(button);
    EXPECT_EQ(test::Played(f.world, FeelCue::UiClick), 1);

    const int frame = f.frame();
    ResourceHandler::AddResource(Enums::ResourceType::Money, 25, false, Vector3(0.0f));
    // No frame runs between the payment and this check: the coin sounds within the AddResource()
    // call.
    EXPECT_EQ(test::Played(f.world, FeelCue::Coin, frame), 1);

    GameObject& window = PlaceTemplate(f, "economy_victory_window");
    f.world.Frame();
    ASSERT_NE(window.GetComponent<WindowStinger>(), nullptr);
    EXPECT_EQ(window.GetComponent<WindowStinger>()->cue(), FeelCue::Win);
    window.GetComponent<VictoryWindow>()->Enable(true, 0.0f, 0.0f);
    f.world.RunFrames(3);
    EXPECT_EQ(test::Played(f.world, FeelCue::Win), 1);
    // The window's stinger must be the winning one alone; a window that played both cues would
    // pass the line above.
    EXPECT_EQ(test::Played(f.world, FeelCue::Lose), 0);
}

TEST(SoundHooks, ABarrelIsHeardInTheFrameItBlowsUp) {
    FeelWorld f;
    GameObject& barrel = PlaceTemplate(f, "combat_barrel");
    barrel.transform().SetPosition({-10, 0, 15});
    // The barrel was moved through its transform, so physics is told of the new place before any
    // frame runs.
    Physics::SyncTransforms();
    f.world.Frame();
    f.world.Frame();
    // Placing the barrel must make no sound, or the counts below would not belong to the
    // explosion.
    EXPECT_EQ(test::Played(f.world, FeelCue::Explosion), 0);
    barrel.GetComponent<ExplodeObject>()->TakeDamage(1000, BulletType::Rifle);
    // The sound is expected in the frame that follows the damage, hence the + 1 before Frame() is
    // called.
    const int frame = f.frame() + 1;
    f.world.Frame();
    EXPECT_EQ(test::Played(f.world, FeelCue::Explosion, frame), 1);
    // The barrel stands at x = -10, to the left, and a negative pan is the left side. The newest
    // entry in the history is the explosion.
    EXPECT_LT(f.audio().History().back().pan, -0.05f) << "from its side";
    f.world.RunFrames(10);
    EXPECT_EQ(test::Played(f.world, FeelCue::Explosion), 1) << "once";
}

// Pitch climbs in a straight line from 0.7 at rest to 1.6 at 30 m/s, then stays there. At 15 m/s
// it is 0.7 + 0.9 × 15 / 30 = 1.15, and 90 m/s still gives 1.6.
TEST(EngineSound, ThePitchRisesWithSpeedUpToTheTop) {
    FeelWorld f;
    GameObject& car = f.world.Create("Car");
    car.transform().SetPosition({0, 0, 10});
    EngineSound& engine = car.AddComponent<EngineSound>();
    struct Case {
        float speed;
        float pitch;
    };
    for (auto [speed, pitch] : {Case{0.0f, 0.7f}, Case{15.0f, 1.15f}, Case{30.0f, 1.6f}, Case{90.0f, 1.6f}}) {
        for (int i = 0; i < 60; ++i) {  // measured from the car's own movement
            // One frame's share of the speed: at 30 m/s the car moves 0.5 units a frame. The 60
            // frames give the measured speed a full second to settle.
            car.transform().SetPosition(car.transform().position() + Vector3(0, 0, speed / 60.0f));
            f.world.Frame();
        }
        EXPECT_NEAR(engine.speed(), speed, 0.01f);
        EXPECT_NEAR(engine.currentPitch(), pitch, 0.02f) << speed << " m/s";
        // The jump home is itself a movement, 90 units after the fastest case. Its effect on the
        // measured speed has to be gone by the end of the next case's 60 frames.
        car.transform().SetPosition({0, 0, 10});
        f.world.Frame();
    }
    EXPECT_TRUE(f.audio().IsPlaying(engine.voice()));
    engine.SetSpeed(30.0f);  // a car that knows its speed says so
    f.world.Frame();
    // The car is standing still, so 30 can only come from SetSpeed(), which must win over the
    // measurement.
    EXPECT_FLOAT_EQ(engine.speed(), 30.0f);
    car.SetActive(false);
    // Checked without running a frame: switching the car off has to silence its engine at once.
    EXPECT_FALSE(f.audio().IsPlaying(engine.voice()));
}

}  // namespace
}  // namespace rb
