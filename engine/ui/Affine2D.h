#pragma once
// The screen-plane part of a UI element's world matrix: local rectangle coordinates to screen
// pixels, and back for hit tests.
#include <cmath>

#include "engine/math/Types.h"

namespace rb {

struct Affine2D {
    // screen = x * axisX + y * axisY + origin
    Vector2 axisX{1.0f, 0.0f};
    Vector2 axisY{0.0f, 1.0f};
    Vector2 origin{0.0f};

    static Affine2D FromMatrix(const Matrix4& m) {
        return {{m[0][0], m[0][1]}, {m[1][0], m[1][1]}, {m[3][0], m[3][1]}};
    }
    Vector2 Apply(Vector2 p) const { return axisX * p.x + axisY * p.y + origin; }
    // Screen back to local; false when the element is squashed to nothing (scaled to zero).
    bool Inverse(Vector2 screen, Vector2& local) const {
        const float det = axisX.x * axisY.y - axisY.x * axisX.y;
        if (std::abs(det) < 1e-12f) return false;
        const Vector2 d = screen - origin;
        local = {(d.x * axisY.y - axisY.x * d.y) / det, (axisX.x * d.y - d.x * axisX.y) / det};
        return true;
    }
    // Pixels per local unit along x: how large text must be rasterised to be sharp on screen.
    float ScaleX() const { return std::sqrt(axisX.x * axisX.x + axisX.y * axisX.y); }
    bool IsAxisAligned() const { return axisX.y == 0.0f && axisY.x == 0.0f; }
};

}  // namespace rb
