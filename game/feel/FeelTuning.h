#pragma once
// The numbers of the game's feel, tuned in content (content/assets/feel_Tuning.json, type
// "FeelTuning"): the camera punch of a hit on the player, the hitstop of a car blowing up, and the
// share of particles and trail points each quality keeps. Each effect has its own switch.
#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace rb {

class FeelTuning final : public Asset {
public:
    bool CameraPunch = true;
    Vector3 PunchOffset{0.0f, -0.06f, -0.12f};  // metres, in the camera's axes: down and back
    float PunchSeconds = 0.22f;
    int PunchVibrato = 3;

    bool HitStop = true;
    float HitStopSeconds = 0.05f;
    float HitStopTimeScale = 0.0f;

    float MediumEffectsShare = 0.6f;
    float LowEffectsShare = 0.3f;

    void Fields(FieldVisitor& v) override;
};

}  // namespace rb
