/*
 * Makes the cue table loadable as an asset and names the fields content sets for each cue, with
 * the limits given for its numbers.
 */
#include "game/feel/SoundCues.h"

#include "engine/content/AssetRegistry.h"

namespace rb {

namespace {
const AssetRegistration<SoundCues> kRegistration{"SoundCues"};
}

void SoundCue::Fields(FieldVisitor& v) {
    v("Event", Event);
    v("Sound", Sound, Required{});
    v("Volume", Volume, Range{0.0f, 4.0f});
    v("Pitch", Pitch, Range{0.25f, 4.0f});
    v("PitchJitter", PitchJitter, Range{0.0f, 0.5f});
    v("VolumeJitter", VolumeJitter, Range{0.0f, 1.0f});
    v("Bus", Bus);
    v("Spatial", Spatial);
    v("MinDistance", MinDistance, Range{0.01f, 10000.0f});
    v("MaxDistance", MaxDistance, Range{0.02f, 10000.0f});
    v("Priority", Priority, Range{-100.0f, 100.0f});
    v("Pausable", Pausable);
    v("MinInterval", MinInterval, Range{0.0f, 10.0f});
    // The upper limit matches SoundBoard::kMaxCueVoices, the number of voice handles the board has
    // room for per cue, so change both together.
    v("MaxVoices", MaxVoices, Range{1.0f, 16.0f});
}

}  // namespace rb
