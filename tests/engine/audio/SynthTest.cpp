// The synthesiser: what every sound of the game is made of, rendered the way the game renders it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/Sound.h"
#include "engine/audio/Synth.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentNames.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

// Turns seconds into sample counts: a sound of t seconds is expected to hold t * kRate samples,
// cut to a whole number.
constexpr int kRate = AudioClip::kSampleRate;

// Covers the half-open range [from, to), with the end clamped to the size; an empty range gives 0.
// A NaN sample leaves the peak unchanged, because std::max keeps its first argument when the
// comparison is false, so a good peak does not prove the samples finite.
float PeakOf(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float peak = 0.0f;
    for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::fabs(s[i]));
    return peak;
}

// Sums in double so that small squares are not lost in a long sum. An end past the sound is
// clamped, and an empty range gives 0 instead of dividing by zero.
float RmsOf(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0.0;
    to = std::min(to, s.size());
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.0f;
}

// The largest jump between neighbouring samples: a click is a jump far above the sound's own.
float LargestStep(const std::vector<float>& s) {
    float step = 0.0f;
    for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

// Length, Loop, Seed and Peak keep their defaults; each test changes just the setting it is about.
SynthRecipe OneLayer(Waveform wave, float pitch = 440.0f) {
    SynthRecipe r;
    SynthLayer l;
    l.Wave = wave;
    l.Pitch = pitch;
    l.Attack = 0.005f;
    l.Decay = 0.3f;
    r.Layers.push_back(l);
    return r;
}

// Every "Sound" asset the game ships, by name.
std::vector<std::string> GameSounds() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(DefaultContentFolder() / "assets")) {
        std::ifstream in(entry.path());
        // The false turns parse exceptions off: malformed text comes back as a discarded value,
        // which is not an object. The is_object test has to come first, since value() throws on
        // other kinds of JSON.
        const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
        if (json.is_object() && json.value("type", "") == "Sound") names.push_back(entry.path().stem().string());
    }
    // Directory iteration has no specified order; sorting keeps the order of the checks the same
    // on each machine.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Synth, EveryWaveformRendersFiniteAndScaledToItsPeak) {
    for (Waveform wave : {Waveform::Sine, Waveform::Triangle, Waveform::Square, Waveform::Saw, Waveform::Noise}) {
        SynthRecipe r = OneLayer(wave);
        r.Peak = 0.6f;
        const std::vector<float> s = Synthesize(r);
        ASSERT_FALSE(s.empty());
        // Has to come before the peak check, since PeakOf passes over NaN samples.
        for (float v : s) ASSERT_TRUE(std::isfinite(v)) << static_cast<int>(wave);
        EXPECT_NEAR(PeakOf(s), 0.6f, 1e-4f) << "wave " << static_cast<int>(wave);
        EXPECT_GT(RmsOf(s, 0, s.size()), 0.01f) << "wave " << static_cast<int>(wave);
    }
}

TEST(Synth, TheSameRecipeGivesTheSameSamplesEveryTime) {
    SynthRecipe r = OneLayer(Waveform::Noise);
    r.Layers.push_back(OneLayer(Waveform::Saw, 97.0f).Layers[0]);
    // Compares the floats exactly, with no tolerance: two renders of one recipe must agree in each
    // sample.
    EXPECT_EQ(Synthesize(r), Synthesize(r));
    SynthRecipe other = r;
    other.Seed = 2;
    EXPECT_NE(Synthesize(r), Synthesize(other)) << "the seed is what makes noise differ";
}

TEST(Synth, OneShotsStartAndEndInSilence) {
    SynthRecipe r = OneLayer(Waveform::Square, 180.0f);
    r.Layers[0].Sustain = 1.0f;
    r.Layers[0].Hold = 0.2f;  // held at full level, then cut by the end of the sound
    r.Length = 0.15f;
    const std::vector<float> s = Synthesize(r);
    ASSERT_EQ(s.size(), static_cast<size_t>(0.15f * kRate));
    EXPECT_LT(std::fabs(s.front()), 1e-3f);
    EXPECT_LT(std::fabs(s.back()), 1e-3f) << "a sound cut short still fades out";
}

TEST(Synth, ALoopRunsFromItsEndIntoItsStartWithoutAJump) {
    // 61.3 Hz does not fit a whole number of times into the loop: without the crossfade the seam
    // would jump.
    SynthRecipe r = OneLayer(Waveform::Saw, 61.3f);
    r.Layers[0].Sustain = 1.0f;
    // A raw saw drops from top to bottom once a period, and that drop would be the largest step,
    // making the seam limit below too loose to catch a jump. The filter smooths it. At 61.3 Hz the
    // half-second loop holds 30.65 periods, so the phase at its end does not meet the phase at its
    // start.
    r.Layers[0].LowPass = 800.0f;
    r.Loop = true;
    r.Length = 0.5f;
    const std::vector<float> s = Synthesize(r);
    ASSERT_EQ(s.size(), static_cast<size_t>(0.5f * kRate));
    const float seam = std::fabs(s.front() - s.back());
    EXPECT_LT(seam, 3.0f * LargestStep(s) + 1e-4f);
    EXPECT_GT(RmsOf(s, 0, s.size()), 0.05f) << "a held layer sounds through the whole loop";
}

