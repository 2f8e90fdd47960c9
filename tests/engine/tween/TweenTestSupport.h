#pragma once
// Shared by the tween tests: a component holding values to tween, and helpers that tween them.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "tests/support/TestWorld.h"

namespace rb::test {

// A dial with values to animate; counts every write so tests can see a setter was (not) called.
class Dial : public Component {
public:
    float value = 0.0f;
    Vector2 vec2{0.0f};
    Vector3 vec3{0.0f};
    Quaternion rotation{1, 0, 0, 0};
    Color color = Color::Black();
    int writes = 0;
};

inline Tween TweenValue(Dial& d, float end, float duration) {
    return Tween::To(d, [&d] { return d.value; }, [&d](float v) {
        d.value = v;
        ++d.writes;
    }, end, duration);
}

// Callback counters that remember the frame each one fired last.
struct Counter {
    int count = 0;
    int lastFrame = -1;
};
inline TweenCallback Count(Counter& c, const Scene& scene) {
    return [&c, &scene] {
        ++c.count;
        c.lastFrame = scene.time().frameCount;
    };
}

}  // namespace rb::test
