/*
 * Plays one sound at a time through the scene's audio system and keeps the voice handle by which
 * later calls steer it. Play copies the settings into the new voice's parameters. The volume and
 * pitch setters also reach a voice already started, and LateUpdate places a spatial one again each
 * frame. Disabling stops it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace rb {

namespace {
const ComponentRegistration<AudioSource> kRegistration{"AudioSource"};
}

void AudioSource::Fields(FieldVisitor& v) {
    v("_sound", _sound);
    v("_volume", _volume, Range{0.0f, 4.0f});
    v("_pitch", _pitch, Range{0.05f, 8.0f});
    v("_bus", _bus);
    v("_priority", _priority);
    v("_pausable", _pausable);
    v("_spatial", _spatial);
    v("_playOnEnable", _playOnEnable);
    v("_minDistance", _falloff.minDistance, Range{0.01f, 10000.0f});
    v("_maxDistance", _falloff.maxDistance, Range{0.02f, 10000.0f});
}

// The clip is rendered here, when the object wakes, never in the middle of play.
void AudioSource::Awake() {
    if (_sound) _sound->Clip();
}

void AudioSource::OnEnable() {
    if (_playOnEnable) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
    if (!_sound) return;
    AudioSystem& audio = scene().System<AudioSystem>();
    // The old voice goes before its handle is overwritten; otherwise a loop could no longer be
    // stopped from here.
    audio.Stop(_voice);
    PlayParams params;
    params.volume = _volume;
    params.pitch = _pitch;
    params.bus = _bus;
    params.priority = _priority;
    params.pausable = _pausable;
    if (_spatial) {
        const SpatialMix mix = Spatialize(audio.Listener(), transform().position(), _falloff);
        _placedGain = mix.gain;
        params.volume *= mix.gain;
        params.pan = mix.pan;
    }
    _voice = audio.Play(_sound->Clip(), params);
}

void AudioSource::Stop() {
    if (!_voice) return;
    if (AudioSystem* audio = scene().FindSystem<AudioSystem>()) audio->Stop(_voice);
    _voice = {};
}

bool AudioSource::isPlaying() const {
    const AudioSystem* audio = scene().FindSystem<AudioSystem>();
    // Only Stop clears the handle, so it can outlast a clip that ran to its end; the audio system
    // has to be asked.
    return _voice && audio && audio->IsPlaying(_voice);
}

void AudioSource::SetVolume(float volume) {
    _volume = volume;
    // The last placed gain is multiplied in again, so a change between placements keeps the
    // loudness of the distance: volume 0.5 at gain 0.4 sends 0.2.
    if (_voice) scene().System<AudioSystem>().SetVolume(_voice, _volume * (_spatial ? _placedGain : 1.0f));
}

void AudioSource::SetPitch(float pitch) {
    _pitch = pitch;
    if (_voice) scene().System<AudioSystem>().SetPitch(_voice, _pitch);
}

void AudioSource::LateUpdate() {
    if (_voice && _spatial) Place();
}

void AudioSource::Place() {
    AudioSystem& audio = scene().System<AudioSystem>();
    const SpatialMix mix = Spatialize(audio.Listener(), transform().position(), _falloff);
    _placedGain = mix.gain;
    audio.SetVolume(_voice, _volume * mix.gain);
    audio.SetPan(_voice, mix.pan);
}

}  // namespace rb
