/*
 * Starts, adjusts and stops sounds on one mixer, which is run by the open sound device or, without
 * one, by OnEndOfFrame. Calls that start or change voices hold a Guard, because the device's
 * thread uses the same mixer. Both ways of playing first keep a shared reference to the clip, then
 * start the voice, then write the outcome to a ring of recent plays that History and CountPlayed
 * read.
 */
#include "engine/audio/AudioSystem.h"

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace rb {

// Holds the device's lock for one scope and does nothing when no device is open. The pointer is
// read once, so the unlock goes to the device that was locked.
class AudioSystem::Guard {
public:
    explicit Guard(const AudioSystem& system) : _device(system._device.get()) {
        if (_device) _device->Lock();
    }
    ~Guard() {
        if (_device) _device->Unlock();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    AudioDevice* _device;
};

AudioSystem::AudioSystem(Scene& scene) : SceneSystem(scene) {
    _scratch.resize(static_cast<size_t>(kMaxFrameMix) * 2);
    _clips.reserve(64);
    _listeners.reserve(4);
}

// The card stops pulling before the clips it reads go.
AudioSystem::~AudioSystem() { CloseDevice(); }

bool AudioSystem::OpenDevice(std::string* error) {
    if (_device) return true;
    _device = AudioDevice::Open(_mixer, error);
    if (_device)
        Log().info("sound: {} at {} Hz, {} frames a block", _device->driver(), _device->rate(), _device->blockFrames());
    return _device != nullptr;
}

void AudioSystem::CloseDevice() {
    // The device goes first: after that its thread no longer uses the mixer, so the rate can
    // change without a Guard.
    _device.reset();
    _mixer.SetOutputRate(AudioClip::kSampleRate);
}

// The mixer's voices hold plain pointers, so a clip must be in this list before it is played. A
// clip already there is found by its address and not added twice.
void AudioSystem::Keep(const std::shared_ptr<const AudioClip>& clip) {
    for (const auto& kept : _clips)
        if (kept == clip) return;
    _clips.push_back(clip);
}

void AudioSystem::Record(const AudioClip& clip, const PlayParams& params, bool spatial, VoiceHandle voice) {
    // The remainder picks the entry: play number 257 has index 256, which lands on 0 and
    // overwrites the oldest. Plays the mixer refused are recorded too, with an empty handle.
    Played& p = _history[_historyCount % kHistorySize];
    p = Played{&clip, scene().time().frameCount, params.bus, params.volume, params.pan, params.pitch, spatial,
               static_cast<bool>(voice), voice};
    ++_historyCount;
}

VoiceHandle AudioSystem::Play(const std::shared_ptr<const AudioClip>& clip, const PlayParams& params) {
    if (!clip) return {};
    Keep(clip);
    VoiceHandle voice;
    {
        Guard guard(*this);
        voice = _mixer.Play(*clip, params);
    }
    Record(*clip, params, false, voice);
    return voice;
}

VoiceHandle AudioSystem::PlayAt(const std::shared_ptr<const AudioClip>& clip, PlayParams params, const Vector3& position,
                                const Falloff& falloff) {
    if (!clip) return {};
    // Gain and pan are worked out once, at the start; a listener that moves later does not change
    // this voice.
    const SpatialMix mix = Spatialize(Listener(), position, falloff);
    params.volume *= mix.gain;
    // The caller's pan shifts the spatial one and the sum is held in range: 0.5 plus 0.8 gives 1.
    params.pan = std::clamp(params.pan + mix.pan, -1.0f, 1.0f);
    Keep(clip);
    VoiceHandle voice;
    {
        Guard guard(*this);
        voice = _mixer.Play(*clip, params);
    }
    Record(*clip, params, true, voice);
    return voice;
}

void AudioSystem::Stop(VoiceHandle voice) {
    Guard guard(*this);
    _mixer.Stop(voice);
}

void AudioSystem::StopAll() {
    Guard guard(*this);
    _mixer.StopAll();
}

bool AudioSystem::IsPlaying(VoiceHandle voice) const {
    Guard guard(*this);
    return _mixer.IsPlaying(voice);
}

void AudioSystem::SetVolume(VoiceHandle voice, float volume) {
    Guard guard(*this);
    _mixer.SetVolume(voice, volume);
}

void AudioSystem::SetPan(VoiceHandle voice, float pan) {
    Guard guard(*this);
    _mixer.SetPan(voice, pan);
}

void AudioSystem::SetPitch(VoiceHandle voice, float pitch) {
    Guard guard(*this);
    _mixer.SetPitch(voice, pitch);
}

void AudioSystem::SetBusVolume(AudioBus bus, float volume) {
    Guard guard(*this);
    _mixer.SetBusVolume(bus, volume);
}

void AudioSystem::SetMasterVolume(float volume) {
    Guard guard(*this);
    _mixer.SetMasterVolume(volume);
}

void AudioSystem::SetPaused(bool paused) {
    Guard guard(*this);
    _mixer.SetPaused(paused);
}

void AudioSystem::ResetMeters() {
    Guard guard(*this);
    _mixer.ResetMeters();
}

int AudioSystem::ActiveVoices() const {
    Guard guard(*this);
    return _mixer.ActiveVoices();
}

uint64_t AudioSystem::MixedFrames() const {
    Guard guard(*this);
    return _mixer.mixedFrames();
}

void AudioSystem::AddListener(AudioListener& listener) { _listeners.emplace_back(listener); }

void AudioSystem::RemoveListener(AudioListener& listener) {
    // Walks backwards so that an erase moves only entries already checked; references that have
    // gone empty are dropped on the way.
    for (size_t i = _listeners.size(); i-- > 0;)
        if (_listeners[i].Get() == &listener || !_listeners[i]) _listeners.erase(_listeners.begin() + static_cast<std::ptrdiff_t>(i));
}

ListenerPose AudioSystem::Listener() {
    const Transform* ears = nullptr;
    for (size_t i = _listeners.size(); i-- > 0 && !ears;)
        if (_listeners[i] && _listeners[i]->isActiveAndEnabled()) ears = &_listeners[i]->transform();
    if (!ears) {
        if (!_mainCamera || !_mainCamera->activeInHierarchy()) _mainCamera = scene().FindWithTag("MainCamera");
        if (_mainCamera) ears = &_mainCamera->transform();
    }
    if (!ears) return {};
    return {ears->position(), ears->right()};
}

void AudioSystem::MixFrames(int frames) {
    if (_device || frames <= 0) return;
    // A longer stretch than the scratch holds is mixed in pieces; the last piece is kept.
    while (frames > 0) {
        const int block = std::min(frames, kMaxFrameMix);
        _mixer.Mix(_scratch.data(), block);
        _lastMixFrames = block;
        frames -= block;
    }
}

void AudioSystem::OnEndOfFrame() {
    if (_device) return;
    // The fraction is carried over so that no time is lost: at 48000 Hz a 0.0167 s frame owes
    // 801.6, mixes 801 and leaves 0.6 for the next.
    _owedFrames += static_cast<double>(scene().time().unscaledDeltaTime) * _mixer.outputRate();
    const int frames = static_cast<int>(std::floor(_owedFrames));
    _owedFrames -= frames;
    // Cleared first, so lastMix() is empty when less than one whole frame is owed.
    _lastMixFrames = 0;
    MixFrames(frames);
}

std::vector<AudioSystem::Played> AudioSystem::History() const {
    std::vector<Played> out;
    const size_t count = std::min(_historyCount, static_cast<size_t>(kHistorySize));
    // After 300 plays the count is 256 and the indices run from 44 to 299, oldest first.
    for (size_t i = _historyCount - count; i < _historyCount; ++i) out.push_back(_history[i % kHistorySize]);
    return out;
}

int AudioSystem::CountPlayed(const AudioClip* clip, int frame) const {
    int n = 0;
    const size_t count = std::min(_historyCount, static_cast<size_t>(kHistorySize));
    for (size_t i = _historyCount - count; i < _historyCount; ++i) {
        const Played& p = _history[i % kHistorySize];
        if (p.frame == frame && (!clip || p.clip == clip)) ++n;
    }
    return n;
}

}  // namespace rb
