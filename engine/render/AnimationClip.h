#pragma once
// A clip of animation: key frames of the local position, rotation (Euler degrees) or scale of named
// child transforms ("Arm/Hand"; empty for the animated object itself), a length, a loop flag, and
// events at given times that call a named method of the object's components with a text argument.
// Keys are interpolated linearly (rotations along the short arc).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace rb {

enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale };
std::span<const EnumEntry> EnumEntriesOf(AnimatedProperty);

struct Keyframe {
    float time = 0.0f;
    Vector3 value{0.0f};  // rotations: Euler degrees
    void Fields(FieldVisitor& v) {
        v("_time", time, Min{0.0f});
        v("_value", value);
    }
};

struct AnimationCurve {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<Keyframe> keys;  // ascending time
    void Fields(FieldVisitor& v) {
        v("_path", path);
        v("_property", property);
        v("_keys", keys);
    }
    Vector3 EvaluateVector(float time) const;
    Quaternion EvaluateRotation(float time) const;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    std::string argument;
    void Fields(FieldVisitor& v) {
        v("_time", time, Min{0.0f});
        v("_function", function);
        v("_argument", argument);
    }
    bool operator==(const AnimationEvent&) const = default;
};

class AnimationClip {
public:
    void Fields(FieldVisitor& v) {
        v("_name", _name);
        v("_length", _length, Min{0.0f});
        v("_loop", _loop);
        v("_curves", _curves);
        v("_events", _events);
    }

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    float length() const { return _length; }
    void SetLength(float seconds) { _length = seconds; }
    bool isLooping() const { return _loop; }
    void SetLooping(bool loop) { _loop = loop; }

    std::vector<AnimationCurve>& curves() { return _curves; }
    const std::vector<AnimationCurve>& curves() const { return _curves; }
    void AddCurve(AnimationCurve curve) { _curves.push_back(std::move(curve)); }

    // Events by ascending time.
    const std::vector<AnimationEvent>& events() const { return _events; }
    // Adds an event (kept in time order). The same event (time, function, argument) is only kept
    // once, so objects that share a clip and each add their event at creation get one call.
    void AddEvent(AnimationEvent event);
    void SortEvents();

private:
    std::string _name;
    float _length = 1.0f;
    bool _loop = true;
    std::vector<AnimationCurve> _curves;
    std::vector<AnimationEvent> _events;
};

}  // namespace rb
