// The mixer: voices, channels, stealing, pausing and the limiter, mixed block by block as the sound
// card would pull them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"
#include "tests/support/AllocationCount.h"

namespace rb {
namespace {

// Drives a Mixer directly, with no scene or sound card. Clips with known samples are started
// through Play, MixFor pulls the output, and the tests judge the samples, the meters or the voice
// handles. Volumes, pauses and stops glide, and meters hold their peak until reset, so a check for
// silence first mixes past the glide, then calls ResetMeters, then mixes the stretch it judges.
// Play is handed a reference, so each test keeps its clips alive for as long as it mixes.
constexpr int kRate = AudioClip::kSampleRate;

// A full-scale tone, the loudest thing a clip can hold.
std::shared_ptr<AudioClip> Tone(float seconds, float hz = 220.0f, bool loop = false, float level = 1.0f) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = level * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / kRate);
    return std::make_shared<AudioClip>("tone", std::move(s), loop);
}

// With a constant level, any change in the output comes from the mixer's own gain, so gains and
// fades can be read straight from the samples.
std::shared_ptr<AudioClip> Level(float seconds, float level) {
    return std::make_shared<AudioClip>("level", std::vector<float>(static_cast<size_t>(seconds * kRate), level), false);
}

// The output of one MixFor call, with the measurements the tests take from it.
struct Mixed {
    std::vector<float> samples;  // interleaved stereo
    float Peak() const {
        float p = 0.0f;
        for (float s : samples) p = std::max(p, std::fabs(s));
        return p;
    }
    // Worth checking before Peak: std::max(p, NaN) returns p, so a NaN sample would slip through
    // the peak unnoticed.
    bool Finite() const {
        for (float s : samples)
            if (!std::isfinite(s)) return false;
        return true;
    }
    // Compares each sample with the one two places back, the same side's previous frame. It starts
    // at the second frame, so a jump between two MixFor calls is not measured.
    float LargestStep(int channel) const {
        float step = 0.0f;
        for (size_t i = 2 + static_cast<size_t>(channel); i < samples.size(); i += 2)
            step = std::max(step, std::fabs(samples[i] - samples[i - 2]));
        return step;
    }
    float Channel(int channel, size_t frame) const { return samples[frame * 2 + static_cast<size_t>(channel)]; }
};

// Mixed in the sound card's blocks of 512 frames.
Mixed MixFor(Mixer& mixer, int frames) {
    Mixed out;
    out.samples.resize(static_cast<size_t>(frames) * 2);
    for (int done = 0; done < frames;) {
        // The last block may be shorter: 1000 frames are mixed as 512 and 488.
        const int block = std::min(512, frames - done);
        mixer.Mix(out.samples.data() + static_cast<size_t>(done) * 2, block);
        done += block;
    }
    return out;
}

TEST(Mixer, AtFullLoadItKeepsTheNewestAndNeverExceedsFullScale) {
    Mixer mixer;
    std::vector<std::shared_ptr<AudioClip>> clips;
    std::vector<VoiceHandle> voices;
    for (int i = 0; i < 64; ++i) {
        // Each tone has its own pitch, so the peaks do not simply line up as copies of one wave
        // would.
        clips.push_back(Tone(1.0f, 110.0f + 7.0f * static_cast<float>(i)));
        voices.push_back(mixer.Play(*clips.back(), {}));
        ASSERT_TRUE(voices.back()) << "a new sound always gets a voice at equal priority";
        if (i % 16 == 15) MixFor(mixer, 64);  // some have already been heard when they are taken
    }
    // With a limit of 32, the 64 starts leave sounds 32 to 63 playing and count 32 as stolen.
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::kVoiceLimit);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(mixer.IsPlaying(voices[static_cast<size_t>(i)]), i >= 64 - Mixer::kVoiceLimit) << "sound " << i;
    EXPECT_EQ(mixer.stolenCount(), static_cast<uint64_t>(64 - Mixer::kVoiceLimit));

    const Mixed out = MixFor(mixer, kRate);
    ASSERT_TRUE(out.Finite());
    // Unlimited, the sum could come near 32 times full scale, so staying under 1 is the limiter's
    // work.
    EXPECT_LT(out.Peak(), 1.0f) << "32 full-scale tones summed stay inside full scale";
    // Guards against passing the check above by turning everything down to almost nothing.
    EXPECT_GT(out.Peak(), 0.5f) << "and are still heard";
    EXPECT_LT(mixer.masterMeter().peak, 1.0f);
}

