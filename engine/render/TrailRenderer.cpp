/*
 * Lays points behind a moving object in a ring buffer and turns them into world-space ribbon
 * samples. Each LateUpdate, Simulate advances the trail's own clock, drops expired points from the
 * old end and, while emitting, pushes a new one once the object has moved far enough. SampleRibbon
 * reads the ring without changing it and derives width and colour from each point's age. Enabling
 * registers the trail with the Renderer; disabling removes and empties it.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <array>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace rb {

namespace {
const ComponentRegistration<TrailRenderer> kRegistration{"TrailRenderer"};

constexpr std::array<EnumEntry, 2> kAlignments{{
    {static_cast<int64_t>(TrailAlignment::View), "View"},
    {static_cast<int64_t>(TrailAlignment::Ground), "Ground"},
}};
}  // namespace

std::span<const EnumEntry> EnumEntriesOf(TrailAlignment) { return kAlignments; }

TrailRenderer::TrailRenderer() { _simulationSpace = SimulationSpace::World; }

void TrailRenderer::Fields(FieldVisitor& v) {
    v("_time", _time, Range{0.01f, 10000.0f});
    v("_minVertexDistance", _minVertexDistance, Min{0.0f});
    v("_startWidth", _startWidth, Min{0.0f});
    v("_endWidth", _endWidth, Min{0.0f});
    v("_startColor", _startColor);
    v("_endColor", _endColor);
    v("_emitting", _emitting);
    v("_alignment", _alignment);
    v("_maxPoints", _maxPoints, Range{2, 100000});
    EffectFields(v);
}

void TrailRenderer::Awake() { EnsureRing(); }

// Resizing discards the laid points, since their slots depend on the ring's size. With an
// unchanged size this does nothing, so Simulate can call it every frame to pick up a new
// _maxPoints.
void TrailRenderer::EnsureRing() {
    const size_t size = static_cast<size_t>(std::max(2, _maxPoints));
    if (_points.size() == size) return;
    _points.assign(size, TrailPoint{});
    _first = 0;
    _count = 0;
}

void TrailRenderer::SetMaxPoints(int max) {
    _maxPoints = std::max(2, max);
    EnsureRing();
}

void TrailRenderer::OnEnable() { scene().System<Renderer>().Add(*this); }

// A pooled bullet that comes back elsewhere must not draw a streak from where it was put away.
void TrailRenderer::OnDisable() {
    scene().System<Renderer>().Remove(*this);
    ClearSelf();
}

void TrailRenderer::LateUpdate() { Simulate(FrameDelta()); }

void TrailRenderer::StopSelf(StopBehavior behavior) {
    _emitting = false;
    if (behavior == StopBehavior::StopEmittingAndClear) ClearSelf();
}

void TrailRenderer::Rebase(const Matrix4& oldToNew) {
    // The last laid position moves along with the points, or the next distance check would compare
    // two different spaces.
    _lastLaid = Vector3(oldToNew * Vector4(_lastLaid, 1.0f));
    for (int i = 0; i < _count; ++i) {
        TrailPoint& p = _points[(_first + static_cast<size_t>(i)) % _points.size()];
        p.position = Vector3(oldToNew * Vector4(p.position, 1.0f));
    }
}

float TrailRenderer::AgeFraction(const TrailPoint& p) const {
    // The small floor keeps a zero _time from dividing by zero.
    return math::Clamp01(static_cast<float>((_clock - p.birth) / std::max(_time, 1e-4f)));
}

// Writes just past the newest point. In a full ring of 4 with _first 3, _first wraps to 0 and
// _count drops to 3, so slot 3, which held the oldest point, is overwritten.
void TrailRenderer::Push(const Vector3& position) {
    if (_count == static_cast<int>(_points.size())) {  // full: the oldest point gives way
        _first = (_first + 1) % _points.size();
        --_count;
    }
    _points[(_first + static_cast<size_t>(_count)) % _points.size()] = {position, _clock};
    ++_count;
}

void TrailRenderer::Simulate(float seconds) {
    EnsureRing();
    FollowCustomSpace();
    _clock += std::max(0.0f, seconds);
    // Births never decrease along the ring, so checking from the oldest end and stopping at the
    // first live point is enough.
    while (_count > 0 && _clock - _points[_first].birth >= _time) {
        _first = (_first + 1) % _points.size();
        --_count;
    }
    if (!_emitting) return;
    const Vector3 here = Vector3(glm::inverse(SimulationToWorld()) * Vector4(transform().position(), 1.0f));
    // Measured from the last point laid, even once it has faded: a trail standing still stays empty.
    if (!_hasLastLaid || math::Distance(_lastLaid, here) >= _minVertexDistance) {
        Push(here);
        _lastLaid = here;
        _hasLastLaid = true;
    }
}

void TrailRenderer::SampleRibbon(std::vector<TrailSample>& out) const {
    out.clear();
    if (_count == 0) return;
    const Matrix4 toWorld = SimulationToWorld();
    for (int i = 0; i < _count; ++i) {
        const TrailPoint& p = point(i);
        const float f = AgeFraction(p);
        out.push_back({Vector3(toWorld * Vector4(p.position, 1.0f)), math::Lerp(_startWidth, _endWidth, f),
                       math::Lerp(_startColor, _endColor, f)});
    }
    if (_emitting) {
        const Vector3 head = transform().position();
        // The live head closes the gap between the last laid point and the object; it is skipped
        // within about 0.00001 units, where the segment would have no length.
        if (math::SqrMagnitude(head - out.back().position) > 1e-10f) out.push_back({head, _startWidth, _startColor});
    }
}

}  // namespace rb
