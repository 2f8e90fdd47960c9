#pragma once
// The synthesiser every sound of the game comes from: a sound is a recipe of layers (an
// oscillator or noise through an envelope, a pitch glide, filters, tremolo, drive) and, for music,
// tracks that play a layer as an instrument from a pattern of notes. Rendering is done once, at
// start-up, into a buffer of samples; nothing here runs while the game plays.
//
// Every buffer comes out click-free (envelopes on every layer, a short fade at the edges, loops
// crossfaded or folded so their end runs into their start) and bounded (normalised to its peak).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace rb {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };
std::span<const EnumEntry> EnumEntriesOf(Waveform);

// One voice of a sound: it starts `Start` seconds in, rises over Attack, falls to Sustain over
// Decay, stays there for Hold (or, played by a track, for the note), then dies away over Release.
struct SynthLayer {
    Waveform Wave = Waveform::Sine;
    float Start = 0.0f;
    float Pitch = 440.0f;     // Hz of a tone (noise has none)
    float Grain = 0.0f;       // noise only: 0 is white noise, more holds each value 1/Grain s (crackle)
    float PitchEnd = 0.0f;    // Hz reached at the end of the glide; 0 keeps Pitch
    float Glide = 0.0f;       // seconds of the glide; 0 spans the whole layer
    float Vibrato = 0.0f;     // semitones
    float VibratoRate = 5.0f;
    float Duty = 0.5f;        // the high share of a square wave
    float FmRatio = 0.0f;     // modulator frequency over Pitch; 0 is no modulation (bells, coins)
    float FmIndex = 0.0f;     // modulation depth at the start, moving to FmIndexEnd over the layer
    float FmIndexEnd = 0.0f;
    float Attack = 0.002f;
    float Decay = 0.2f;       // seconds to fall 60 dB towards Sustain
    float Sustain = 0.0f;
    float Hold = 0.0f;
    float Release = 0.0f;     // seconds to fall 60 dB once the hold is over
    float Gain = 1.0f;
    float LowPass = 0.0f;     // Hz; 0 leaves the layer open
    float LowPassEnd = 0.0f;  // Hz at the layer's end; 0 keeps LowPass
    float Resonance = 0.707f; // the low-pass's Q
    float HighPass = 0.0f;    // Hz; 0 is none
    float Tremolo = 0.0f;     // share of the level taken away at the bottom of each beat
    float TremoloRate = 0.0f;
    float Drive = 0.0f;       // soft saturation; 0 is clean

    void Fields(FieldVisitor& v);
};

// A layer played as an instrument: one note per step of the pattern. Tokens, separated by spaces:
// a note name ("A2", "C#4", "Eb3") or MIDI number, "x" for the layer's own pitch, "." for a rest,
// "-" to hold the previous note one more step; "|" is only for the reader. The pattern repeats
// until the sound ends.
struct SynthTrack {
    int Instrument = 0;        // index into the sound's layers
    float Step = 0.25f;        // beats per token
    std::string Pattern;
    float Gain = 1.0f;
    float Transpose = 0.0f;    // semitones

    void Fields(FieldVisitor& v);
};

struct SynthRecipe {
    float Length = 0.0f;       // seconds; 0 lasts as long as the layers (one-shots only)
    bool Loop = false;
    float Peak = 0.8f;         // the buffer is scaled so its loudest sample is this
    float Tempo = 120.0f;      // beats per minute, for tracks
    int Seed = 1;              // noise is the same on every run
    float Crossfade = 0.05f;   // seconds of a loop's end blended into its start
    std::vector<SynthLayer> Layers;
    std::vector<SynthTrack> Tracks;

    void Fields(FieldVisitor& v);
};

// What is wrong with a recipe, as (field path, message): "Tracks/1/Pattern", "unknown note 'H2'".
struct SynthProblem {
    std::string field;
    std::string message;
};
std::vector<SynthProblem> FindProblems(const SynthRecipe& recipe);

// The recipe rendered at AudioClip::kSampleRate. A recipe with problems renders what it can.
std::vector<float> Synthesize(const SynthRecipe& recipe);

// The MIDI number of a note token ("A4" is 69, "60" is 60); -1 when it is not a note.
int ParseNote(std::string_view token);

}  // namespace rb
