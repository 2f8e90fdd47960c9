#pragma once
// The scene's directional light (the sun): it shines along its transform's forward axis. The
// renderer lights with the first enabled one; a scene without a light is lit from high in front.
#include "engine/core/Component.h"

namespace rb {

class Light final : public Component {
public:
    void Fields(FieldVisitor& v) override {
        v("_color", _color);
        v("_intensity", _intensity, Range{0.0f, 8.0f});
    }

    Color color() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    float intensity() const { return _intensity; }
    void SetIntensity(float i) { _intensity = i; }
    Vector3 direction() const { return transform().forward(); }

private:
    void OnEnable() override;
    void OnDisable() override;

    Color _color{1.0f, 0.96f, 0.88f, 1.0f};
    float _intensity = 1.0f;
};

}  // namespace rb
