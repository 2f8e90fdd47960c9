#pragma once
// The one component of the boot scene: at its first frame it loads the game scene (build index 1),
// which replaces the boot scene.
#include "engine/core/Component.h"

namespace rb {

class Loader final : public Component {
public:
    static constexpr int kGameSceneBuildIndex = 1;

protected:
    void Start() override;
};

}  // namespace rb
