#pragma once
// Commits the installed store's pending changes from the frame loop, about half a second after
// they were made (on unscaled time, so a paused game still saves), and once more when the scene
// goes. Created by the app with scene.System<StoreCommitSystem>().
#include "engine/core/SceneSystem.h"

namespace rb {

class StoreCommitSystem final : public SceneSystem {
public:
    using SceneSystem::SceneSystem;
    ~StoreCommitSystem() override;

    void OnEndOfFrame() override;
};

}  // namespace rb