TEST(Mixer, AVolumeOfZeroMutesThatChannelOnly) {
    struct Case {
        const char* muted;
        float effects, music, master;
    };
    for (const Case& c : {Case{"effects", 0.0f, 1.0f, 1.0f}, Case{"music", 1.0f, 0.0f, 1.0f}, Case{"master", 1.0f, 1.0f, 0.0f}}) {
        Mixer mixer;
        auto shot = Tone(0.5f, 300.0f, false, 0.5f);
        auto song = Tone(0.5f, 200.0f, true, 0.5f);
        mixer.Play(*shot, {.bus = AudioBus::Effects});
        mixer.Play(*song, {.bus = AudioBus::Music});
        mixer.SetBusVolume(AudioBus::Effects, c.effects);
        mixer.SetBusVolume(AudioBus::Music, c.music);
        mixer.SetMasterVolume(c.master);
        MixFor(mixer, 1024);  // past the glide to the new volumes
        // The meters still hold the peaks from before the glide ended. Without the reset a muted
        // channel would not read zero.
        mixer.ResetMeters();
        MixFor(mixer, 4096);
        // A channel's meter must read zero when the master is muted too, so it is measured after
        // the master volume.
        EXPECT_EQ(mixer.busMeter(AudioBus::Effects).peak > 0.0f, c.effects > 0.0f && c.master > 0.0f) << c.muted;
        EXPECT_EQ(mixer.busMeter(AudioBus::Music).peak > 0.0f, c.music > 0.0f && c.master > 0.0f) << c.muted;
        EXPECT_EQ(mixer.masterMeter().peak > 0.0f, c.master > 0.0f) << c.muted;
    }
}

// The first half fills the voices with low-priority shots around two protected sounds. The second
// fills them with one priority and tries a lower and an equal newcomer.
TEST(Mixer, AFightNeverTakesTheVoiceOfAClickOrTheMusic) {
    Mixer mixer;
    auto music = Tone(2.0f, 110.0f, true, 0.3f);
    auto click = Tone(0.2f, 1500.0f, false, 0.3f);
    auto shot = Tone(0.5f, 300.0f, false, 0.3f);
    const VoiceHandle song = mixer.Play(*music, {.bus = AudioBus::Music, .priority = 90});
    const VoiceHandle tap = mixer.Play(*click, {.priority = 50});
    // Only 20 blocks of 32 frames are mixed, 640 in all, while the click lasts 9600 and a shot
    // 24000. Nothing ends by itself, so a missing click could only have been stolen.
    for (int i = 0; i < 200; ++i) {
        mixer.Play(*shot, {});
        if (i % 10 == 0) MixFor(mixer, 32);
    }
    EXPECT_TRUE(mixer.IsPlaying(song));
    EXPECT_TRUE(mixer.IsPlaying(tap));
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::kVoiceLimit);

    // Full of sounds above it, a lower one finds no voice; an equal one takes the oldest.
    Mixer full;
    std::vector<VoiceHandle> high;
    for (int i = 0; i < Mixer::kVoiceLimit; ++i) high.push_back(full.Play(*click, {.priority = 50}));
    // An empty handle means no voice was given, and the refusal is counted as dropped, not stolen.
    EXPECT_FALSE(full.Play(*shot, {}));
    EXPECT_EQ(full.droppedCount(), 1u);
    EXPECT_TRUE(full.Play(*click, {.priority = 50}));
    // Among equals the oldest goes first, so the front of the list loses its voice and the back
    // keeps it.
    EXPECT_FALSE(full.IsPlaying(high.front()));
    EXPECT_TRUE(full.IsPlaying(high.back()));
}

