#pragma once
// Which sound each moment of the game plays, and how: a settings asset of type "SoundCues"
// (content/assets/feel_Cues.json). Loudness, pitch and its variation, the channel, whether the
// sound sits in the world, its priority for a voice, whether a pause holds it, and how often and
// how many times at once it may sound.
#include <memory>
#include <vector>

#include "engine/audio/AudioBus.h"
#include "engine/audio/Sound.h"
#include "engine/core/Fields.h"
#include "game/feel/FeelCue.h"

namespace rb {

struct SoundCue {
    FeelCue Event = FeelCue::UiClick;
    std::shared_ptr<rb::Sound> Sound;
    float Volume = 1.0f;
    float Pitch = 1.0f;
    float PitchJitter = 0.0f;   // each play is up to this share higher or lower
    float VolumeJitter = 0.0f;  // each play is up to this share quieter
    AudioBus Bus = AudioBus::Effects;
    bool Spatial = false;       // heard from where it happens (soldiers' shots, explosions)
    float MinDistance = 4.0f;
    float MaxDistance = 80.0f;
    int Priority = 0;           // the interface and the music stand above the fight
    bool Pausable = true;       // a pause holds it (the interface's own sounds go on)
    float MinInterval = 0.0f;   // seconds before the same cue may start again
    int MaxVoices = 4;          // a new one ends the oldest of this cue beyond this many

    void Fields(FieldVisitor& v);
};

class SoundCues final : public Asset {
public:
    std::vector<SoundCue> Cues;

    void Fields(FieldVisitor& v) override { v("Cues", Cues); }
};

}  // namespace rb
