// The scene's sound without a sound card: the mixer runs at the end of every frame for that
// frame's real time, sounds in the world are heard from the listener, and sources follow their
// objects.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Spatial.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

using test::TestWorld;

// Looping keeps the source playing however many frames a test runs, so it falls silent only when
// something stops it.
std::shared_ptr<Sound> LoopSound() {
    auto sound = std::make_shared<Sound>();
    SynthLayer hum;
    hum.Wave = Waveform::Triangle;
    hum.Pitch = 150.0f;
    hum.Sustain = 1.0f;
    sound->recipe.Layers.push_back(hum);
    sound->recipe.Loop = true;
    sound->recipe.Length = 0.5f;
    return sound;
}

// 4800 samples at 48 kHz last a tenth of a second. The constant level makes the loudness
// independent of where in the clip a frame falls.
std::shared_ptr<const AudioClip> Blip() {
    return std::make_shared<const AudioClip>("blip", std::vector<float>(4800, 0.25f), false);
}

// Left and right energy of the last frame's mix.
std::pair<double, double> Sides(const AudioSystem& audio) {
    double left = 0.0, right = 0.0;
    const auto mix = audio.lastMix();
    // Samples are interleaved left, right. Testing i + 1 keeps the pair inside the buffer, and an
    // empty mix gives zero for both sides.
    for (size_t i = 0; i + 1 < mix.size(); i += 2) {
        left += mix[i] * mix[i];
        right += mix[i + 1] * mix[i + 1];
    }
    return {left, right};
}

// The tests' pan signs rest on this pose: a positive x must be heard on the right.
GameObject& Camera(TestWorld& world) {
    GameObject& camera = world.Create("Main Camera");
    camera.SetTag("MainCamera");
    return camera;  // at the origin, looking along +Z: +X is to its right
}

TEST(AudioSystem, WithoutASoundCardTheMixerRunsForEachFramesRealTime) {
    TestWorld world;
    AudioSystem& audio = world.scene.System<AudioSystem>();
    // With a device open the frames would not mix, and the counts below would mean nothing.
    ASSERT_FALSE(audio.hasDevice());
    audio.Play(Blip(), {});
    world.RunFrames(60);
    // 60 frames make 48000 samples per side, so each frame mixes 800.
    EXPECT_EQ(audio.mixer().mixedFrames(), static_cast<uint64_t>(AudioClip::kSampleRate))
        << "a second of frames is a second of sound";
    // A level of 0.25 split at equal power gives about 0.18 on each side, comfortably over the
    // bound.
    EXPECT_GT(audio.mixer().masterMeter().peak, 0.1f);

    // Paused game time is still real time for the ears.
    world.scene.time().timeScale = 0.0f;
    world.RunFrames(60);
    // The count is cumulative: the second that passed with timeScale at 0 is added to the first.
    EXPECT_EQ(audio.mixer().mixedFrames(), static_cast<uint64_t>(2 * AudioClip::kSampleRate));
}

