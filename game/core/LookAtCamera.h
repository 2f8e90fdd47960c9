#pragma once
// A billboard that turns the same way as the main camera (it copies the camera's orientation; it
// does not point at the camera's position), so a label or marker always reads square-on.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rb {

class LookAtCamera final : public Component {
public:
    // Copies the camera's world rotation onto this object; LookAtCameraSystem calls it once the
    // camera has been placed for the frame.
    void FaceCamera();

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Ref<Transform> _thisTransform;
    Ref<Transform> _cameraTransform;
};

}  // namespace rb