TEST(Mixer, StoppingStealingAndVolumeChangesGlideInsteadOfClicking) {
    // A constant level is the worst case: any cut is a step of the full level.
    Mixer mixer;
    auto hum = Level(1.0f, 0.5f);
    const VoiceHandle voice = mixer.Play(*hum, {});
    MixFor(mixer, 1000);
    // Lowers the hum to about 0.5 * 0.1 * 0.707 = 0.035 on each side. A hard cut from there would
    // be a step of 0.035, over three times the bound below.
    mixer.SetVolume(voice, 0.1f);
    MixFor(mixer, 1000);
    mixer.Stop(voice);
    const Mixed out = MixFor(mixer, 1000);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_LT(out.LargestStep(0), 0.01f);
    // Frame 999 is the last of the 1000, so the fade must have reached exact zero by then.
    EXPECT_FLOAT_EQ(out.Channel(0, 999), 0.0f) << "and it does end";

    Mixer stealing;
    std::vector<std::shared_ptr<AudioClip>> hums;
    for (int i = 0; i < Mixer::kVoiceLimit; ++i) {
        // 32 voices of 0.02 sum to about 0.45 on each side, well inside full scale. One voice cut
        // at once would be a step of 0.014, seven times the bound below.
        hums.push_back(Level(1.0f, 0.02f));
        stealing.Play(*hums.back(), {});
    }
    MixFor(stealing, 1000);
    auto extra = Level(1.0f, 0.02f);
    stealing.Play(*extra, {});
    const Mixed taken = MixFor(stealing, 1000);
    EXPECT_LT(taken.LargestStep(0), 0.002f) << "the voice taken fades while the new one fades in";
}

// The shot's 4800 frames are the clock of this test: half are played before the pause, and far
// more than the rest pass during it.
TEST(Mixer, APauseHoldsPausableSoundsWhereTheyWereAndLetsTheOthersPlay) {
    Mixer mixer;
    auto game = Tone(0.1f, 400.0f, false, 0.5f);   // 4800 frames
    auto menu = Tone(0.5f, 800.0f, true, 0.5f);
    const VoiceHandle shot = mixer.Play(*game, {.pausable = true});
    mixer.Play(*menu, {.bus = AudioBus::Music, .pausable = false});
    MixFor(mixer, 2400);  // half of the shot
    mixer.SetPaused(true);
    MixFor(mixer, 1000);  // the fade
    // Drops the peak left by the shot and its fade, so the zero below speaks of the held time
    // only.
    mixer.ResetMeters();
    MixFor(mixer, 24000);
    EXPECT_EQ(mixer.busMeter(AudioBus::Effects).peak, 0.0f) << "held silent";
    EXPECT_GT(mixer.busMeter(AudioBus::Music).peak, 0.1f) << "the menu's sound goes on";
    EXPECT_TRUE(mixer.IsPlaying(shot)) << "half a second of pause is longer than the whole shot";

    mixer.SetPaused(false);
    mixer.ResetMeters();
    MixFor(mixer, 1000);
    EXPECT_GT(mixer.busMeter(AudioBus::Effects).peak, 0.1f) << "it goes on from where it was";
    // 1000 and 2400 frames since the pause ended are more than the 2400 the shot had left at most,
    // so it must be over.
    MixFor(mixer, 2400);
    EXPECT_FALSE(mixer.IsPlaying(shot));
}

