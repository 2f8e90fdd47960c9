#pragma once
// A ribbon left behind a moving object (bullet streaks, tyre skid marks): a point is laid whenever
// the object has moved _minVertexDistance since the last one; each point lives _time seconds while
// its width and colour fade from the start to the end values. Points are kept in the simulation
// space (World by default; Custom keeps skid marks on the road piece that carries them) in a fixed
// ring of _maxPoints. The ribbon faces the camera, or lies flat on the ground. See Effect for
// play/stop: stopping ends laying points, and the laid ones fade out.
#include <vector>

#include "engine/render/Effect.h"

namespace rb {

enum class TrailAlignment { View, Ground };
std::span<const EnumEntry> EnumEntriesOf(TrailAlignment);

struct TrailPoint {
    Vector3 position;  // in the simulation space
    double birth;      // on the trail's own clock
};

struct TrailSample {
    Vector3 position;  // world
    float width;
    Color color;
};

class TrailRenderer final : public Effect {
public:
    TrailRenderer();

    void Fields(FieldVisitor& v) override;

    bool isPlaying() const override { return _emitting || _count > 0; }
    bool isEmitting() const override { return _emitting; }
    float duration() const override { return _time; }

    int pointCount() const { return _count; }
    // Oldest first.
    const TrailPoint& point(int i) const { return _points[(_first + static_cast<size_t>(i)) % _points.size()]; }
    // 0 for a point laid now, 1 for one about to vanish.
    float AgeFraction(const TrailPoint& p) const;
    double clock() const { return _clock; }

    float time() const { return _time; }
    void SetTime(float seconds) { _time = seconds; }
    void SetWidth(float start, float end) {
        _startWidth = start;
        _endWidth = end;
    }
    void SetColors(const Color& start, const Color& end) {
        _startColor = start;
        _endColor = end;
    }
    void SetMinVertexDistance(float d) { _minVertexDistance = d; }
    void SetAlignment(TrailAlignment a) { _alignment = a; }
    void SetEmitting(bool emitting) { _emitting = emitting; }
    void SetMaxPoints(int max);

    float startWidth() const { return _startWidth; }
    float endWidth() const { return _endWidth; }
    Color startColor() const { return _startColor; }
    Color endColor() const { return _endColor; }
    TrailAlignment alignment() const { return _alignment; }

    // Advances the trail as a frame of `seconds` would (LateUpdate calls it).
    void Simulate(float seconds);

    // The ribbon's points as world positions, oldest first, plus the object's own position while
    // emitting; with their width and colour now. Reuses the caller's vector.
    void SampleRibbon(std::vector<TrailSample>& out) const;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void PlaySelf() override { _emitting = true; }
    void StopSelf(StopBehavior behavior) override;
    void ClearSelf() override {
        _count = 0;
        _hasLastLaid = false;  // the next point starts a new trail wherever the object is then
    }
    void Rebase(const Matrix4& oldToNew) override;
    void EnsureRing();
    void Push(const Vector3& position);

    float _time = 1.0f;
    float _minVertexDistance = 0.1f;
    float _startWidth = 0.5f;
    float _endWidth = 0.0f;
    Color _startColor = Color::White();
    Color _endColor{1, 1, 1, 0};
    bool _emitting = true;
    TrailAlignment _alignment = TrailAlignment::View;
    int _maxPoints = 256;

    std::vector<TrailPoint> _points;  // ring
    size_t _first = 0;
    int _count = 0;
    double _clock = 0.0;
    Vector3 _lastLaid{0.0f};
    bool _hasLastLaid = false;
};

}  // namespace rb
