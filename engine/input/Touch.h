#pragma once
// One finger on the screen as game code reads it: where it is, how far it moved since the last
// frame and where it is in its life (began, moved, stationary, ended, cancelled).
#include <span>

#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace rb {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

std::span<const EnumEntry> EnumEntriesOf(TouchPhase);

struct Touch {
    int fingerId = 0;             // small and stable while the finger stays down
    Vector2 position{0.0f};       // screen pixels, origin bottom-left
    Vector2 deltaPosition{0.0f};  // movement since the previous frame (zero when it began)
    TouchPhase phase = TouchPhase::Began;
};

// Touches beyond this many fingers are ignored.
inline constexpr int kMaxTouches = 10;

}  // namespace rb
