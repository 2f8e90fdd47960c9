#pragma once
// The ears of the scene, usually on the camera: sounds placed in the world are heard from here.
#include "engine/core/Component.h"

namespace rb {

class AudioListener final : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace rb
