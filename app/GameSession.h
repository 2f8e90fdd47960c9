#pragma once
// Everything one run of the game owns: the platform services behind the static front doors (the
// saved store first of all), then the scene and its frame loop. Members go in the reverse order, so
// the scene's last commit still finds its store. Kept on the heap because in the browser a windowed
// run outlives main(): the page's animation frames go on running it.
#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"
#include "engine/services/PlatformServices.h"

namespace rb {

struct GameSession {
    explicit GameSession(const PlatformOptions& platform) : services(platform), loop(scene) {}

    PlatformServices services;
    Scene scene;
    FrameLoop loop;
};

}  // namespace rb
