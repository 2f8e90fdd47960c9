#pragma once
// Haptics on a game controller: rumbles the first one connected with the preset's motor
// strengths, and does nothing (a debug line) while none is connected.
#include <memory>
#include <string_view>

#include "engine/services/Haptics.h"

namespace rb {

class SdlRumbleHaptics final : public HapticsBackend {
public:
    SdlRumbleHaptics();
    ~SdlRumbleHaptics() override;

    void Play(std::string_view preset) override;
    bool hasController();

private:
    struct Controller;
    std::unique_ptr<Controller> _controller;
};

}  // namespace rb