TEST(Synth, TrackNotesSoundOnTheirStepsAndRestsAreQuiet) {
    SynthRecipe r;
    SynthLayer pluck;
    pluck.Wave = Waveform::Triangle;
    pluck.Pitch = 220.0f;
    pluck.Attack = 0.002f;
    pluck.Decay = 0.08f;
    r.Layers.push_back(pluck);
    r.Tempo = 120.0f;  // half a second a beat
    // Four steps of half a second fill the two seconds: A4 starts at 0 s, the dots rest at 0.5 s
    // and 1.0 s, and C5 starts at 1.5 s. The quiet window opens at 0.6 s to give the first note
    // time to die away.
    r.Tracks.push_back({0, 1.0f, "A4 . . C5", 1.0f, 0.0f});
    r.Length = 2.0f;
    const std::vector<float> s = Synthesize(r);
    const auto at = [](float seconds) { return static_cast<size_t>(seconds * kRate); };
    EXPECT_GT(RmsOf(s, at(0.0f), at(0.05f)), 0.05f) << "the first note";
    EXPECT_LT(RmsOf(s, at(0.6f), at(1.4f)), 0.005f) << "the rests";
    EXPECT_GT(RmsOf(s, at(1.5f), at(1.55f)), 0.05f) << "the note on the fourth step";
}

TEST(Synth, NotesAreNamedTheWayMusiciansNameThem) {
    struct Case {
        const char* token;
        int note;
    };
    // Twelve notes to an octave, with C-1 as 0: Eb3 is (3 + 1) * 12 + 3 = 51 and B-1 is 0 * 12 +
    // 11 = 11. A plain number is taken as the note itself up to 127. The result -1 means "not a
    // note", as for a missing octave or an accidental written after it.
    for (auto [token, note] : {Case{"A4", 69}, Case{"C4", 60}, Case{"C#4", 61}, Case{"Eb3", 51}, Case{"B-1", 11},
                               Case{"60", 60}, Case{"127", 127}, Case{"128", -1}, Case{"H2", -1}, Case{"A", -1},
                               Case{"x", -1}, Case{"A4b", -1}})
        EXPECT_EQ(ParseNote(token), note) << token;
}

TEST(Synth, ProblemsNameTheFieldAndWhatIsWrong) {
    struct Case {
        const char* what;
        SynthRecipe recipe;
        const char* field;
    };
    SynthRecipe noLayers;
    SynthRecipe endless = OneLayer(Waveform::Sine);
    endless.Loop = true;
    SynthRecipe badNote = OneLayer(Waveform::Sine);
    badNote.Tracks.push_back({0, 1.0f, "A4 H4", 1.0f, 0.0f});
    SynthRecipe noInstrument = OneLayer(Waveform::Sine);
    noInstrument.Tracks.push_back({3, 1.0f, "A4", 1.0f, 0.0f});
    SynthRecipe silentTone = OneLayer(Waveform::Saw, 0.0f);
    for (const Case& c : {Case{"no layers", noLayers, "Layers"}, Case{"a loop without a length", endless, "Length"},
                          Case{"a bad note", badNote, "Tracks/0/Pattern"},
                          Case{"a missing instrument", noInstrument, "Tracks/0/Instrument"},
                          Case{"a tone without pitch", silentTone, "Layers/0/Pitch"}}) {
        const std::vector<SynthProblem> problems = FindProblems(c.recipe);
        // Exactly one problem: a fault must not set off complaints about other fields. The
        // assertion also guards the index below.
        ASSERT_EQ(problems.size(), 1u) << c.what;
        EXPECT_EQ(problems[0].field, c.field) << c.what;
    }
    EXPECT_TRUE(FindProblems(OneLayer(Waveform::Sine)).empty());
}

// Loaded the way the game loads them: every sound it ships is finite, bounded by full scale,
// audible, and starts and ends (or loops) without a click.
TEST(GameSounds, AreFiniteAudibleBoundedAndClickFree) {
    test::TestWorld world;
    ContentLibrary& library = world.scene.System<ContentLibrary>();
    const std::vector<std::string> names = GameSounds();
    // Without a minimum, a wrong or empty folder would let the loop pass having checked nothing.
    ASSERT_GE(names.size(), 17u) << "a sound for every moment of the game";
    for (const std::string& name : names) {
        ContentErrors errors;
        // The cast gives null both when loading failed and when the asset is of another type, so
        // the assertion covers both.
        auto sound = std::dynamic_pointer_cast<Sound>(library.LoadAsset(name, errors));
        ASSERT_TRUE(sound) << name << ": " << errors.ToString();
        EXPECT_TRUE(sound->Problems().empty()) << name;
        const AudioClip& clip = *sound->Clip();
        const std::vector<float> s(clip.samples().begin(), clip.samples().end());
        const float peak = clip.Peak();
        ASSERT_FALSE(std::isnan(peak)) << name << " has a sample that is not a number";
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_NEAR(peak, sound->recipe.Peak, 1e-3f) << name;
        EXPECT_GT(clip.Rms(), 0.01f) << name << " is close to silent";
        EXPECT_LE(clip.seconds(), 30.0f) << name;
        if (clip.loop()) {
            EXPECT_LT(std::fabs(s.front() - s.back()), 3.0f * LargestStep(s) + 1e-4f) << name << " clicks at its seam";
        } else {
            EXPECT_LT(std::fabs(s.front()), 1e-3f) << name << " starts with a click";
            EXPECT_LT(std::fabs(s.back()), 1e-3f) << name << " ends with a click";
        }
    }
}

}  // namespace
}  // namespace rb
