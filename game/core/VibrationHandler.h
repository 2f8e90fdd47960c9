#pragma once
// Turns the haptic requests of a frame into at most one pulse: after every other frame update it
// plays the most insistent type asked for since the last play. One handler lives for the whole run.
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/MyHapticTypes.h"

namespace rb {

class VibrationHandler final : public Component {
public:
    static constexpr std::string_view kObjectName = "[Vibration Handler]";
    // Later than every other LateUpdate, so that requests made anywhere in the frame (the player's
    // states tick after all frame updates too) reach this frame's pulse.
    static constexpr int kExecutionOrder = 10000;

    // The handler in the current scene, or a new one on its own object that survives scene loads.
    // Null only when there is no scene to put it in.
    static VibrationHandler* Instance();

    void Request(MyHapticTypes type);
    // What has been asked for since the last play, in request order.
    const std::vector<MyHapticTypes>& requests() const { return _requests; }

    // The device preset each type plays.
    static std::string_view PresetOf(MyHapticTypes type);

    int ExecutionOrder() const override { return kExecutionOrder; }

private:
    void Awake() override;
    void LateUpdate() override;
    static int PriorityOf(MyHapticTypes type);

    std::vector<MyHapticTypes> _requests;
    static constexpr std::array<std::string_view, kMyHapticTypesCount> kPresets = {
        "Light impact", "Medium impact", "Heavy impact", "Rigid impact", "Soft impact",
        "Selection",    "Failure",       "Success",      "Warning",
    };
    bool _pending = false;
    // A frame's requests play the one that stands latest here.
    static constexpr std::array<MyHapticTypes, kMyHapticTypesCount> kPriority = {
        MyHapticTypes::LightImpact, MyHapticTypes::MediumImpact, MyHapticTypes::HeavyImpact,
        MyHapticTypes::RigidImpact, MyHapticTypes::SoftImpact,   MyHapticTypes::Selection,
        MyHapticTypes::Failure,     MyHapticTypes::Success,      MyHapticTypes::Warning,
    };
};

}  // namespace rb
