/*
 * Builds the store, haptics and analytics backends, then installs them with desktop advertising
 * for the object's lifetime.
 */
#include "engine/services/PlatformServices.h"

#include <system_error>

#include "engine/services/AnalyticsFile.h"
#include "engine/services/SdlRumbleHaptics.h"

namespace rb {

PlatformServices::PlatformServices(const PlatformOptions& options) {
    std::error_code ec;
    std::filesystem::create_directories(options.dataFolder, ec);  // each backend reports its own trouble

    const std::filesystem::path storeFile =
        options.storeFile.empty() ? options.dataFolder / KeyValueStore::kFileName : options.storeFile;
    _store = std::make_unique<KeyValueStore>(storeFile);
    if (options.controllerRumble)
        _haptics = std::make_unique<SdlRumbleHaptics>();
    else
        _haptics = std::make_unique<NoHaptics>();
    _analytics = std::make_unique<AnalyticsFile>(options.dataFolder / AnalyticsFile::kFileName);

    // Installed only once all backends exist, so an exception while building one leaves the
    // previous ones in place.
    _useStore.emplace(*_store);
    _useHaptics.emplace(*_haptics);
    _useAnalytics.emplace(*_analytics);
    _useAdvertising.emplace(_advertising);
}

PlatformServices::~PlatformServices() {
    // Undone in reverse order, with the store flushed last, when it is no longer the installed
    // one.
    _useAdvertising.reset();
    _useAnalytics.reset();
    _useHaptics.reset();
    _useStore.reset();
    _store->Flush();
}

}  // namespace rb
