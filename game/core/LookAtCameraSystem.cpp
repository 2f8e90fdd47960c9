#include "game/core/LookAtCameraSystem.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "game/core/LookAtCamera.h"

namespace rb {

void LookAtCameraSystem::Remove(LookAtCamera& billboard) { std::erase(_billboards, &billboard); }

// Turning a transform calls no game code, so the list cannot change while it is walked.
void LookAtCameraSystem::FaceAll() {
    const int frame = scene().time().frameCount;
    if (frame == _facedFrame) return;
    _facedFrame = frame;
    for (LookAtCamera* billboard : _billboards) billboard->FaceCamera();
}

}  // namespace rb
