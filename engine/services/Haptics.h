#pragma once
// The device's haptics: plays one of its named presets ("Light impact", "Selection", ...; see
// HapticPresets.h). Game code calls Haptics::Play; the app or a test installs the backend.
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/ScopedInstall.h"

namespace rb {

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Play(std::string_view preset) = 0;
};

class Haptics {
public:
    using Backend = HapticsBackend;
    using Scope = ScopedInstall<Haptics>;  // Haptics::Scope use(recording);

    // The installed backend, or NoHaptics when none is.
    static HapticsBackend& Current();
    // Returns the backend installed before; nullptr goes back to NoHaptics.
    static HapticsBackend* Install(HapticsBackend* backend);
    static void Play(std::string_view preset) { Current().Play(preset); }
};

// The desktop default: nothing to shake, so the pulse only goes to the debug log.
class NoHaptics final : public HapticsBackend {
public:
    void Play(std::string_view preset) override;
};

// Keeps every preset played, in order, for tests to read.
class RecordingHaptics final : public HapticsBackend {
public:
    void Play(std::string_view preset) override { played.emplace_back(preset); }
    void Clear() { played.clear(); }

    std::vector<std::string> played;
};

// Plays nothing and keeps nothing: for allocation proofs and benchmarks, where a growing record of
// what was played would be the only allocation of a frame.
class SilentHaptics final : public HapticsBackend {
public:
    void Play(std::string_view) override {}
};

}  // namespace rb
