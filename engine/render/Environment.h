#pragma once
// Scene-wide lighting settings: the ambient light every surface gets, and distance fog that fades
// far things into the fog colour (linearly between start and end). The first enabled one counts.
#include "engine/core/Component.h"

namespace rb {

class Environment final : public Component {
public:
    void Fields(FieldVisitor& v) override {
        v("_ambientColor", _ambientColor);
        v("_fog", _fog);
        v("_fogColor", _fogColor);
        v("_fogStart", _fogStart, Min{0.0f});
        v("_fogEnd", _fogEnd, Min{0.0f});
    }

    Color ambientColor() const { return _ambientColor; }
    void SetAmbientColor(const Color& c) { _ambientColor = c; }
    bool fog() const { return _fog; }
    void SetFog(bool on) { _fog = on; }
    Color fogColor() const { return _fogColor; }
    void SetFogColor(const Color& c) { _fogColor = c; }
    float fogStart() const { return _fogStart; }
    float fogEnd() const { return _fogEnd; }
    void SetFogRange(float start, float end) {
        _fogStart = start;
        _fogEnd = end;
    }

    static constexpr Color kDefaultAmbient{0.38f, 0.40f, 0.45f, 1.0f};

private:
    void OnEnable() override;
    void OnDisable() override;

    Color _ambientColor = kDefaultAmbient;
    bool _fog = false;
    Color _fogColor{0.53f, 0.74f, 0.92f, 1.0f};
    float _fogStart = 30.0f;
    float _fogEnd = 200.0f;
};

}  // namespace rb
