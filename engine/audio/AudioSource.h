#pragma once
// A sound that belongs to an object: a car's engine, a rotor, a radio. It follows the object, so a
// loop placed in the world keeps its loudness and pan right as the object or the listener moves;
// its pitch and volume can be changed while it plays. It stops when disabled.
#include <memory>

#include "engine/audio/AudioBus.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Sound.h"
#include "engine/audio/Spatial.h"
#include "engine/core/Component.h"

namespace rb {

class AudioSource final : public Component {
public:
    void Fields(FieldVisitor& v) override;

    void Play();
    void Stop();
    bool isPlaying() const;

    const std::shared_ptr<Sound>& sound() const { return _sound; }
    void SetSound(std::shared_ptr<Sound> sound) { _sound = std::move(sound); }
    float volume() const { return _volume; }
    void SetVolume(float volume);
    float pitch() const { return _pitch; }
    void SetPitch(float pitch);
    void SetSpatial(bool spatial) { _spatial = spatial; }
    void SetFalloff(const Falloff& falloff) { _falloff = falloff; }
    void SetBus(AudioBus bus) { _bus = bus; }
    void SetPriority(int priority) { _priority = priority; }
    void SetPausable(bool pausable) { _pausable = pausable; }
    VoiceHandle voice() const { return _voice; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Place();

    std::shared_ptr<Sound> _sound;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    AudioBus _bus = AudioBus::Effects;
    int _priority = 0;
    bool _pausable = true;
    bool _spatial = true;
    bool _playOnEnable = false;
    Falloff _falloff;
    VoiceHandle _voice;
    float _placedGain = 1.0f;
};

}  // namespace rb
