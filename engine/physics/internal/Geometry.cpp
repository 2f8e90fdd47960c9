/*
 * Answers geometric questions about box, sphere and capsule solids by switching on the shape's
 * kind. Ray and nearest-point tests on boxes and capsules move the input into the solid's own
 * frame, where its sides line up with the coordinate axes, and turn the result back to world
 * space; spheres are handled in world space directly. Volume, inertia and thinnest extent need the
 * shape alone. The functions keep no state, so they can be called in any order.
 */
#include "engine/physics/internal/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/MathUtil.h"

namespace rb::physics_detail {

namespace {

// Below this a ray counts as parallel. The box compares it with a direction component, the capsule
// with a squared length, so there it means a sideways part under about 1e-6.
constexpr float kTiny = 1e-12f;

// The transpose undoes the rotation only because the basis is orthonormal; a basis with scale in
// it would give wrong local points.
Vector3 ToLocal(const Frame& f, const Vector3& p) { return glm::transpose(f.basis) * (p - f.origin); }
Vector3 ToWorld(const Frame& f, const Vector3& p) { return f.origin + f.basis * p; }

// Entry of a ray into a sphere whose surface it starts outside of.
bool RaySphereFromOutside(const Vector3& center, float radius, const Vector3& origin, const Vector3& direction,
                          float& t) {
    // Puts the ray into the sphere's equation. With a unit direction this leaves t² + 2bt + c = 0,
    // whose smaller root is the entry. From (-3, 0, 0) along +x at a unit sphere on the origin: b
    // = -3, c = 8, disc = 1, so t = 2.
    const Vector3 oc = origin - center;
    const float b = glm::dot(oc, direction);
    const float c = glm::dot(oc, oc) - radius * radius;
    // Outside the sphere and heading away from it, so both roots would lie behind the origin.
    if (b > 0.0f && c > 0.0f) return false;
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    // An origin inside the sphere makes c negative and the smaller root negative too, so it ends
    // here as a miss.
    return t >= 0.0f;
}

// Cuts the ray against three pairs of parallel planes and keeps the stretch inside all of them.
// With half extents of 1, a ray from (-3, 0.5, 0) along +x is between the x planes from t = 2 to 4
// and within y and z throughout, so it hits at 2 with normal -x.
bool RayBox(const Vector3& h, const Frame& f, const Vector3& origin, const Vector3& direction, float maxDistance,
            float& distance, Vector3& normal) {
    const Vector3 lo = ToLocal(f, origin);
    const Vector3 ld = glm::transpose(f.basis) * direction;
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A parallel ray never crosses these planes, so it either misses for good or is
        // unrestricted by this axis. This also avoids dividing by almost zero.
        if (std::abs(ld[i]) < kTiny) {
            if (std::abs(lo[i]) > h[i]) return false;
            continue;
        }
        const float inv = 1.0f / ld[i];
        float t1 = (-h[i] - lo[i]) * inv;
        float t2 = (h[i] - lo[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        // The planes entered last are where the ray meets the box, so they give the normal, which
        // faces against the ray's travel on that axis.
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
            sign = ld[i] > 0.0f ? -1.0f : 1.0f;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    // A negative entry means the ray starts inside the box or has it behind.
    if (axis < 0 || tNear < 0.0f || tNear > maxDistance) return false;
    distance = tNear;
    normal = f.basis[axis] * sign;
    return true;
}

bool RaySphere(float radius, const Frame& f, const Vector3& origin, const Vector3& direction, float maxDistance,
               float& distance, Vector3& normal) {
    const Vector3 oc = origin - f.origin;
    if (glm::dot(oc, oc) <= radius * radius) return false;  // starts inside
    float t = 0.0f;
    if (!RaySphereFromOutside(f.origin, radius, origin, direction, t) || t > maxDistance) return false;
    distance = t;
    // The hit lies exactly one radius from the centre, so dividing by the radius gives a unit
    // normal.
    normal = (oc + direction * t) / radius;
    return true;
}

Vector3 AxisVector(int axis) {
    Vector3 v(0.0f);
    v[axis] = 1.0f;
    return v;
}

// Takes the nearest of three candidates: the straight side and the two end spheres. All are solved
// in local space, where the capsule runs along coordinate `a`.
bool RayCapsule(const ColliderShape& s, const Frame& f, const Vector3& origin, const Vector3& direction,
                float maxDistance, float& distance, Vector3& normal) {
    const Vector3 lo = ToLocal(f, origin);
    const Vector3 ld = glm::transpose(f.basis) * direction;
    const int a = s.axis;
    const float r = s.radius;
    {
        Vector3 onSegment(0.0f);
        onSegment[a] = std::clamp(lo[a], -s.halfSegment, s.halfSegment);
        const Vector3 v = lo - onSegment;
        if (glm::dot(v, v) <= r * r) return false;  // starts inside
    }
    float best = std::numeric_limits<float>::infinity();
    Vector3 bestNormal(0.0f);
    // The side: an infinite cylinder, kept where the hit lies between the caps.
    Vector3 op = lo, dp = ld;
    // Dropping the part along the axis turns the cylinder into a circle. `dp` is then usually
    // shorter than 1, so the full quadratic with A is needed; t still measures distance along the
    // original ray.
    op[a] = 0.0f;
    dp[a] = 0.0f;
    const float A = glm::dot(dp, dp);
    // A ray running along the axis cannot enter through the side, which leaves it to the caps.
    if (A > kTiny) {
        const float B = glm::dot(op, dp);
        const float C = glm::dot(op, op) - r * r;
        const float disc = B * B - A * C;
        if (disc >= 0.0f) {
            const float t = (-B - std::sqrt(disc)) / A;
            const float along = lo[a] + t * ld[a];
            if (t >= 0.0f && std::abs(along) <= s.halfSegment) {
                best = t;
                bestNormal = (op + dp * t) / r;
            }
        }
    }
    // The caps: the origin is outside the capsule and so outside both of them.
    for (float side : {-1.0f, 1.0f}) {
        // Whole spheres are tested, not hemispheres. A hit on the half buried in the cylinder
        // cannot win, because the ray must have crossed the capsule's surface earlier.
        const Vector3 cap = AxisVector(a) * (side * s.halfSegment);
        float t = 0.0f;
        if (RaySphereFromOutside(cap, r, lo, ld, t) && t < best) {
            best = t;
            bestNormal = (lo + ld * t - cap) / r;
        }
    }
    // `best` is still infinite when nothing was hit, so this test also covers a miss as long as
    // maxDistance is finite; Raycast caps it.
    if (best > maxDistance) return false;
    distance = best;
    normal = f.basis * bestNormal;
    return true;
}

// Joins points on a circle by chords. `u` and `v` must be perpendicular unit vectors; the arc
// starts at `u` for angle 0 and turns towards `v`. Each angle is worked out from i, so rounding
// does not build up.
void Arc(std::vector<DebugLine>& out, const Color& color, const Vector3& center, const Vector3& u, const Vector3& v,
         float radius, float from, float to, int segments) {
    Vector3 previous = center + (u * std::cos(from) + v * std::sin(from)) * radius;
    for (int i = 1; i <= segments; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 next = center + (u * std::cos(a) + v * std::sin(a)) * radius;
        out.push_back({previous, next, color});
        previous = next;
    }
}

}  // namespace

// `distance` and `normal` are written only on a hit, so callers may keep earlier values there
// through a miss.
bool RaycastSolid(const ColliderShape& shape, const Frame& frame, const Vector3& origin, const Vector3& direction,
                  float maxDistance, float& distance, Vector3& normal) {
    switch (shape.kind) {
        case ColliderShapeKind::Box:
            return RayBox(shape.halfExtents, frame, origin, direction, maxDistance, distance, normal);
        case ColliderShapeKind::Sphere:
            return RaySphere(shape.radius, frame, origin, direction, maxDistance, distance, normal);
        case ColliderShapeKind::Capsule:
            return RayCapsule(shape, frame, origin, direction, maxDistance, distance, normal);
    }
    return false;
}

Vector3 ClosestPointOnSolid(const ColliderShape& shape, const Frame& frame, const Vector3& point) {
    switch (shape.kind) {
        case ColliderShapeKind::Box: {
            const Vector3 local = glm::clamp(ToLocal(frame, point), -shape.halfExtents, shape.halfExtents);
            return ToWorld(frame, local);
        }
        case ColliderShapeKind::Sphere: {
            const Vector3 v = point - frame.origin;
            const float length = glm::length(v);
            if (length <= shape.radius) return point;
            // Pulls the point back to the surface: at 5 units from the centre of a sphere of
            // radius 2, the offset is scaled by 2/5.
            return frame.origin + v * (shape.radius / length);
        }
        case ColliderShapeKind::Capsule: {
            const Vector3 local = ToLocal(frame, point);
            Vector3 onSegment(0.0f);
            // The nearest point on the inner segment stands in for a sphere's centre; the rest is
            // the sphere case around it.
            onSegment[shape.axis] = std::clamp(local[shape.axis], -shape.halfSegment, shape.halfSegment);
            const Vector3 v = local - onSegment;
            const float length = glm::length(v);
            if (length <= shape.radius) return point;
            return ToWorld(frame, onSegment + v * (shape.radius / length));
        }
    }
    return point;
}

float SolidVolume(const ColliderShape& shape) {
    const float sphere = 4.0f / 3.0f * math::kPi * shape.radius * shape.radius * shape.radius;
    switch (shape.kind) {
        // Each edge is twice its half extent, hence the 8.
        case ColliderShapeKind::Box: return 8.0f * shape.halfExtents.x * shape.halfExtents.y * shape.halfExtents.z;
        case ColliderShapeKind::Sphere: return sphere;
        case ColliderShapeKind::Capsule:
            return sphere + math::kPi * shape.radius * shape.radius * 2.0f * shape.halfSegment;
    }
    return 0.0f;
}

Vector3 SolidInertia(const ColliderShape& shape, float mass) {
    switch (shape.kind) {
        case ColliderShapeKind::Box: {
            const Vector3 h2 = shape.halfExtents * shape.halfExtents;
            // The usual mass/12 for full edges becomes mass/3 with half extents. Half extents (1,
            // 2, 3) and mass 3 give (13, 10, 5).
            return Vector3(h2.y + h2.z, h2.x + h2.z, h2.x + h2.y) * (mass / 3.0f);
        }
        case ColliderShapeKind::Sphere: return Vector3(0.4f * mass * shape.radius * shape.radius);
        case ColliderShapeKind::Capsule: {
            // A cylinder with a hemisphere at each end, mass shared by volume.
            const float r = shape.radius;
            const float h = 2.0f * shape.halfSegment;
            const float cylinder = math::kPi * r * r * h;
            const float caps = 4.0f / 3.0f * math::kPi * r * r * r;
            const float total = cylinder + caps;
            const float mc = total > 0.0f ? mass * cylinder / total : 0.0f;
            const float ms = mass - mc;
            const float alongAxis = mc * r * r / 2.0f + ms * 0.4f * r * r;
            // Each part is moved to the capsule's centre by the parallel axis theorem; a
            // hemisphere's own centre lies 3r/8 beyond its flat face, which yields the 3hr/8 term.
            // With h = 0 the cylinder's mass is zero and the result is the sphere's 0.4 m r².
            const float across =
                mc * (r * r / 4.0f + h * h / 12.0f) + ms * (0.4f * r * r + h * h / 4.0f + 3.0f * h * r / 8.0f);
            Vector3 inertia(across);
            inertia[shape.axis] = alongAxis;
            return inertia;
        }
    }
    return Vector3(0.0f);
}

float SolidMinExtent(const ColliderShape& shape) {
    switch (shape.kind) {
        case ColliderShapeKind::Box: return std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z});
        case ColliderShapeKind::Sphere:
        // A capsule is never shorter along its axis than across it, so the radius is its smallest
        // half dimension.
        case ColliderShapeKind::Capsule: return shape.radius;
    }
    return 0.0f;
}

void AppendSolidLines(const ColliderShape& shape, const Frame& frame, const Color& color, std::vector<DebugLine>& out) {
    constexpr int kSegments = 24;
    const Vector3 ax = frame.basis[0], ay = frame.basis[1], az = frame.basis[2];
    switch (shape.kind) {
        case ColliderShapeKind::Box: {
            const Vector3 h = shape.halfExtents;
            // The low three bits of the index pick the sign on x, y and z: corner 5 is (+x, -y,
            // +z). Joining only from a clear bit to a set one draws each of the 12 edges once.
            auto corner = [&](int i) {
                return ToWorld(frame, Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
            };
            // Each corner joins the corners that differ from it in one coordinate.
            for (int i = 0; i < 8; ++i)
                for (int bit : {1, 2, 4})
                    if (!(i & bit)) out.push_back({corner(i), corner(i | bit), color});
            break;
        }
        case ColliderShapeKind::Sphere:
            Arc(out, color, frame.origin, ax, ay, shape.radius, 0.0f, 2.0f * math::kPi, kSegments);
            Arc(out, color, frame.origin, ay, az, shape.radius, 0.0f, 2.0f * math::kPi, kSegments);
            Arc(out, color, frame.origin, az, ax, shape.radius, 0.0f, 2.0f * math::kPi, kSegments);
            break;
        case ColliderShapeKind::Capsule: {
            const Vector3 axis = frame.basis[shape.axis];
            // The next two axes in cyclic order span the cross-section: for axis 1 they are 2 and
            // 0.
            const Vector3 u = frame.basis[(shape.axis + 1) % 3];
            const Vector3 v = frame.basis[(shape.axis + 2) % 3];
            const Vector3 top = frame.origin + axis * shape.halfSegment;
            const Vector3 bottom = frame.origin - axis * shape.halfSegment;
            const float r = shape.radius;
            Arc(out, color, top, u, v, r, 0.0f, 2.0f * math::kPi, kSegments);
            Arc(out, color, bottom, u, v, r, 0.0f, 2.0f * math::kPi, kSegments);
            for (const Vector3& side : {u, -u, v, -v}) out.push_back({bottom + side * r, top + side * r, color});
            // Half circles from one side over the tip to the other; the bottom pair uses the
            // negated axis to bulge outwards. Half the segments over half a turn keeps the same 15
            // degree step as the full rings.
            Arc(out, color, top, u, axis, r, 0.0f, math::kPi, kSegments / 2);
            Arc(out, color, top, v, axis, r, 0.0f, math::kPi, kSegments / 2);
            Arc(out, color, bottom, u, -axis, r, 0.0f, math::kPi, kSegments / 2);
            Arc(out, color, bottom, v, -axis, r, 0.0f, math::kPi, kSegments / 2);
            break;
        }
    }
}

}  // namespace rb::physics_detail
