#pragma once
// A perspective camera: field of view (vertical, degrees), clipping planes and the sky colour it
// clears to. Converts between the world and the screen (pixels, origin bottom-left, y up) using the
// renderer's screen size, so the conversions work headless too. The main camera is the one tagged
// "MainCamera".
#include "engine/core/Component.h"
#include "engine/math/Ray.h"

namespace rb {

class Camera final : public Component {
public:
    static constexpr std::string_view kMainCameraTag = "MainCamera";

    void Fields(FieldVisitor& v) override {
        v("_fieldOfView", _fieldOfView, Range{1.0f, 179.0f});
        v("_nearClipPlane", _nearClipPlane, Range{0.001f, 1e6f});
        v("_farClipPlane", _farClipPlane, Range{0.01f, 1e7f});
        v("_backgroundColor", _backgroundColor);
    }

    // The enabled camera tagged "MainCamera" of the current scene (or of `scene`); null if none.
    static Camera* Main();
    static Camera* Main(Scene& scene);

    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float nearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float d) { _nearClipPlane = d; }
    float farClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float d) { _farClipPlane = d; }
    Color backgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& c) { _backgroundColor = c; }

    Vector2Int pixelSize() const;
    float aspect() const;

    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;

    // x, y in pixels; z is the distance in front of the camera along its forward axis (negative
    // behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The point `screen.z` in front of the camera under the pixel (screen.x, screen.y).
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // From the near plane through the pixel, direction normalised.
    Ray ScreenPointToRay(const Vector2& screen) const;
    Ray ScreenPointToRay(const Vector3& screen) const { return ScreenPointToRay(Vector2(screen.x, screen.y)); }

private:
    void OnEnable() override;
    void OnDisable() override;

    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    Color _backgroundColor{0.53f, 0.74f, 0.92f, 1.0f};
};

}  // namespace rb
