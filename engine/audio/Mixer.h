#pragma once
// Mixes the playing sounds into one stereo stream. A fixed set of voices: playing a sound when
// kVoiceLimit are sounding takes the voice of the oldest one of no higher priority (so a fight
// never takes the voice of a button's click or the music), and a sound that has already been heard
// fades out over a few milliseconds instead of stopping dead. Every change of level or pan glides
// over a few milliseconds, so nothing clicks; a limiter and a soft clip keep the sum inside full
// scale however many sounds add up.
//
// Not thread-safe by itself: the owner serialises calls (the audio device's lock). Playing, mixing
// and every other call allocate nothing.
#include <array>
#include <cstdint>

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"

namespace rb {

struct PlayParams {
    float volume = 1.0f;
    float pitch = 1.0f;      // playback speed: 2 is an octave up
    float pan = 0.0f;        // -1 left .. 1 right
    AudioBus bus = AudioBus::Effects;
    int priority = 0;        // a new sound may only take the voice of one of no higher priority
    bool pausable = true;    // held silent while the mixer is paused (a menu's click is not)
};

// Names a voice for as long as it plays; a stale handle (the voice ended or was taken) does nothing.
struct VoiceHandle {
    uint16_t slot = 0;
    uint32_t generation = 0;  // 0 never names a voice
    explicit operator bool() const { return generation != 0; }
    bool operator==(const VoiceHandle&) const = default;
};

// Levels of the last mixed block(s) since the last ResetMeters, per channel and after the limiter.
struct AudioMeter {
    float peak = 0.0f;
    double sumSquares = 0.0;
    int64_t frames = 0;
    float Rms() const;
};

class Mixer {
public:
    static constexpr int kVoiceLimit = 32;
    // Voices fading out after being taken still need their slot for a few milliseconds.
    static constexpr int kSlots = kVoiceLimit + 16;
    // Frames a level or pan change glides over (5 ms at 48 kHz); a new sound fades in over 1 ms.
    static constexpr int kRampFrames = 240;
    static constexpr int kStartRampFrames = 48;
    static constexpr int kMaxBlockFrames = 1024;
    // The limiter starts turning the sum down above this level; the soft clip starts here too.
    static constexpr float kLimiterThreshold = 0.85f;

    explicit Mixer(int outputRate = AudioClip::kSampleRate);

    int outputRate() const { return _outputRate; }
    void SetOutputRate(int rate);

    // Plays `clip` (kept alive by the caller while it plays). An empty handle when every voice
    // holds a sound of higher priority.
    VoiceHandle Play(const AudioClip& clip, const PlayParams& params);
    // Fades the voice out and frees it.
    void Stop(VoiceHandle voice);
    void StopAll();
    bool IsPlaying(VoiceHandle voice) const;
    void SetVolume(VoiceHandle voice, float volume);
    void SetPan(VoiceHandle voice, float pan);
    void SetPitch(VoiceHandle voice, float pitch);

    void SetBusVolume(AudioBus bus, float volume);
    float busVolume(AudioBus bus) const { return _busVolume[static_cast<size_t>(bus)]; }
    void SetMasterVolume(float volume);
    float masterVolume() const { return _masterVolume; }

    // Pausable voices fade to silence and hold their place; resuming fades them back in.
    void SetPaused(bool paused);
    bool paused() const { return _paused; }

    // Writes `frames` interleaved stereo frames (left, right) into `out`.
    void Mix(float* out, int frames);

    // --- what happened, for tests and the statistics overlay -----------------------------------------
    // Voices sounding (not counting ones fading out after a stop).
    int ActiveVoices() const;
    const AudioClip* ClipOf(VoiceHandle voice) const;
    const AudioMeter& busMeter(AudioBus bus) const { return _busMeters[static_cast<size_t>(bus)]; }
    const AudioMeter& masterMeter() const { return _masterMeter; }
    void ResetMeters();
    uint64_t playedCount() const { return _played; }
    uint64_t stolenCount() const { return _stolen; }
    uint64_t droppedCount() const { return _dropped; }
    uint64_t mixedFrames() const { return _mixedFrames; }

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        double position = 0.0;
        float pitch = 1.0f;
        float volume = 1.0f;
        float pan = 0.0f;
        AudioBus bus = AudioBus::Effects;
        int priority = 0;
        bool pausable = true;
        bool stopping = false;
        bool sounded = false;  // has reached the output: it must fade, not vanish
        uint64_t serial = 0;   // order of starting: the smallest is the oldest
        uint32_t generation = 0;
        // Current gains, the per-frame step towards the target and the frames the glide has left.
        float left = 0.0f, right = 0.0f, stepLeft = 0.0f, stepRight = 0.0f;
        float targetLeft = 0.0f, targetRight = 0.0f;
        int rampLeft = 0;
        bool active() const { return clip != nullptr; }
    };

    Voice* Find(VoiceHandle voice);
    const Voice* Find(VoiceHandle voice) const;
    int FreeSlot();
    void Release(Voice& voice);
    void Retarget(Voice& voice, int rampFrames);
    void MixBlock(float* out, int frames);
    void MixVoice(Voice& voice, float* bus, int frames);
    void Limit(float* out, int frames);

    std::array<Voice, kSlots> _voices{};
    std::array<float, kAudioBusCount> _busVolume{1.0f, 1.0f};
    float _masterVolume = 1.0f;
    bool _paused = false;
    int _outputRate;
    double _rateRatio = 1.0;  // clip rate over output rate
    uint64_t _serial = 0;
    uint32_t _generation = 0;

    // Limiter state: the follower of the sum's peak.
    float _envelope = 0.0f;
    float _attack = 0.0f, _release = 0.0f;

    std::array<std::array<float, kMaxBlockFrames * 2>, kAudioBusCount> _busBuffers{};
    std::array<AudioMeter, kAudioBusCount> _busMeters{};
    AudioMeter _masterMeter;
    uint64_t _played = 0, _stolen = 0, _dropped = 0, _mixedFrames = 0;
};

}  // namespace rb
