/*
 * Draws numbers and points from one static state, which each draw advances, so an extra draw
 * anywhere shifts what later callers get. Everything rests on NextUInt; the shape functions redraw
 * until a point fits, so they use a varying number of steps.
 */
#include "engine/math/Random.h"

#include <cmath>

namespace rb {

uint64_t Random::_state = 0x853c49e6748fea9bULL;

// PCG32 (XSH-RR): small, fast and identical everywhere, unlike the standard distributions.
uint32_t Random::NextUInt() {
    const uint64_t old = _state;
    _state = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // Masking with 31 keeps the left shift below 32 when rot is 0, since shifting by the full
    // width is undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

void Random::Seed(uint64_t seed) {
    _state = 0;
    NextUInt();
    _state += seed + 0x853c49e6748fea9bULL;
    NextUInt();
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // The span is taken in 64 bits because b - a can exceed int, as from -2147483648 to
    // 2147483647.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(NextUInt() % span));
}

// Dividing by the largest draw makes 1 reachable; float could not hold that divisor exactly.
float Random::Value() { return static_cast<float>(static_cast<double>(NextUInt()) / 4294967295.0); }

float Random::Range(float a, float b) {
    const float v = a + (b - a) * Value();
    // Rounding can step a hair outside; the ends are part of the range, nothing beyond them.
    if (a <= b) return v < a ? a : (v > b ? b : v);
    // Reversed ends are accepted: Range(5, 2) stays within [2, 5].
    return v > a ? a : (v < b ? b : v);
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        const Vector3 p = InsideUnitSphere();
        const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // Points too near the centre are redrawn, as dividing by a tiny length would magnify
        // rounding.
        if (len > 1e-3f) return p / len;
    }
}

}  // namespace rb
