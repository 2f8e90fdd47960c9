#pragma once
// Everything a run of the game plugs in behind the static front doors, for as long as it lives:
// the saved store (SavedStore), haptics, analytics into the data folder, and desktop advertising.
// Going away commits the store and puts the previous backends back.
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/services/Advertising.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SavedStore.h"

namespace rb {

struct PlatformOptions {
    std::filesystem::path dataFolder;  // holds analytics.jsonl, and the store unless storeFile says otherwise
    std::filesystem::path storeFile;   // empty: <dataFolder>/store.db; ":memory:" keeps it in memory
    bool controllerRumble = false;     // rumble a game controller (windowed runs); off keeps SDL untouched
};

class PlatformServices {
public:
    explicit PlatformServices(const PlatformOptions& options);
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    KeyValueStore& store() { return *_store; }

private:
    std::unique_ptr<KeyValueStore> _store;
    std::unique_ptr<HapticsBackend> _haptics;
    std::unique_ptr<AnalyticsBackend> _analytics;
    DesktopAdvertising _advertising;

    std::optional<SavedStore::Scope> _useStore;
    std::optional<Haptics::Scope> _useHaptics;
    std::optional<Analytics::Scope> _useAnalytics;
    std::optional<Advertising::Scope> _useAdvertising;
};

}  // namespace rb
