#pragma once
// Easing curves for tweens: the standard Penner set plus linear. Each maps a tween's progress in
// [0, 1] to the share of its change applied (0 at the start, 1 at the end; Back and Elastic overshoot
// in between).
#include <span>

#include "engine/core/Fields.h"

namespace rb {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// How far Back eases swing past their ends (the classic 10% overshoot).
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased progress for `t` (clamped to [0, 1]): exactly 0 at 0 and exactly 1 at 1.
// `overshoot` shapes the Back eases and is ignored by the others.
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot);

std::span<const EnumEntry> EnumEntriesOf(Ease);

}  // namespace rb
