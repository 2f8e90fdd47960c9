#pragma once
// What the command line asks of the level host before the game scene wakes: which way to keep the
// levels, and a level (template) or level scene to play instead of the saved one, the way a
// developer's debug level does. Empty, the host goes by its content alone.
#include <optional>
#include <string>

#include "game/core/LevelManagerBaseType.h"

namespace rb {

struct LevelLaunch {
    std::optional<LevelManagerBaseType> managerType;
    std::string debugLevel;

    // The one the host reads; the game's runner fills it in before any scene loads.
    static LevelLaunch& Current() {
        static LevelLaunch launch;
        return launch;
    }
};

}  // namespace rb