// The expected length is the clip's frames times the card's rate over 48000, divided by the pitch:
// 4800 * 44100 / 48000 = 4410, and 4800 / 2 = 2400 at double pitch.
TEST(Mixer, PitchAndTheCardsRateSetHowLongASoundLasts) {
    struct Case {
        float pitch;
        int outputRate;
        int framesToEnd;  // of the card's frames
    };
    auto clip = Tone(0.1f);  // 4800 frames at 48 kHz
    for (auto [pitch, rate, frames] : {Case{1.0f, 48000, 4800}, Case{2.0f, 48000, 2400}, Case{0.5f, 48000, 9600},
                                       Case{1.0f, 44100, 4410}}) {
        Mixer mixer(rate);
        const VoiceHandle v = mixer.Play(*clip, {.pitch = pitch});
        // Stops 16 frames short, and the 32 mixed next end 16 frames past, so the end is pinned to
        // within 16 frames either way.
        MixFor(mixer, frames - 16);
        EXPECT_TRUE(mixer.IsPlaying(v)) << "pitch " << pitch << " at " << rate;
        MixFor(mixer, 32);
        EXPECT_FALSE(mixer.IsPlaying(v)) << "pitch " << pitch << " at " << rate;
    }
}

TEST(Mixer, PanPutsASoundOnOneSideAtEqualPower) {
    auto clip = Level(0.1f, 0.5f);
    struct Case {
        float pan;
        float left, right;
    };
    // Equal power: each side gets 0.5 * 0.707, about 0.354, and the two squares add up to 0.25,
    // the square of the full level.
    const float half = 0.5f * std::sqrt(0.5f);
    for (auto [pan, left, right] : {Case{-1.0f, 0.5f, 0.0f}, Case{0.0f, half, half}, Case{1.0f, 0.0f, 0.5f}}) {
        Mixer mixer;
        mixer.Play(*clip, {.pan = pan});
        const Mixed out = MixFor(mixer, 1000);
        // Frame 900 is past the fade-in and well before the clip's end at 4800, so the gain is
        // steady there.
        EXPECT_NEAR(out.Channel(0, 900), left, 1e-4f) << "pan " << pan;
        EXPECT_NEAR(out.Channel(1, 900), right, 1e-4f) << "pan " << pan;
    }
}

TEST(Mixer, AHandleOfASoundThatEndedDoesNothing) {
    Mixer mixer;
    // 48 frames long, so a single block of 512 plays it to the end.
    auto shortClip = Level(0.001f, 0.5f);
    auto longClip = Level(1.0f, 0.5f);
    const VoiceHandle gone = mixer.Play(*shortClip, {});
    MixFor(mixer, 512);
    EXPECT_FALSE(mixer.IsPlaying(gone));
    const VoiceHandle next = mixer.Play(*longClip, {});  // likely the same slot
    // Neither call on the old handle may reach the new sound, even if it took over the same voice.
    // A handle has to tell apart the sounds that used one slot in turn.
    mixer.Stop(gone);
    mixer.SetVolume(gone, 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(next));
    EXPECT_EQ(mixer.ClipOf(next), longClip.get());
    // A default-made handle stands for no sound and tests false.
    EXPECT_FALSE(VoiceHandle{});
}

TEST(Mixer, PlayingAndMixingAllocateNothing) {
    Mixer mixer;
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (int i = 0; i < 8; ++i) clips.push_back(Tone(0.5f, 100.0f * static_cast<float>(i + 1)));
    // 800 stereo frames are a sixtieth of a second at 48 kHz. The buffer and the clips are made
    // before the count starts, so only the mixer's own allocations can show up.
    std::vector<float> out(2 * 800);
    const uint64_t allocations = test::AllocationsDuring([&] {
        for (int frame = 0; frame < 600; ++frame) {
            // Six new sounds a frame, each lasting 30 frames, would need 180 voices, so the limit
            // is reached early and stealing goes on to the end.
            for (int i = 0; i < 6; ++i) mixer.Play(*clips[static_cast<size_t>((frame + i) % 8)], {.pan = 0.3f});
            // Changing the volume every frame keeps the glide at work, so that path is counted as
            // well.
            mixer.SetBusVolume(AudioBus::Effects, frame % 2 ? 0.8f : 1.0f);
            mixer.Mix(out.data(), 800);
        }
    });
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(mixer.stolenCount(), 0u) << "the voices were full, so stealing was measured too";
}

}  // namespace
}  // namespace rb
