/*
 * Turns feel cues into playing voices. Awake maps each cue to an entry of _cues and to its clip,
 * so it must run before anything can sound. Play and PlayAt both go through Begin, which enforces
 * the cue's interval and voice limit, varies volume and pitch, and hands the clip to AudioSystem.
 * The player's volume settings travel separately, onto the master and bus volumes. A refused cue
 * returns an empty handle.
 */
#include "game/feel/SoundBoard.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SingleInstance.h"

namespace rb {

namespace {

const ComponentRegistration<SoundBoard> kRegistration{"SoundBoard"};


// Indexes by the enum's value, so the entries must be listed in the same order as the enumerators,
// without gaps.
std::string_view CueName(FeelCue cue) { return EnumEntriesOf(cue)[static_cast<size_t>(cue)].name; }

bool MustLoop(FeelCue cue) { return cue == FeelCue::CarEngine || cue == FeelCue::Rotor || cue == FeelCue::Music; }

}  // namespace

// Registered when it wakes; switched off, it is not the one the game talks to.
SoundBoard* SoundBoard::Current() {
    SoundBoard* one = SingleInstance<SoundBoard>::Get();
    return one && one->isActiveAndEnabled() ? one : nullptr;
}

void SoundBoard::Fields(FieldVisitor& v) {
    v("_cues", _cues, Required{});
    v("_playMusic", _playMusic);
}

void SoundBoard::CheckContent(ContentCheck& check) const {
    if (!_cues) return;
    const std::string asset = _cues->name();
    std::array<int, kCueCount> first{};
    first.fill(-1);
    for (size_t i = 0; i < _cues->Cues.size(); ++i) {
        const SoundCue& cue = _cues->Cues[i];
        const std::string at = asset + ": Cues/" + std::to_string(i);
        // Holds the index of the first entry seen for this event, or -1, so that a duplicate can
        // name the entry it clashes with.
        int& seen = first[static_cast<size_t>(cue.Event)];
        if (seen >= 0)
            check.Error("_cues", at + ": " + std::string(CueName(cue.Event)) + " already has its sound at Cues/" +
                                     std::to_string(seen));
        else
            seen = static_cast<int>(i);
        if (cue.MaxDistance <= cue.MinDistance)
            check.Error("_cues", at + "/MaxDistance: must be beyond MinDistance (" + std::to_string(cue.MinDistance) + ")");
        // An entry without a sound is allowed; only the sound checks below are skipped.
        if (!cue.Sound) continue;
        for (const SynthProblem& p : cue.Sound->Problems())
            check.Error("_cues", at + "/Sound (" + cue.Sound->name() + "): " + p.field + ": " + p.message);
        if (MustLoop(cue.Event) && !cue.Sound->recipe.Loop)
            check.Error("_cues", at + "/Sound (" + cue.Sound->name() + "): " + std::string(CueName(cue.Event)) +
                                     " plays on and on: its sound needs \"Loop\": true");
    }
}

// Every sound is rendered here, once, when the game starts.
void SoundBoard::Awake() {
    SingleInstance<SoundBoard>::Register(*this);
    _index.fill(-1);
    // Far enough in the past that a cue's first play passes the interval test.
    _lastStart.fill(-1e9);
    if (!_cues) return;
    for (size_t i = 0; i < _cues->Cues.size(); ++i) {
        const SoundCue& cue = _cues->Cues[i];
        const size_t slot = static_cast<size_t>(cue.Event);
        // The first entry that has a sound wins its slot. One without a sound leaves the slot open
        // for a later entry, and a cue with none stays at -1 and is silent.
        if (_index[slot] >= 0 || !cue.Sound) continue;
        _index[slot] = static_cast<int>(i);
        _clips[slot] = cue.Sound->Clip();
    }
}

void SoundBoard::OnEnable() {
    FeelSettings::OnChanged.Add(this, &SoundBoard::ApplySettings);
    ApplyVolumes(FeelSettings::Read());
}

void SoundBoard::Start() {
    if (_playMusic) _music = Play(FeelCue::Music);
}

void SoundBoard::OnDisable() {
    FeelSettings::OnChanged.Remove(this, &SoundBoard::ApplySettings);
    // Looks the system up without requiring it, as it may be absent by now.
    if (AudioSystem* audio = scene().FindSystem<AudioSystem>()) audio->Stop(_music);
    _music = {};
}

void SoundBoard::ApplySettings(const FeelSettingsValues& values, FeelSetting changed) {
    if (changed == FeelSetting::MasterVolume || changed == FeelSetting::EffectsVolume ||
        changed == FeelSetting::MusicVolume)
        ApplyVolumes(values);
}

void SoundBoard::ApplyVolumes(const FeelSettingsValues& values) {
    AudioSystem& audio = scene().System<AudioSystem>();
    audio.SetMasterVolume(VolumeGain(values.masterVolume));
    audio.SetBusVolume(AudioBus::Effects, VolumeGain(values.effectsVolume));
    audio.SetBusVolume(AudioBus::Music, VolumeGain(values.musicVolume));
}

const SoundCue* SoundBoard::Cue(FeelCue cue) const {
    // The range test comes first because Count and anything above it would index past the array.
    const int i = cue < FeelCue::Count ? _index[static_cast<size_t>(cue)] : -1;
    return i >= 0 && _cues ? &_cues->Cues[static_cast<size_t>(i)] : nullptr;
}

std::shared_ptr<const AudioClip> SoundBoard::ClipOf(FeelCue cue) const {
    return cue < FeelCue::Count ? _clips[static_cast<size_t>(cue)] : nullptr;
}

VoiceHandle SoundBoard::Play(FeelCue cue) { return Begin(cue, nullptr); }
VoiceHandle SoundBoard::PlayAt(FeelCue cue, const Vector3& position) { return Begin(cue, &position); }

float SoundBoard::Variation() {
    // A xorshift generator: the state must never be zero, since zero only yields zero again.
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    // The upper 24 bits run from 0 to 16777215; dividing by half of that and subtracting 1 gives
    // -1 to 1.
    return static_cast<float>(_random >> 8) / 8388607.5f - 1.0f;
}

VoiceHandle SoundBoard::Begin(FeelCue cue, const Vector3* position) {
    const SoundCue* tuned = Cue(cue);
    if (!tuned) return {};
    const size_t slot = static_cast<size_t>(cue);
    const double now = scene().time().unscaledTime;
    // With MinInterval 0.05 and a last start at 10.00, a call at 10.03 is refused. Unscaled time
    // keeps the interval the same when game time is slowed or held.
    if (now - _lastStart[slot] < tuned->MinInterval) return {};

    AudioSystem& audio = scene().System<AudioSystem>();
    // Beyond its own number of voices a cue ends its oldest: a burst of fire stays a clean burst.
    Recent& recent = _recent[slot];
    const size_t limit = static_cast<size_t>(std::clamp(tuned->MaxVoices, 1, static_cast<int>(kMaxCueVoices)));
    size_t alive = 0;
    // Voices end by themselves, so the stored handles are asked again each time instead of keeping
    // a count.
    for (const VoiceHandle& v : recent.voices) alive += audio.IsPlaying(v) ? 1 : 0;
    // Stops voices until one place is free for the new one: with a limit of 3 and 3 alive, one is
    // stopped. The walk starts at next, the slot written longest ago.
    for (size_t i = 0; i < kMaxCueVoices && alive >= limit; ++i) {  // oldest first
        VoiceHandle& v = recent.voices[(recent.next + i) % kMaxCueVoices];
        if (!audio.IsPlaying(v)) continue;
        audio.Stop(v);
        v = {};
        --alive;
    }

    PlayParams params;
    // Volume jitter only lowers: Volume 0.8 with jitter 0.25 lands between 0.6 and 0.8. Pitch
    // jitter goes both ways: 1.0 with 0.1 gives 0.9 to 1.1.
    params.volume = tuned->Volume * (1.0f - tuned->VolumeJitter * 0.5f * (Variation() + 1.0f));
    params.pitch = tuned->Pitch * (1.0f + tuned->PitchJitter * Variation());
    params.bus = tuned->Bus;
    params.priority = tuned->Priority;
    params.pausable = tuned->Pausable;
    // Needs both a position and a spatial cue; a cue not marked Spatial plays without a place even
    // through PlayAt.
    const VoiceHandle voice =
        position && tuned->Spatial
            ? audio.PlayAt(_clips[slot], params, *position, Falloff{tuned->MinDistance, tuned->MaxDistance, 0.8f})
            : audio.Play(_clips[slot], params);
    // Only a voice that really started moves the interval and takes a slot, so a failed start does
    // not block the next try.
    if (voice) {
        _lastStart[slot] = now;
        recent.voices[recent.next] = voice;
        recent.next = (recent.next + 1) % kMaxCueVoices;
    }
    return voice;
}

}  // namespace rb
