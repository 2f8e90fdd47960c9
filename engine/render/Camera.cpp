/*
 * Registers enabled cameras with the scene's Renderer and converts points between world and
 * screen. Both directions use the same pose, field of view and pixel size, in a left-handed view
 * space where depth grows along +z in front of the camera.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace rb {

namespace {
const ComponentRegistration<Camera> kRegistration{"Camera"};
}  // namespace

Camera* Camera::Main() {
    Scene* scene = Scene::Current();
    return scene ? Main(*scene) : nullptr;
}

Camera* Camera::Main(Scene& scene) {
    Renderer* renderer = scene.FindSystem<Renderer>();
    return renderer ? renderer->taggedMainCamera() : nullptr;
}

void Camera::OnEnable() { scene().System<Renderer>().Add(*this); }
void Camera::OnDisable() { scene().System<Renderer>().Remove(*this); }

Vector2Int Camera::pixelSize() const { return scene().System<Renderer>().screenSize(); }

float Camera::aspect() const {
    const Vector2Int size = pixelSize();
    return size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Inverse of the camera's pose: shift the world by the negated position, then undo the
    // rotation (for a unit quaternion the conjugate is the inverse). Scale is left out, so view z
    // stays in world units.
    return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(Matrix4(1.0f), -t.position());
}

Matrix4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(_fieldOfView * math::kDeg2Rad, aspect(), _nearClipPlane, _farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = projectionMatrix() * view;
    // Clip w equals view z here, so a point level with the camera would divide by zero; the clamp
    // keeps its sign.
    if (std::abs(clip.w) < 1e-7f) clip.w = clip.w < 0.0f ? -1e-7f : 1e-7f;
    const Vector2 size(pixelSize());
    return {(clip.x / clip.w * 0.5f + 0.5f) * size.x, (clip.y / clip.w * 0.5f + 0.5f) * size.y, view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Vector2 size(pixelSize());
    const float ndcX = size.x > 0 ? screen.x / size.x * 2.0f - 1.0f : 0.0f;
    const float ndcY = size.y > 0 ? screen.y / size.y * 2.0f - 1.0f : 0.0f;
    // At 60 degrees this is tan 30, about 0.577 per unit of depth: 10 units away, the top edge
    // lies 5.77 above the axis.
    const float halfHeight = std::tan(_fieldOfView * math::kDeg2Rad * 0.5f);
    const Vector3 local{ndcX * halfHeight * aspect() * screen.z, ndcY * halfHeight * screen.z, screen.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    // Both points lie on one line of sight, a unit of depth apart, so their difference gives the
    // direction.
    const Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, _nearClipPlane});
    const Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, _nearClipPlane + 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

}  // namespace rb
