#pragma once
// A Bezier path flattened into evenly spaced vertices, each with its distance along the path, the
// direction of travel and the path's up. Queries read this cache (no curve maths, no allocation);
// it is rebuilt only when the control points change. All in the path's own space.
#include <span>
#include <vector>

#include "engine/math/Types.h"

namespace rb {

class PathPolyline {
public:
    struct Sample {
        Vector3 position{0.0f};
        Vector3 tangent{0.0f, 0.0f, 1.0f};  // unit direction of travel
        Vector3 up{0.0f, 1.0f, 0.0f};       // unit, the path's normal there (not yet square to tangent)
    };

    // `points`: anchor, handle, handle, anchor, ... (3 per segment plus 1); `ups`: one per anchor,
    // or empty for +Y everywhere. Vertices lie on the curve about `spacing` apart along it.
    void Build(std::span<const Vector3> points, std::span<const Vector3> ups, float spacing);

    float length() const { return _distances.empty() ? 0.0f : _distances.back(); }
    size_t vertexCount() const { return _vertices.size(); }
    const std::vector<Sample>& vertices() const { return _vertices; }
    const std::vector<float>& distances() const { return _distances; }

    // The path `distance` from its start, clamped to [0, length].
    Sample AtDistance(float distance) const;
    // Distance along the path of the point on it closest to `point`.
    float ClosestDistance(const Vector3& point) const;

private:
    std::vector<Sample> _vertices;
    std::vector<float> _distances;
};

}  // namespace rb
