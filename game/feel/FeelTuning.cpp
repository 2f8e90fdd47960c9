/*
 * Registers the tuning asset under its type name and ties each content key to its member, with the
 * range allowed for it.
 */
#include "game/feel/FeelTuning.h"

#include "engine/content/AssetRegistry.h"

namespace rb {

namespace {
const AssetRegistration<FeelTuning> kRegistration{"FeelTuning"};
}

void FeelTuning::Fields(FieldVisitor& v) {
    v("CameraPunch", CameraPunch);
    v("PunchOffset", PunchOffset);
    v("PunchSeconds", PunchSeconds, Range{0.0f, 5.0f});
    v("PunchVibrato", PunchVibrato, Range{1.0f, 40.0f});
    v("HitStop", HitStop);
    v("HitStopSeconds", HitStopSeconds, Range{0.0f, 1.0f});
    v("HitStopTimeScale", HitStopTimeScale, Range{0.0f, 1.0f});
    // The shares' ranges start at 0.05, above zero, unlike those of the hitstop's length and time
    // scale.
    v("MediumEffectsShare", MediumEffectsShare, Range{0.05f, 1.0f});
    v("LowEffectsShare", LowEffectsShare, Range{0.05f, 1.0f});
}

}  // namespace rb
