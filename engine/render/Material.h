#pragma once
// How a surface looks: a base colour (alpha below 1 draws it see-through) lit by the scene's light,
// plus an emission colour added unlit (glows, hit flashes). A renderer holds its own copies, so
// changing one car's paint never repaints another.
#include <string_view>

#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace rb {

class Material {
public:
    // Property names as content and tweens use them.
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kEmissionColor = "_EmissionColor";

    Material() = default;
    explicit Material(Color color, Color emission = Color::Black()) : _color(color), _emission(emission) {}

    void Fields(FieldVisitor& v) {
        v("_color", _color);
        v("_emission", _emission);
    }

    Color color() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    Color emission() const { return _emission; }
    void SetEmission(const Color& c) { _emission = c; }

    // By property name ("_Color", "_EmissionColor"); unknown names read black and write nothing.
    bool HasProperty(std::string_view name) const { return name == kColor || name == kEmissionColor; }
    Color GetColor(std::string_view name) const {
        if (name == kColor) return _color;
        if (name == kEmissionColor) return _emission;
        return Color::Black();
    }
    void SetColor(std::string_view name, const Color& c) {
        if (name == kColor) _color = c;
        else if (name == kEmissionColor) _emission = c;
    }

    bool transparent() const { return _color.a < 0.999f; }
    bool operator==(const Material&) const = default;

private:
    Color _color = Color::White();
    Color _emission = Color::Black();
};

}  // namespace rb
