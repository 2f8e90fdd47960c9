#pragma once
// The scene's sound: the mixer, the sound card when there is one, and where the listener is.
// Game code plays clips here, flat (music, the interface, the player's own gun) or at a point of
// the world (loudness and pan from the listener). With a device the card pulls the mix on its own
// thread; without one (headless runs, tests, a machine with no sound card) the mixer runs at the end
// of every frame for that frame's real time, so what was played can still be heard by a test.
// Reached as `scene.System<AudioSystem>()`.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Spatial.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"

namespace rb {

class AudioListener;
class GameObject;

class AudioSystem final : public SceneSystem {
public:
    static constexpr int kHistorySize = 256;
    // Frames one end of frame mixes at most (a frame is at most a third of a second).
    static constexpr int kMaxFrameMix = AudioClip::kSampleRate / 2;

    // A sound started, as the history keeps it.
    struct Played {
        const AudioClip* clip = nullptr;
        int frame = 0;  // the frame count when it started
        AudioBus bus = AudioBus::Effects;
        float volume = 0.0f;  // after the fall-off
        float pan = 0.0f;
        float pitch = 1.0f;
        bool spatial = false;
        bool started = false;  // false: every voice held a sound of higher priority
        VoiceHandle voice;
    };

    explicit AudioSystem(Scene& scene);
    ~AudioSystem() override;

    // At the end of the frame, once the camera rigs have moved the camera.
    int Priority() const override { return 500; }
    void OnEndOfFrame() override;

    // Opens the sound card; false with the reason when there is none (the mixer then keeps running
    // frame by frame).
    bool OpenDevice(std::string* error);
    void CloseDevice();
    bool hasDevice() const { return _device != nullptr; }
    std::string deviceDriver() const { return _device ? _device->driver() : std::string(); }

    VoiceHandle Play(const std::shared_ptr<const AudioClip>& clip, const PlayParams& params);
    VoiceHandle PlayAt(const std::shared_ptr<const AudioClip>& clip, PlayParams params, const Vector3& position,
                       const Falloff& falloff);
    void Stop(VoiceHandle voice);
    void StopAll();
    bool IsPlaying(VoiceHandle voice) const;
    void SetVolume(VoiceHandle voice, float volume);
    void SetPan(VoiceHandle voice, float pan);
    void SetPitch(VoiceHandle voice, float pitch);

    void SetBusVolume(AudioBus bus, float volume);
    float busVolume(AudioBus bus) const { return _mixer.busVolume(bus); }
    void SetMasterVolume(float volume);
    float masterVolume() const { return _mixer.masterVolume(); }
    // Pausable sounds fall silent and keep their place until resumed.
    void SetPaused(bool paused);
    bool paused() const { return _mixer.paused(); }

    // The ears: the listener enabled last, else the object tagged "MainCamera", else the origin.
    ListenerPose Listener();
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);

    // Runs the mixer now for `frames` frames (only without a device); lastMix() holds them.
    void MixFrames(int frames);
    // The frames the last mix without a device wrote (interleaved stereo).
    std::span<const float> lastMix() const { return {_scratch.data(), static_cast<size_t>(_lastMixFrames) * 2}; }

    // Levels and counts; the meters collect until ResetMeters.
    const Mixer& mixer() const { return _mixer; }
    void ResetMeters();
    int ActiveVoices() const;
    // Frames mixed so far, by the card's thread or frame by frame.
    uint64_t MixedFrames() const;

    // Every start the history still holds, oldest first (for tests; it allocates).
    std::vector<Played> History() const;
    // Starts of `clip` (any clip when null) in the frame `frame`.
    int CountPlayed(const AudioClip* clip, int frame) const;

private:
    // Serialises the mixer against the sound card's thread; nothing without a device.
    class Guard;
    void Keep(const std::shared_ptr<const AudioClip>& clip);
    void Record(const AudioClip& clip, const PlayParams& params, bool spatial, VoiceHandle voice);

    Mixer _mixer;
    std::unique_ptr<AudioDevice> _device;
    // Every clip ever played stays alive as long as the mixer may still read it.
    std::vector<std::shared_ptr<const AudioClip>> _clips;
    std::vector<Ref<AudioListener>> _listeners;
    Ref<GameObject> _mainCamera;
    std::vector<float> _scratch;
    int _lastMixFrames = 0;
    double _owedFrames = 0.0;
    std::array<Played, kHistorySize> _history{};
    size_t _historyCount = 0;
};

}  // namespace rb
