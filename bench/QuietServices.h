#pragma once
// What every game benchmark installs before its scene: a store in memory and silent haptics, so
// that nothing is written to disk or sent to a device while it is timed. Declared before the
// scene in the benchmark's world, it outlives the scene's last commit.
#include "engine/services/Haptics.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SavedStore.h"

namespace rb::bench {

struct QuietServices {
    KeyValueStore store;
    SavedStore::Scope useStore{store};
    SilentHaptics haptics;
    Haptics::Scope useHaptics{haptics};
};

}  // namespace rb::bench
