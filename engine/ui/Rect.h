#pragma once
// An axis-aligned rectangle: a position (its lower-left corner) and a size.
#include "engine/math/Types.h"

namespace rb {

struct Rect {
    Vector2 min{0.0f};
    Vector2 size{0.0f};

    static Rect FromMinMax(Vector2 lo, Vector2 hi) { return {lo, hi - lo}; }
    Vector2 max() const { return min + size; }
    Vector2 center() const { return min + size * 0.5f; }
    float width() const { return size.x; }
    float height() const { return size.y; }
    // Edges included, so that two rectangles sharing an edge both claim it.
    bool Contains(Vector2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
    bool operator==(const Rect&) const = default;
};

}  // namespace rb
