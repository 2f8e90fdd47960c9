#pragma once
// A path laid out in content for things to ride along (the road's turn piece): cubic Bezier segments
// through anchors, each anchor with two handles, and an up per anchor, all in the local space of the
// path's transform. Queries answer in world space and follow the transform as it moves; distances
// are along the path in its local units (world units when its object is unscaled).
//
// Distances past either end wrap around (a rider going on past the end comes back in at the start);
// fractions past 0 or 1 stop at the ends. Either can be asked for the other way.
#include <vector>

#include "engine/core/Component.h"
#include "engine/path/PathPolyline.h"

namespace rb {

enum class PathEnd {
    Loop,  // past the end: on again from the start (and before the start: back from the end)
    Stop,  // past the end: stay at the end (and before the start: at the start)
};

class BezierPath final : public Component {
public:
    void Fields(FieldVisitor& v) override {
        v("_points", _points);    // anchor, handle, handle, anchor, handle, handle, anchor, ...
        v("_normals", _normals);  // one up per anchor; none: the path's local +Y
        v("_spacing", _spacing, Range{0.01f, 10.0f});  // between the cached vertices
    }

    const std::vector<Vector3>& points() const { return _points; }
    const std::vector<Vector3>& normals() const { return _normals; }
    float spacing() const { return _spacing; }
    // From code (tools, tests); content sets the fields. The cache follows either on the next query.
    void SetPoints(std::vector<Vector3> points, std::vector<Vector3> normals = {});
    void SetSpacing(float spacing) { _spacing = spacing; }

    int segmentCount() const;
    float length() const;

    Vector3 GetPointAtDistance(float distance, PathEnd end = PathEnd::Loop) const;
    // Faces along the direction of travel, with the path's normal as up.
    Quaternion GetRotationAtDistance(float distance, PathEnd end = PathEnd::Loop) const;
    Vector3 GetDirectionAtDistance(float distance, PathEnd end = PathEnd::Loop) const;
    Vector3 GetNormalAtDistance(float distance, PathEnd end = PathEnd::Loop) const;

    // `fraction` of the length from the start.
    Vector3 GetPointAtFraction(float fraction, PathEnd end = PathEnd::Stop) const;
    Quaternion GetRotationAtFraction(float fraction, PathEnd end = PathEnd::Stop) const;
    Vector3 GetDirectionAtFraction(float fraction, PathEnd end = PathEnd::Stop) const;

    // The point of the path nearest to a world position, and its distance along the path.
    Vector3 GetClosestPoint(const Vector3& worldPosition) const;
    float GetClosestDistance(const Vector3& worldPosition) const;

    // The cache the queries read, in local space: rebuilt here when the points have changed.
    const PathPolyline& polyline() const;

protected:
    void Awake() override;

private:
    struct WorldSample {
        Vector3 position, direction, up;
    };
    WorldSample SampleAt(float distance, PathEnd end) const;
    float ToDistance(float fraction, PathEnd end) const;
    void Rebuild() const;

    std::vector<Vector3> _points;
    std::vector<Vector3> _normals;
    float _spacing = 0.1f;

    // What the cache was built from: compared on each query, so edits by content, copies and tools
    // are seen without anyone calling a refresh.
    mutable PathPolyline _polyline;
    mutable std::vector<Vector3> _builtPoints;
    mutable std::vector<Vector3> _builtNormals;
    mutable float _builtSpacing = -1.0f;
};

}  // namespace rb
