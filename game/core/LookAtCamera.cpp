#include "game/core/LookAtCamera.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/core/Helper.h"
#include "game/core/LookAtCameraSystem.h"

namespace rb {

namespace {
const ComponentRegistration<LookAtCamera> kRegistration{"LookAtCamera"};

Transform* MainCameraTransform() {
    Camera* camera = Helper::Camera();
    return camera ? &camera->transform() : nullptr;
}
}  // namespace

void LookAtCamera::Awake() {
    _thisTransform = &transform();
    _cameraTransform = MainCameraTransform();
}

// The camera is turned by its rigs after every LateUpdate; the billboard follows it from there, so
// it never shows the camera's orientation of the frame before.
void LookAtCamera::OnEnable() { scene().System<LookAtCameraSystem>().Add(*this); }

void LookAtCamera::OnDisable() {
    if (LookAtCameraSystem* system = scene().FindSystem<LookAtCameraSystem>()) system->Remove(*this);
}

void LookAtCamera::FaceCamera() {
    // A marker placed before the level's camera exists (or kept after it was replaced) finds the
    // new one instead of freezing.
    if (!_cameraTransform) _cameraTransform = MainCameraTransform();
    if (!_cameraTransform) return;
    _thisTransform->SetRotation(_cameraTransform->rotation());
}

}  // namespace rb
