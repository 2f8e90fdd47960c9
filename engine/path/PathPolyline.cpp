#include "engine/path/PathPolyline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/MathUtil.h"
#include "engine/path/Bezier.h"

namespace rb {

namespace {

// A path longer than this many vertices gets a coarser spacing: memory and query time stay bounded
// whatever the content says.
constexpr size_t kMaxVertices = 200000;
constexpr float kMinSpacing = 1e-4f;

Vector3 NormalizedOr(const Vector3& v, const Vector3& fallback) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : fallback;
}

}  // namespace

void PathPolyline::Build(std::span<const Vector3> points, std::span<const Vector3> ups, float spacing) {
    _vertices.clear();
    _distances.clear();
    if (points.empty()) return;
    const size_t segments = (points.size() - 1) / 3;
    const bool haveUps = ups.size() >= segments + 1;
    auto upAt = [&](size_t segment, float t) {
        if (!haveUps) return math::kUp;
        const Vector3 a = NormalizedOr(ups[segment], math::kUp);
        const Vector3 b = NormalizedOr(ups[std::min(segment + 1, ups.size() - 1)], a);
        return NormalizedOr(a + (b - a) * t, a);
    };
    if (segments == 0) {
        _vertices.push_back({points[0], math::kForward, upAt(0, 0.0f)});
        _distances.push_back(0.0f);
        return;
    }

    // The control net bounds each segment's length from above; half-way to the chord is a fair guess.
    auto estimate = [&](size_t s) {
        const Vector3* p = &points[s * 3];
        return 0.5f * (glm::length(p[1] - p[0]) + glm::length(p[2] - p[1]) + glm::length(p[3] - p[2]) +
                       glm::length(p[3] - p[0]));
    };
    float estimatedLength = 0.0f;
    for (size_t s = 0; s < segments; ++s) estimatedLength += estimate(s);
    spacing = std::max(spacing, kMinSpacing);
    spacing = std::max(spacing, estimatedLength / static_cast<float>(kMaxVertices));

    auto addVertex = [&](size_t segment, float t) {
        const Vector3* p = &points[segment * 3];
        Sample v;
        v.position = bezier::Point(p[0], p[1], p[2], p[3], t);
        v.tangent = NormalizedOr(bezier::Derivative(p[0], p[1], p[2], p[3], t), Vector3(0.0f));
        v.up = upAt(segment, t);
        _vertices.push_back(v);
    };

    // Walk the curve in small steps and drop a vertex every `spacing` of walked arc length.
    addVertex(0, 0.0f);
    double walked = 0.0;
    double next = spacing;
    for (size_t s = 0; s < segments; ++s) {
        const Vector3* p = &points[s * 3];
        const int steps = static_cast<int>(std::clamp(std::ceil(estimate(s) / spacing * 8.0f), 8.0f, 20000.0f));
        Vector3 previous = p[0];
        float previousT = 0.0f;
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            const Vector3 current = bezier::Point(p[0], p[1], p[2], p[3], t);
            const double step = glm::length(current - previous);
            while (step > 0.0 && walked + step >= next) {
                const float f = static_cast<float>((next - walked) / step);
                addVertex(s, previousT + (t - previousT) * f);
                next += spacing;
            }
            walked += step;
            previous = current;
            previousT = t;
        }
    }
    // The last vertex is the path's exact end; a sliver of an interval before it is dropped.
    const Vector3 end = points[segments * 3];
    if (_vertices.size() > 1 && glm::length(_vertices.back().position - end) < spacing * 0.01f) _vertices.pop_back();
    addVertex(segments - 1, 1.0f);

    // Where the curve stops dead (a handle on its anchor) the derivative says nothing: use the chord.
    const size_t n = _vertices.size();
    for (size_t i = 0; i < n; ++i) {
        if (_vertices[i].tangent != Vector3(0.0f)) continue;
        const Vector3 a = _vertices[i > 0 ? i - 1 : i].position;
        const Vector3 b = _vertices[i + 1 < n ? i + 1 : i].position;
        _vertices[i].tangent = NormalizedOr(b - a, math::kForward);
    }

    _distances.reserve(n);
    _distances.push_back(0.0f);
    double total = 0.0;
    for (size_t i = 1; i < n; ++i) {
        total += glm::length(_vertices[i].position - _vertices[i - 1].position);
        _distances.push_back(static_cast<float>(total));
    }
}

PathPolyline::Sample PathPolyline::AtDistance(float distance) const {
    if (_vertices.empty()) return {};
    if (_vertices.size() == 1) return _vertices[0];
    distance = std::clamp(distance, 0.0f, length());
    const auto it = std::upper_bound(_distances.begin(), _distances.end(), distance);
    const size_t i = std::min(static_cast<size_t>(std::max<std::ptrdiff_t>(it - _distances.begin() - 1, 0)),
                              _vertices.size() - 2);
    const float span = _distances[i + 1] - _distances[i];
    const float s = span > 0.0f ? std::clamp((distance - _distances[i]) / span, 0.0f, 1.0f) : 0.0f;
    const Sample& a = _vertices[i];
    const Sample& b = _vertices[i + 1];
    Sample out;
    out.position = a.position + (b.position - a.position) * s;
    out.tangent = NormalizedOr(a.tangent + (b.tangent - a.tangent) * s, a.tangent);
    out.up = NormalizedOr(a.up + (b.up - a.up) * s, a.up);
    return out;
}

float PathPolyline::ClosestDistance(const Vector3& point) const {
    if (_vertices.size() < 2) return 0.0f;
    float best = std::numeric_limits<float>::infinity();
    float bestDistance = 0.0f;
    for (size_t i = 0; i + 1 < _vertices.size(); ++i) {
        const Vector3 a = _vertices[i].position;
        const Vector3 ab = _vertices[i + 1].position - a;
        const Vector3 ta = _vertices[i].tangent;
        const Vector3 dt = _vertices[i + 1].tangent - ta;
        // The foot is where the point lies in the plane square to the (interpolated) direction of
        // travel. Dropping a plain perpendicular on the chord instead would slide the foot along a
        // bend by up to half a spacing for positions well off the path.
        // g(s) = (point - (a + ab s)) . (ta + dt s), falling from g(0) >= 0 to g(1) <= 0 across it.
        const Vector3 ap = point - a;
        const float c0 = glm::dot(ap, ta);
        const float c1 = glm::dot(ap, dt) - glm::dot(ab, ta);
        const float c2 = -glm::dot(ab, dt);
        const float g1 = c0 + c1 + c2;
        float s;
        if (c0 < 0.0f) {
            s = 0.0f;
        } else if (g1 > 0.0f) {
            s = 1.0f;
        } else {
            // The root in [0, 1], by the cancellation-free form of the quadratic formula (c2 is
            // tiny on gentle bends, where the textbook form loses every digit).
            const float root = std::sqrt(std::max(0.0f, c1 * c1 - 4.0f * c2 * c0));
            const float q = -0.5f * (c1 + std::copysign(root, c1));
            const float r1 = q != 0.0f ? c0 / q : -1.0f;
            const float r2 = c2 != 0.0f ? q / c2 : -1.0f;
            s = (r1 >= 0.0f && r1 <= 1.0f) ? r1 : r2;
        }
        s = std::clamp(s, 0.0f, 1.0f);
        const Vector3 d = ap - ab * s;
        const float distanceSq = glm::dot(d, d);
        if (distanceSq < best) {
            best = distanceSq;
            bestDistance = _distances[i] + (_distances[i + 1] - _distances[i]) * s;
        }
    }
    return bestDistance;
}

}  // namespace rb
