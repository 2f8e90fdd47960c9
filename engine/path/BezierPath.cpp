/*
 * Answers world-space queries on a curve stored in local space. Distance queries go through
 * SampleAt, which fetches the cached polyline, samples it and applies the transform; fraction
 * queries first become distances, and closest-point queries run the other way, from world to
 * local. polyline() compares the fields with the copies taken at the last build and rebuilds on a
 * difference, so even const queries may write the cache.
 */
#include "engine/path/BezierPath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"

namespace rb {

namespace {

const ComponentRegistration<BezierPath> kRegistration{"BezierPath"};

Vector3 NormalizedOr(const Vector3& v, const Vector3& fallback) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : fallback;
}

}  // namespace

// Built at load, so the first rider does not pay for it. A path added from code has no points yet:
// it is built (or reported) when first asked.
void BezierPath::Awake() {
    if (!_points.empty()) polyline();
}

// Replaces both lists, so leaving normals out clears earlier ones. Nothing is built until the next
// query notices the change.
void BezierPath::SetPoints(std::vector<Vector3> points, std::vector<Vector3> normals) {
    _points = std::move(points);
    _normals = std::move(normals);
}

// Neighbouring segments share an anchor: 7 points make (7 - 1) / 3 = 2. The empty case is separate
// because size() - 1 would wrap around.
int BezierPath::segmentCount() const { return _points.empty() ? 0 : static_cast<int>((_points.size() - 1) / 3); }

const PathPolyline& BezierPath::polyline() const {
    // Spacing is compared first as the cheapest test; unchanged content still costs a full
    // comparison of both lists.
    if (_builtSpacing != _spacing || _builtPoints != _points || _builtNormals != _normals) Rebuild();
    return _polyline;
}

void BezierPath::Rebuild() const {
    // The copies are taken before the checks, so bad content is reported once per change and not
    // on every query.
    _builtPoints = _points;
    _builtNormals = _normals;
    _builtSpacing = _spacing;

    // Bad content must not take the game down: say what is wrong, then use what can be used.
    const std::string& owner = gameObject().name();
    const size_t segments = _points.empty() ? 0 : (_points.size() - 1) / 3;
    if (_points.size() < 4 || (_points.size() - 1) % 3 != 0)
        Log().error("BezierPath on '{}': _points: needs an anchor, then two handles and an anchor per segment "
                    "(4, 7, 10, ... points); has {}, uses {}",
                    owner, _points.size(), segments > 0 ? segments * 3 + 1 : std::min<size_t>(_points.size(), 1));
    // Left empty on a count mismatch, which makes Build fall back to +Y along the whole path.
    std::span<const Vector3> ups;
    if (!_normals.empty()) {
        if (_normals.size() == segments + 1) ups = _normals;
        else
            Log().error("BezierPath on '{}': _normals: needs one per anchor ({}) or none; has {}, uses +Y", owner,
                        segments + 1, _normals.size());
    }
    // Leftover points are cut off: 6 points use the first 4, while 2 or 3 use only the first
    // anchor.
    const size_t used = segments > 0 ? segments * 3 + 1 : std::min<size_t>(_points.size(), 1);
    _polyline.Build(std::span<const Vector3>(_points.data(), used), ups, _spacing);
}

float BezierPath::length() const { return polyline().length(); }

float BezierPath::ToDistance(float fraction, PathEnd end) const {
    const float total = length();
    // Exactly 1 is left alone so that it means the end, not the start. Under Loop, 1.25 becomes
    // 0.25 and -0.25 becomes 0.75.
    if (end == PathEnd::Loop && (fraction < 0.0f || fraction > 1.0f)) fraction -= std::floor(fraction);
    return std::clamp(fraction, 0.0f, 1.0f) * total;
}

BezierPath::WorldSample BezierPath::SampleAt(float distance, PathEnd end) const {
    const PathPolyline& line = polyline();
    const float total = line.length();
    // On a path of length 10, 12 wraps to 2 and -3 to 7, while 10 itself stays at the end. A zero
    // length must skip this, as fmod by zero is NaN. Under Stop, AtDistance does the clamping.
    if (end == PathEnd::Loop && total > 0.0f && (distance < 0.0f || distance > total)) {
        distance = std::fmod(distance, total);
        if (distance < 0.0f) distance += total;
    }
    const PathPolyline::Sample s = line.AtDistance(distance);
    const Transform& t = transform();
    // Directions are normalised again after the transform, which may change their length; one that
    // shrinks to almost nothing is replaced by the transform's own axis.
    return {t.TransformPoint(s.position), NormalizedOr(t.TransformVector(s.tangent), t.forward()),
            NormalizedOr(t.TransformVector(s.up), t.up())};
}

Vector3 BezierPath::GetPointAtDistance(float distance, PathEnd end) const { return SampleAt(distance, end).position; }

Quaternion BezierPath::GetRotationAtDistance(float distance, PathEnd end) const {
    const WorldSample s = SampleAt(distance, end);
    return math::LookRotation(s.direction, s.up);
}

Vector3 BezierPath::GetDirectionAtDistance(float distance, PathEnd end) const {
    return SampleAt(distance, end).direction;
}

Vector3 BezierPath::GetNormalAtDistance(float distance, PathEnd end) const {
    // The up the rotation uses: square to the direction of travel.
    return GetRotationAtDistance(distance, end) * math::kUp;
}

Vector3 BezierPath::GetPointAtFraction(float fraction, PathEnd end) const {
    // ToDistance has already applied the end rule, so Stop keeps the distance from being wrapped a
    // second time.
    return GetPointAtDistance(ToDistance(fraction, end), PathEnd::Stop);
}

Quaternion BezierPath::GetRotationAtFraction(float fraction, PathEnd end) const {
    return GetRotationAtDistance(ToDistance(fraction, end), PathEnd::Stop);
}

Vector3 BezierPath::GetDirectionAtFraction(float fraction, PathEnd end) const {
    return GetDirectionAtDistance(ToDistance(fraction, end), PathEnd::Stop);
}

float BezierPath::GetClosestDistance(const Vector3& worldPosition) const {
    // The polyline and its distances are in local units, so the position is brought into local
    // space first.
    return polyline().ClosestDistance(transform().InverseTransformPoint(worldPosition));
}

Vector3 BezierPath::GetClosestPoint(const Vector3& worldPosition) const {
    return GetPointAtDistance(GetClosestDistance(worldPosition), PathEnd::Stop);
}

}  // namespace rb
