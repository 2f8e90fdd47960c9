/*
 * Turns a recipe of layers and tracks into one finished buffer of samples. Synthesize settles the
 * length, then RenderVoice adds each voice into a buffer: layers that no track uses go into one,
 * notes parsed from patterns into another. Within a voice every frame goes through oscillator or
 * noise, filters, envelope, tremolo and drive, in that order. The two buffers are then joined,
 * either as a loop whose end runs into its start or as a one-shot with faded edges, and scaled to
 * the recipe's peak. NaturalLength works out a missing length from the same envelope and pattern
 * code that does the rendering, so changes to either affect both.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.h"

namespace rb {

namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The natural logarithm of 1000: exp(-kLn1000) is 0.001, which is -60 dB. Dividing it by a stage's
// frame count gives the factor per frame that reaches this level when the stage is over.
constexpr double kLn1000 = 6.907755278982137;  // a fall of 60 dB
constexpr double kMaxSeconds = 30.0;
// Envelope stages are never shorter than this: a jump in level is a click.
constexpr double kShortestStage = 0.001;
constexpr double kShortestRelease = 0.003;
constexpr double kEdgeFadeIn = 0.0005;
constexpr double kEdgeFadeOut = 0.003;
// Sweeping cutoffs and vibrato are worked out once per this many frames, because tan, pow and exp2
// in every frame would be costly. Frame 0 is a multiple too, so both are set before their first
// use.
constexpr int kFilterUpdateEvery = 16;
constexpr double kDcCutoff = 12.0;

constexpr std::array kWaveforms{
    EnumEntry{static_cast<int64_t>(Waveform::Sine), "Sine"},
    EnumEntry{static_cast<int64_t>(Waveform::Triangle), "Triangle"},
    EnumEntry{static_cast<int64_t>(Waveform::Square), "Square"},
    EnumEntry{static_cast<int64_t>(Waveform::Saw), "Saw"},
    EnumEntry{static_cast<int64_t>(Waveform::Noise), "Noise"},
};

// A small, fixed generator: the same noise on every machine and run, and none of the game's own
// random numbers are used up by sounds.
struct Noise {
    uint32_t state;
    // The unsigned product wraps, which spreads neighbouring seeds far apart. A state of 0 has to
    // be replaced, since the shifts and xors below would return 0 from it for ever.
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {
        if (state == 0) state = 1;
    }
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits run from 0 to 16777215, so the result covers -1 to 1, both included.
        return static_cast<double>(state >> 8) / 8388607.5 - 1.0;
    }
};

// Band-limited corners for saw and square waves, so high notes do not fizz.
double PolyBlep(double t, double dt) {
    if (dt <= 0.0) return 0.0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Fraction(double x) { return x - std::floor(x); }

// Topology-preserving state-variable filter: stable however fast its cutoff sweeps.
struct Svf {
    // ic1 and ic2 are the filter's memory and survive a call to Set, so the cutoff can move in
    // mid-voice without a jump. With the starting coefficients the low-pass output stays at 0, so
    // Set has to come before Run.
    double ic1 = 0.0, ic2 = 0.0, a1 = 1.0, a2 = 0.0, a3 = 0.0, k = 1.414;
    void Set(double cutoff, double q) {
        // The tangent grows without bound towards half the sample rate, so the cutoff stops at
        // 0.45 of it.
        cutoff = std::clamp(cutoff, 10.0, 0.45 * kRate);
        const double g = std::tan(std::numbers::pi * cutoff / kRate);
        // k is the damping, the inverse of Q: a higher Q rings more. The floor of 0.1 keeps the
        // division away from zero.
        k = 1.0 / std::max(q, 0.1);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // Returns the low-pass output; `high` gets the high-pass one.
    double Run(double x, double& high) {
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        // Both memories step forward from this frame's v1 and v2, so they may only be updated
        // after those are worked out.
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        high = x - k * v1 - v2;
        return v2;
    }
};

// Attack, decay towards the sustain level, hold until the gate, release; stepped one frame at a
// time (the curves are running products, not a power per frame).
struct Envelope {
    double attack, decay, sustain, gate, release, end;

    Envelope(const SynthLayer& layer, double gateSeconds) {
        attack = std::max(static_cast<double>(layer.Attack), kShortestStage);
        decay = std::max(static_cast<double>(layer.Decay), kShortestStage);
        sustain = std::clamp(static_cast<double>(layer.Sustain), 0.0, 1.0);
        // A note shorter than its attack is held until the attack is over, so it may outlast the
        // gate it was given.
        gate = std::max(gateSeconds, attack);
        release = std::max(static_cast<double>(layer.Release), kShortestRelease);
        end = gate + release;
        _attackFrames = std::max(1.0, std::round(attack * kRate));
        _gateFrame = static_cast<size_t>(std::round(gate * kRate));
        _endFrame = std::ceil(end * kRate);
        // After `decay` seconds the running product is 0.001. With a sustain of 0.5 the level is
        // then 0.5 + 0.5 * 0.001 = 0.5005.
        _decayFactor = std::exp(-kLn1000 / (decay * kRate));
        _releaseFactor = std::exp(-kLn1000 / (release * kRate));
    }

    // The level at frame `i`; called for i = 0, 1, 2, ... in turn.
    double Next(size_t i) {
        double level;
        if (i < _gateFrame) {
            if (static_cast<double>(i) < _attackFrames) {
                level = static_cast<double>(i) / _attackFrames;
            } else {
                level = sustain + (1.0 - sustain) * _decayTerm;
                _decayTerm *= _decayFactor;
            }
            // Remembers the last level before the gate closes. The release starts from there, so a
            // note let go in mid-decay does not jump.
            _held = level;
        } else {
            level = _held * _releaseTerm;
            _releaseTerm *= _releaseFactor;
        }
        // The last millisecond goes straight to silence, whatever the curve reached.
        const double left = (_endFrame - static_cast<double>(i)) / kRate;
        // Needed because the release only falls to a thousandth of the held level, not to zero.
        if (left < kShortestStage) level *= std::max(0.0, left) / kShortestStage;
        return level;
    }

private:
    double _attackFrames = 1.0, _endFrame = 0.0;
    size_t _gateFrame = 0;
    double _decayFactor = 1.0, _releaseFactor = 1.0;
    double _decayTerm = 1.0, _releaseTerm = 1.0, _held = 0.0;
};

// The gate of a layer played on its own: attack, decay and hold.
double OwnGate(const SynthLayer& layer) {
    // The stages get the same floors as in Envelope, so both agree on when the decay ends. A layer
    // with default values has a gate of 0.002 + 0.2 + 0 = 0.202 s.
    return std::max(static_cast<double>(layer.Attack), kShortestStage) +
           std::max(static_cast<double>(layer.Decay), kShortestStage) + layer.Hold;
}

// Adds one voice of `layer` into `out` from `offset` on: its pitch times `pitchRatio`, its gate
// `gate` seconds long.
void RenderVoice(const SynthLayer& layer, double pitchRatio, double gate, double gain, uint32_t seed,
                 std::vector<double>& out, size_t offset) {
    Envelope env(layer, gate);
    const size_t frames = static_cast<size_t>(std::ceil(env.end * kRate));
    // Has to come before the subtraction below, which would wrap round for an offset past the end.
    if (offset >= out.size()) return;
    // A voice running past the end of the buffer is cut there, while its envelope, glide and
    // sweeps keep the timing of the full voice.
    const size_t count = std::min(frames, out.size() - offset);

    const double glideRatio = layer.PitchEnd > 0.0f && layer.Pitch > 0.0f ? layer.PitchEnd / layer.Pitch : 1.0;
    const double glideFrames = std::max(1.0, (layer.Glide > 0.0f ? layer.Glide : env.end) * kRate);
    // Multiplying by this once per frame gives the whole ratio after glideFrames frames, in equal
    // musical steps. From 440 to 880 Hz over 1000 frames each step is 2^(1/1000). Because only the
    // ratio counts, a transposed note glides by the same interval.
    const double glideStep = std::pow(glideRatio, 1.0 / glideFrames);
    const double lowStart = layer.LowPass;
    const double lowRatio = layer.LowPass > 0.0f && layer.LowPassEnd > 0.0f ? layer.LowPassEnd / layer.LowPass : 1.0;
    const double drive = layer.Drive;
    // Undoes the squeeze of tanh at full scale, so a sample of 1 comes out as 1 however strong the
    // drive. Below 0.01 drive is skipped, which also avoids dividing by tanh(0).
    const double driveNorm = drive > 0.01 ? 1.0 / std::tanh(drive) : 1.0;
    const double level = gain * layer.Gain;

    Noise noise(seed);
    Svf low, high;
    if (layer.HighPass > 0.0f) high.Set(layer.HighPass, 0.707);
    double pitch = std::max(0.0, static_cast<double>(layer.Pitch) * pitchRatio);
    double vibrato = 1.0;
    // holdPhase starts at 1 so that grainy noise draws a value on its first frame instead of
    // beginning with a stretch of silence.
    double phase = 0.0, modPhase = 0.0, holdPhase = 1.0, held = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double u = std::min(1.0, t / env.end);
        if (static_cast<double>(i) < glideFrames) pitch *= glideStep;
        if (layer.Vibrato > 0.0f && i % kFilterUpdateEvery == 0)
            vibrato = std::exp2(layer.Vibrato / 12.0 * std::sin(kTwoPi * layer.VibratoRate * t));
        // The phase step in cycles per frame, with glide and vibrato in it. PolyBlep needs this
        // same value to know how wide a corner is.
        const double dt = pitch * vibrato / kRate;

        double wave;
        if (layer.Wave == Waveform::Noise) {
            if (layer.Grain <= 0.0f) {
                wave = noise.Next();
            } else {
                // Counts in grains: whenever a whole one has passed, a new value is drawn and then
                // held. At most one is drawn per frame, so a Grain above the sample rate sounds
                // like white noise.
                holdPhase += layer.Grain / kRate;
                if (holdPhase >= 1.0) {
                    holdPhase = Fraction(holdPhase);
                    held = noise.Next();
                }
                wave = held;
            }
        } else {
            double p = phase;
            if (layer.FmRatio > 0.0f) {
                const double index = layer.FmIndex + (layer.FmIndexEnd - layer.FmIndex) * u;
                // The modulator shifts only the phase that is read, never `phase` itself, so the
                // note's pitch does not drift. The index is in radians, hence the division by 2
                // pi, and Fraction brings the sum back into the 0 to 1 the waveforms expect.
                p = Fraction(p + index * std::sin(kTwoPi * modPhase) / kTwoPi);
                modPhase = Fraction(modPhase + dt * layer.FmRatio);
            }
            switch (layer.Wave) {
                case Waveform::Sine: wave = std::sin(kTwoPi * p); break;
                // Runs from -1 at p = 0 up to 1 at p = 0.5 and back. It has no jump, so it needs
                // no corner correction.
                case Waveform::Triangle: wave = 1.0 - 4.0 * std::fabs(p - 0.5); break;
                case Waveform::Saw: wave = 2.0 * p - 1.0 - PolyBlep(p, dt); break;
                case Waveform::Square: {
                    const double duty = std::clamp(static_cast<double>(layer.Duty), 0.05, 0.95);
                    // A square has two jumps: up at p = 0 and down at p = duty. The second term
                    // shifts the phase so that it wraps exactly at duty, and is subtracted because
                    // that jump goes the other way.
                    wave = (p < duty ? 1.0 : -1.0) + PolyBlep(p, dt) - PolyBlep(Fraction(p + 1.0 - duty), dt);
                    break;
                }
                default: wave = 0.0; break;
            }
            phase = Fraction(phase + dt);
        }

        double ignored;
        // Run takes its input by value, so `wave` can be both the input and the place for the
        // high-pass result. The low-pass return value is dropped.
        if (layer.HighPass > 0.0f) high.Run(wave, wave);
        if (lowStart > 0.0) {
            // The cutoff moves by equal ratios over the voice: from 4000 to 1000 Hz it is 4000 *
            // 0.25^0.5 = 2000 Hz halfway through.
            if (i % kFilterUpdateEvery == 0) low.Set(lowStart * std::pow(lowRatio, u), layer.Resonance);
            wave = low.Run(wave, ignored);
        }

        double amplitude = env.Next(i);
        if (layer.Tremolo > 0.0f)
            amplitude *= 1.0 - layer.Tremolo * (0.5 - 0.5 * std::cos(kTwoPi * layer.TremoloRate * t));
        double s = wave * amplitude;
        // Comes after the envelope, so loud parts of a voice saturate more than its quiet tail.
        // The layer's and track's gains follow later and do not change the amount of saturation.
        if (drive > 0.01) s = std::tanh(drive * s) * driveNorm;
        out[offset + i] += s * level;
    }
}

struct NoteEvent {
    int step;
    int length;  // steps
    int note;    // MIDI number; -1 is the layer's own pitch
};

// Tokens of a pattern, or the first bad one in `bad`.
std::vector<NoteEvent> ParsePattern(std::string_view pattern, int& steps, std::string* bad) {
    std::vector<NoteEvent> events;
    steps = 0;
    size_t i = 0;
    while (i < pattern.size()) {
        while (i < pattern.size() && pattern[i] == ' ') ++i;
        const size_t begin = i;
        while (i < pattern.size() && pattern[i] != ' ') ++i;
        if (begin == i) break;
        const std::string_view token = pattern.substr(begin, i - begin);
        if (token == "|") continue;
        if (token == ".") {
            ++steps;
        } else if (token == "-") {
            // Only a note that reaches right up to this step is lengthened. After a rest, or at
            // the start of the pattern, "-" is one more silent step.
            if (!events.empty() && events.back().step + events.back().length == steps) ++events.back().length;
            ++steps;
        } else if (token == "x") {
            events.push_back({steps++, 1, -1});
        } else {
            const int note = ParseNote(token);
            if (note < 0) {
                if (bad && bad->empty()) *bad = std::string(token);
                // A bad token still takes its step, so the notes after it keep their place in
                // time.
                ++steps;
                continue;
            }
            events.push_back({steps++, 1, note});
        }
    }
    return events;
}

// Twelve notes double the frequency: 69 is 440 Hz, 81 is 880 Hz and 57 is 220 Hz.
double NoteHz(int note) { return 440.0 * std::exp2((note - 69) / 12.0); }

// A layer played by a track sounds only through that track's notes; Synthesize and NaturalLength
// both leave it out as a sound of its own.
bool IsInstrument(const SynthRecipe& recipe, size_t layer) {
    for (const SynthTrack& track : recipe.Tracks)
        if (track.Instrument == static_cast<int>(layer)) return true;
    return false;
}

double PatternSeconds(const SynthRecipe& recipe, const SynthTrack& track) {
    int steps = 0;
    ParsePattern(track.Pattern, steps, nullptr);
    // 16 steps of 0.25 beats at tempo 120 last 16 * 0.25 * 60 / 120 = 2 s. The tempo's floor of 1
    // avoids dividing by zero.
    return steps * track.Step * 60.0 / std::max(1.0f, recipe.Tempo);
}

// One-shots without a length last until their longest layer or pattern is over.
double NaturalLength(const SynthRecipe& recipe) {
    double length = 0.0;
    for (size_t i = 0; i < recipe.Layers.size(); ++i) {
        if (IsInstrument(recipe, i)) continue;
        const SynthLayer& layer = recipe.Layers[i];
        length = std::max(length, layer.Start + Envelope(layer, OwnGate(layer)).end);
    }
    for (const SynthTrack& track : recipe.Tracks) {
        if (track.Instrument < 0 || track.Instrument >= static_cast<int>(recipe.Layers.size())) continue;
        const SynthLayer& layer = recipe.Layers[static_cast<size_t>(track.Instrument)];
        // The pattern is followed by the release of its last note; the added minimum makes room
        // for an instrument whose Release is 0.
        length = std::max(length, PatternSeconds(recipe, track) + layer.Release + kShortestRelease);
    }
    return std::min(length, kMaxSeconds);
}

// Gives each voice noise of its own that still depends only on the recipe. Layers pass their index
// with note 0, tracks their index plus 64 with notes counted from 1. Unsigned arithmetic makes the
// overflow well defined.
uint32_t VoiceSeed(const SynthRecipe& recipe, size_t layer, size_t note) {
    return static_cast<uint32_t>(recipe.Seed) * 7919u + static_cast<uint32_t>(layer) * 104729u +
           static_cast<uint32_t>(note) * 15485863u;
}

}  // namespace

// The argument's value is not used; its type alone picks this overload. The span stays valid
// because the table lives as long as the program.
std::span<const EnumEntry> EnumEntriesOf(Waveform) { return kWaveforms; }

void SynthLayer::Fields(FieldVisitor& v) {
    v("Wave", Wave);
    v("Start", Start, Range{0.0f, 30.0f});
    v("Pitch", Pitch, Range{0.0f, 20000.0f});
    v("Grain", Grain, Range{0.0f, 20000.0f});
    v("PitchEnd", PitchEnd, Range{0.0f, 20000.0f});
    v("Glide", Glide, Range{0.0f, 30.0f});
    v("Vibrato", Vibrato, Range{0.0f, 12.0f});
    v("VibratoRate", VibratoRate, Range{0.0f, 50.0f});
    // The same limits as the clamp on the duty in RenderVoice; change them together.
    v("Duty", Duty, Range{0.05f, 0.95f});
    v("FmRatio", FmRatio, Range{0.0f, 16.0f});
    v("FmIndex", FmIndex, Range{0.0f, 50.0f});
    v("FmIndexEnd", FmIndexEnd, Range{0.0f, 50.0f});
    v("Attack", Attack, Range{0.0f, 10.0f});
    v("Decay", Decay, Range{0.0f, 30.0f});
    v("Sustain", Sustain, Range{0.0f, 1.0f});
    v("Hold", Hold, Range{0.0f, 30.0f});
    v("Release", Release, Range{0.0f, 30.0f});
    v("Gain", Gain, Range{0.0f, 4.0f});
    v("LowPass", LowPass, Range{0.0f, 20000.0f});
    v("LowPassEnd", LowPassEnd, Range{0.0f, 20000.0f});
    v("Resonance", Resonance, Range{0.3f, 20.0f});
    v("HighPass", HighPass, Range{0.0f, 20000.0f});
    v("Tremolo", Tremolo, Range{0.0f, 1.0f});
    v("TremoloRate", TremoloRate, Range{0.0f, 100.0f});
    v("Drive", Drive, Range{0.0f, 20.0f});
}

void SynthTrack::Fields(FieldVisitor& v) {
    v("Instrument", Instrument, Range{0.0f, 63.0f});
    v("Step", Step, Range{0.0625f, 16.0f});
    v("Pattern", Pattern);
    v("Gain", Gain, Range{0.0f, 4.0f});
    v("Transpose", Transpose, Range{-48.0f, 48.0f});
}

void SynthRecipe::Fields(FieldVisitor& v) {
    // Synthesize caps the length at the same constant, so raising the limit there raises it here
    // as well.
    v("Length", Length, Range{0.0f, static_cast<float>(kMaxSeconds)});
    v("Loop", Loop);
    v("Peak", Peak, Range{0.01f, 1.0f});
    v("Tempo", Tempo, Range{20.0f, 400.0f});
    v("Seed", Seed);
    v("Crossfade", Crossfade, Range{0.0f, 1.0f});
    v("Layers", Layers);
    v("Tracks", Tracks);
}

int ParseNote(std::string_view token) {
    if (token.empty()) return -1;
    int number = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), number);
    // The number must fill the whole token: "60" is accepted here, while "4x" goes on to the
    // letter test and fails there. A number outside 0 to 127 is no note.
    if (ec == std::errc() && end == token.data() + token.size()) return number >= 0 && number <= 127 ? number : -1;

    static constexpr std::array<int, 7> kSemitones{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = token[0];
    if (letter < 'A' || letter > 'G') return -1;
    int semitone = kSemitones[static_cast<size_t>(letter - 'A')];
    size_t i = 1;
    // The sharp or flat may carry the semitone out of its octave, which the sum below allows for:
    // "Cb4" is 60 - 1 = 59, the same as "B3".
    if (i < token.size() && (token[i] == '#' || token[i] == 'b')) semitone += token[i++] == '#' ? 1 : -1;
    int octave = 0;
    const auto [octEnd, octEc] = std::from_chars(token.data() + i, token.data() + token.size(), octave);
    if (octEc != std::errc() || octEnd != token.data() + token.size() || i == token.size()) return -1;
    // Octave -1 starts at 0, hence the + 1: "C#4" is 5 * 12 + 1 = 61. The lowest name is "C-1" at
    // 0 and the highest "G9" at 127.
    const int note = (octave + 1) * 12 + semitone;
    return note >= 0 && note <= 127 ? note : -1;
}

std::vector<SynthProblem> FindProblems(const SynthRecipe& recipe) {
    std::vector<SynthProblem> problems;
    if (recipe.Layers.empty()) problems.push_back({"Layers", "a sound needs at least one layer"});
    if (recipe.Loop && recipe.Length <= 0.0f) problems.push_back({"Length", "a loop needs a length above 0"});
    // The test for a length above 0 keeps a loop without one from being reported twice.
    if (recipe.Loop && recipe.Crossfade * 2.0f >= recipe.Length && recipe.Length > 0.0f)
        problems.push_back({"Crossfade", "must be shorter than half the loop's length"});
    for (size_t i = 0; i < recipe.Layers.size(); ++i) {
        const SynthLayer& layer = recipe.Layers[i];
        if (layer.Wave != Waveform::Noise && layer.Pitch <= 0.0f)
            problems.push_back({"Layers/" + std::to_string(i) + "/Pitch", "a tone needs a pitch above 0"});
    }
    for (size_t i = 0; i < recipe.Tracks.size(); ++i) {
        const SynthTrack& track = recipe.Tracks[i];
        const std::string at = "Tracks/" + std::to_string(i);
        if (track.Instrument < 0 || track.Instrument >= static_cast<int>(recipe.Layers.size()))
            problems.push_back({at + "/Instrument", "there is no layer " + std::to_string(track.Instrument) + " (the sound has " +
                                                        std::to_string(recipe.Layers.size()) + ")"});
        int steps = 0;
        std::string bad;
        // Parsed just as for rendering, but with somewhere to put the first bad token, so each
        // pattern reports one bad token at a time. A pattern made only of rests has steps and
        // passes.
        ParsePattern(track.Pattern, steps, &bad);
        if (!bad.empty())
            problems.push_back({at + "/Pattern", "'" + bad + "' is not a note (a name such as \"A2\" or \"C#4\", a MIDI number, \"x\", \".\" or \"-\")"});
        else if (steps == 0)
            problems.push_back({at + "/Pattern", "the pattern has no steps"});
    }
    return problems;
}

std::vector<float> Synthesize(const SynthRecipe& recipe) {
    const double length = recipe.Length > 0.0f ? std::min(static_cast<double>(recipe.Length), kMaxSeconds)
                                               : NaturalLength(recipe);
    const size_t frames = static_cast<size_t>(std::llround(length * kRate));
    if (frames == 0) return {};
    const bool loop = recipe.Loop;
    // Kept to half the loop at most, whatever the recipe asks for.
    const size_t crossfade =
        loop ? std::min(static_cast<size_t>(std::llround(recipe.Crossfade * kRate)), frames / 2) : 0;

    // Layers on their own; a loop renders its crossfade beyond the end, sustained layers held
    // through it.
    std::vector<double> plain(frames + crossfade, 0.0);
    for (size_t i = 0; i < recipe.Layers.size(); ++i) {
        if (IsInstrument(recipe, i)) continue;
        const SynthLayer& layer = recipe.Layers[i];
        double gate = OwnGate(layer);
        // Otherwise a sustained layer would die away before the loop's end and the level would dip
        // at each pass. Layers without sustain keep their own gate.
        if (loop && layer.Sustain > 0.0f) gate = std::max(gate, static_cast<double>(plain.size()) / kRate - layer.Start);
        RenderVoice(layer, 1.0, gate, 1.0, VoiceSeed(recipe, i, 0), plain,
                    static_cast<size_t>(std::llround(layer.Start * kRate)));
    }

    // Notes of the tracks; in a loop whatever rings past the end is folded onto the start.
    double tail = 0.0;
    // Room after the end for the longest release, so that notes begun late in a loop can ring out
    // before they are folded back.
    for (const SynthLayer& layer : recipe.Layers) tail = std::max(tail, static_cast<double>(layer.Release) + 0.05);
    std::vector<double> notes(recipe.Tracks.empty() ? 0 : frames + static_cast<size_t>(tail * kRate) + 1, 0.0);
    const double beat = 60.0 / std::max(1.0f, recipe.Tempo);
    for (size_t t = 0; t < recipe.Tracks.size(); ++t) {
        const SynthTrack& track = recipe.Tracks[t];
        if (track.Instrument < 0 || track.Instrument >= static_cast<int>(recipe.Layers.size())) continue;
        const SynthLayer& layer = recipe.Layers[static_cast<size_t>(track.Instrument)];
        int steps = 0;
        const std::vector<NoteEvent> events = ParsePattern(track.Pattern, steps, nullptr);
        // A pattern without steps has a period of 0, and the loop over repeats below would never
        // end.
        if (steps == 0 || events.empty()) continue;
        const double stepSeconds = track.Step * beat;
        const double period = steps * stepSeconds;
        const double transpose = std::exp2(track.Transpose / 12.0);
        size_t serial = 0;
        // The tiny margin absorbs rounding in the sum: a 2 s pattern in an 8 s sound plays four
        // times, not a fifth time starting a hair before the end.
        for (double repeat = 0.0; repeat < length - 1e-9; repeat += period) {
            for (const NoteEvent& e : events) {
                const double at = repeat + e.step * stepSeconds;
                if (at >= length - 1e-9) break;
                // The layer's Pitch stands for a ratio of 1, so with 440 Hz "A2" (110 Hz) gives
                // 0.25. "x" and layers without a pitch take only the transposition.
                const double ratio = (e.note < 0 || layer.Pitch <= 0.0f ? 1.0 : NoteHz(e.note) / layer.Pitch) * transpose;
                RenderVoice(layer, ratio, e.length * stepSeconds, track.Gain, VoiceSeed(recipe, t + 64, ++serial),
                            notes, static_cast<size_t>(std::llround(at * kRate)));
            }
            if (!loop && recipe.Length <= 0.0f) break;  // a one-shot without a length plays its pattern once
        }
    }

    std::vector<float> out(frames, 0.0f);
    if (loop) {
        // A constant offset is taken out whole, so the loop's end still meets its start.
        double mean = 0.0;
        for (double s : plain) mean += s;
        mean /= static_cast<double>(plain.size());
        for (size_t i = 0; i < frames; ++i) {
            double s = plain[i] - mean;
            if (i < crossfade) {
                const double x = (static_cast<double>(i) + 0.5) / static_cast<double>(crossfade);
                // The first frames blend from what follows the loop's end into the real start.
                // Frame 0 is almost wholly plain[frames], the sample right after the last one
                // played, so the seam runs on. Sine and cosine keep the summed power steady, as
                // their squares add up to 1.
                s = s * std::sin(0.5 * std::numbers::pi * x) +
                    (plain[frames + i] - mean) * std::cos(0.5 * std::numbers::pi * x);
            }
            out[i] = static_cast<float>(s);
        }
        // With 1000 frames, sample 1000 of the notes lands on frame 0. A tail longer than the loop
        // wraps round more than once.
        for (size_t i = 0; i < notes.size(); ++i) out[i % frames] += static_cast<float>(notes[i]);
    } else {
        // A gentle high-pass takes out any offset the layers built up.
        const double r = std::exp(-kTwoPi * kDcCutoff / kRate);
        double lastIn = 0.0, lastOut = 0.0;
        for (size_t i = 0; i < frames; ++i) {
            const double x = plain[i] + (i < notes.size() ? notes[i] : 0.0);
            // Only changes in the input pass: for a constant input the difference is 0 and the
            // output shrinks by r each frame.
            lastOut = x - lastIn + r * lastOut;
            lastIn = x;
            out[i] = static_cast<float>(lastOut);
        }
        const size_t fadeIn = std::min(frames, static_cast<size_t>(kEdgeFadeIn * kRate));
        const size_t fadeOut = std::min(frames, static_cast<size_t>(kEdgeFadeOut * kRate));
        // Done after the high-pass, whose output need not be zero at the edges. The first and the
        // last sample become exactly 0.
        for (size_t i = 0; i < fadeIn; ++i) out[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
        for (size_t i = 0; i < fadeOut; ++i) out[frames - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }

    float peak = 0.0f;
    for (float& s : out) {
        // Must come before the peak is taken: one infinite sample would make the scale 0 and
        // silence the whole sound.
        if (!std::isfinite(s)) s = 0.0f;
        peak = std::max(peak, std::fabs(s));
    }
    if (peak > 0.0f) {
        // Quiet sounds are raised as well as loud ones lowered, so gains in a recipe only set the
        // balance between its voices. A peak of 1.6 with Peak at 0.8 scales by 0.5. A silent
        // buffer is skipped, as it would divide by zero.
        const float scale = recipe.Peak / peak;
        for (float& s : out) s = std::clamp(s * scale, -recipe.Peak, recipe.Peak);
    }
    return out;
}

}  // namespace rb
