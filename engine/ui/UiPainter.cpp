/*
 * Maps local geometry through the current transform and appends it to the overlay, so SetTransform
 * must come before an element's geometry.
 */
#include "engine/ui/UiPainter.h"

namespace rb {

void UiPainter::Quad(const ImageData* texture, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax,
                     const Color& color) {
    // An empty or inverted rectangle adds nothing.
    if (max.x <= min.x || max.y <= min.y) return;
    const Vector2 p0 = _toScreen.Apply(min), p1 = _toScreen.Apply({max.x, min.y});
    const Vector2 p2 = _toScreen.Apply(max), p3 = _toScreen.Apply({min.x, max.y});
    const OverlayVertex v[6] = {
        {p0, uvMin, color}, {p1, {uvMax.x, uvMin.y}, color}, {p2, uvMax, color},
        {p0, uvMin, color}, {p2, uvMax, color},               {p3, {uvMin.x, uvMax.y}, color},
    };
    _overlay.AddTriangles(texture, v);
}

void UiPainter::Triangles(const ImageData* texture, std::span<const OverlayVertex> local) {
    // A separate buffer from the scratch mesh, since `local` may be a view of that mesh and
    // clearing it here would destroy the input.
    _out.clear();
    for (const OverlayVertex& v : local) _out.push_back({_toScreen.Apply(v.position), v.uv, v.color});
    _overlay.AddTriangles(texture, _out);
}

}  // namespace rb
