/*
 * Evaluates animation curves at a given time and keeps a clip's events in time order. Both
 * evaluators give a default when a curve has no keys; otherwise they look up the keys on either
 * side of the time and blend them, which requires keys in ascending time.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <array>

#include "engine/math/MathUtil.h"

namespace rb {

namespace {
constexpr std::array<EnumEntry, 3> kProperties{{
    {static_cast<int64_t>(AnimatedProperty::LocalPosition), "LocalPosition"},
    {static_cast<int64_t>(AnimatedProperty::LocalRotation), "LocalRotation"},
    {static_cast<int64_t>(AnimatedProperty::LocalScale), "LocalScale"},
}};

// The keys around `time` and how far between them it lies.
struct Span {
    size_t a, b;
    float t;
};
Span Find(const std::vector<Keyframe>& keys, float time) {
    if (time <= keys.front().time) return {0, 0, 0.0f};
    if (time >= keys.back().time) return {keys.size() - 1, keys.size() - 1, 0.0f};
    // The early returns leave a time strictly between the first and last key, so the key found has
    // a predecessor. Keys at 0, 1 and 3 with time 2 give a = 1, b = 2 and t = 0.5.
    const auto it = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    const size_t b = static_cast<size_t>(it - keys.begin());
    const size_t a = b - 1;
    const float span = keys[b].time - keys[a].time;
    return {a, b, span > 0.0f ? (time - keys[a].time) / span : 1.0f};
}
}  // namespace

std::span<const EnumEntry> EnumEntriesOf(AnimatedProperty) { return kProperties; }

Vector3 AnimationCurve::EvaluateVector(float time) const {
    if (keys.empty()) return property == AnimatedProperty::LocalScale ? Vector3(1.0f) : Vector3(0.0f);
    const Span s = Find(keys, time);
    return math::Lerp(keys[s.a].value, keys[s.b].value, s.t);
}

Quaternion AnimationCurve::EvaluateRotation(float time) const {
    if (keys.empty()) return math::Identity();
    const Span s = Find(keys, time);
    if (s.a == s.b) return math::Euler(keys[s.a].value);
    // Blending orientations instead of Euler angles takes 350 to 10 degrees about one axis through
    // 0, not back through 180.
    return math::Slerp(math::Euler(keys[s.a].value), math::Euler(keys[s.b].value), s.t);
}

void AnimationClip::AddEvent(AnimationEvent event) {
    if (std::find(_events.begin(), _events.end(), event) != _events.end()) return;
    // Inserts after events of equal time, so those keep the order they were added in; the search
    // needs a list that is already sorted.
    const auto at = std::upper_bound(_events.begin(), _events.end(), event.time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    _events.insert(at, std::move(event));
}

void AnimationClip::SortEvents() {
    std::stable_sort(_events.begin(), _events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace rb