// SDL's silent driver stands in for a sound card: its thread pulls the mix on its own, and the
// frames do not mix a second time.
TEST(AudioSystem, WithSDLsSilentCardTheCardPullsTheMix) {
    // Must be set before OpenDevice, which picks the driver. The variable stays set for the rest
    // of the process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TestWorld world;
    AudioSystem& audio = world.scene.System<AudioSystem>();
    std::string error;
    ASSERT_TRUE(audio.OpenDevice(&error)) << error;
    EXPECT_EQ(audio.deviceDriver(), "dummy");
    const VoiceHandle voice = audio.Play(Blip(), {});
    EXPECT_TRUE(voice);
    world.RunFrames(3);
    EXPECT_TRUE(audio.lastMix().empty()) << "the frames leave the mixing to the card";
    // Waits for the card's thread, without measuring it: only that it pulls at all.
    for (int i = 0; i < 500 && audio.MixedFrames() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop above gives up after 500 waits of 10 ms, so a card that never pulls fails here
    // after about five seconds instead of hanging the test.
    EXPECT_GT(audio.MixedFrames(), 0u);
    audio.CloseDevice();
    EXPECT_FALSE(audio.hasDevice());
    world.RunFrames(1);
    EXPECT_FALSE(audio.lastMix().empty()) << "closed, the frames mix again";
}

TEST(AudioSystem, TheHistoryTellsWhatStartedInWhichFrame) {
    TestWorld world;
    AudioSystem& audio = world.scene.System<AudioSystem>();
    const auto blip = Blip();
    world.RunFrames(3);
    audio.Play(blip, {});
    // Read before another frame runs, so this is the frame in which Play was called.
    const int frame = world.scene.time().frameCount;
    world.RunFrames(2);
    EXPECT_EQ(audio.CountPlayed(blip.get(), frame), 1);
    EXPECT_EQ(audio.CountPlayed(blip.get(), frame + 1), 0);
    // A null clip matches any sound.
    EXPECT_EQ(audio.CountPlayed(nullptr, frame), 1);
}

TEST(AudioSystem, SoundsInTheWorldFallOffAndPanFromTheListener) {
    struct Case {
        Vector3 at;
        float gainFrom, gainTo;
        float panSign;
    };
    const Falloff falloff{4.0f, 80.0f, 0.8f};
    // The gain ranges bracket 4 divided by the distance: 4 / 8 = 0.5 to either side and 4 / 40 =
    // 0.1 ahead. At 2 m the sound is inside the full-volume distance, and at 200 m it is beyond
    // the 80 m limit.
    for (const Case& c : {Case{{0, 0, 2}, 1.0f, 1.0f, 0.0f}, Case{{8, 0, 0}, 0.45f, 0.55f, 1.0f},
                          Case{{-8, 0, 0}, 0.45f, 0.55f, -1.0f}, Case{{0, 0, 40}, 0.05f, 0.11f, 0.0f},
                          Case{{0, 0, 200}, 0.0f, 0.0f, 0.0f}}) {
        // A new world for each case keeps the history and the voices of one out of the next.
        TestWorld world;
        Camera(world);
        AudioSystem& audio = world.scene.System<AudioSystem>();
        audio.PlayAt(Blip(), {}, c.at, falloff);
        // No frame has run since PlayAt, so volume and pan are those worked out at the call. Even
        // the inaudible case must leave an entry for back() to read.
        const AudioSystem::Played played = audio.History().back();
        EXPECT_GE(played.volume, c.gainFrom) << c.at.x << "," << c.at.z;
        EXPECT_LE(played.volume, c.gainTo) << c.at.x << "," << c.at.z;
        // Pan is reduced to its sign, with anything within 0.05 of the centre counted as centred.
        EXPECT_EQ(played.pan > 0.05f ? 1.0f : played.pan < -0.05f ? -1.0f : 0.0f, c.panSign) << c.at.x << "," << c.at.z;
        EXPECT_TRUE(played.spatial);
    }
}

TEST(Spatial, TheFallOffIsSmoothAllTheWayToSilence) {
    const ListenerPose ears{};
    const Falloff falloff{4.0f, 80.0f, 0.8f};
    float last = 1.0f;
    // Runs on to 90 m, past the 80 m limit, so the arrival at silence is covered too.
    for (float d = 0.0f; d <= 90.0f; d += 0.25f) {
        const float gain = Spatialize(ears, {0, 0, d}, falloff).gain;
        EXPECT_LE(gain, last + 1e-6f) << "at " << d << " m it gets no louder further away";
        // A gain of 4 / d would be steepest just past 4 m, where one step loses 1 - 4 / 4.25,
        // about 0.06, so the bound leaves little room above that.
        EXPECT_LT(last - gain, 0.07f) << "at " << d << " m no step in loudness";
        last = gain;
    }
    EXPECT_EQ(last, 0.0f);
}

TEST(AudioSystem, AListenerComponentHearsFromItsOwnPlace) {
    TestWorld world;
    Camera(world);
    GameObject& ears = world.Create("Ears");
    // The sound at x = 10 lies midway between the ears at 20 and the camera at 0, so the sign of
    // the pan tells which of them heard it.
    ears.transform().SetPosition({20, 0, 0});
    ears.AddComponent<AudioListener>();
    AudioSystem& audio = world.scene.System<AudioSystem>();
    audio.PlayAt(Blip(), {}, {10, 0, 0}, {});
    EXPECT_LT(audio.History().back().pan, -0.05f) << "to the listener's left, though right of the camera";

    ears.SetActive(false);
    // Played with no frame in between: the listener has to be looked up at the call, not
    // remembered from the last frame.
    audio.PlayAt(Blip(), {}, {10, 0, 0}, {});
    EXPECT_GT(audio.History().back().pan, 0.05f) << "the camera hears again once the listener is gone";
}

TEST(AudioSource, ALoopFollowsItsObjectAcrossTheListener) {
    TestWorld world;
    Camera(world);
    GameObject& car = world.Create("Car");
    car.transform().SetPosition({6, 0, 3});
    AudioSource& engine = car.AddComponent<AudioSource>();
    engine.SetSound(LoopSound());
    engine.SetFalloff({4.0f, 60.0f, 0.8f});
    engine.Play();
    AudioSystem& audio = world.scene.System<AudioSystem>();
    // Ten frames give the pan time to settle, and Sides then measures the last one only.
    world.RunFrames(10);
    auto [left, right] = Sides(audio);
    EXPECT_GT(right, 2.0 * left) << "heard on the right";

    // The mirror image of the first place: distance and loudness stay the same and only the side
    // changes.
    car.transform().SetPosition({-6, 0, 3});
    world.RunFrames(10);
    std::tie(left, right) = Sides(audio);
    EXPECT_GT(left, 2.0 * right) << "and then on the left";

    engine.SetPitch(1.5f);
    EXPECT_TRUE(engine.isPlaying());
    car.SetActive(false);
    // Checked without running a frame, so the source must stop as part of being deactivated.
    EXPECT_FALSE(engine.isPlaying()) << "a disabled source falls silent";
}

}  // namespace
}  // namespace rb
