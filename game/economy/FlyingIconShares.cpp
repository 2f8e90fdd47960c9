/*
 * Divides an added amount into whole-number shares, with the remainder going to the last icon.
 */
#include "game/economy/FlyingIconShares.h"

#include <algorithm>
#include <cmath>

namespace rb {

FlyingIconShares FlyingIconShares::Split(int value, int minPerIcon, int maxCount) {
    FlyingIconShares s;
    if (value <= 0 || minPerIcon <= 0 || maxCount <= 0) return s;
    const double wanted = std::ceil(static_cast<double>(value) / static_cast<double>(minPerIcon));
    // 103 at 10 per icon wants 11 icons; a cap of 5 leaves four carrying 20 and a last one
    // carrying 23.
    s.count = static_cast<int>(std::min(wanted, static_cast<double>(maxCount)));
    s.share = value / s.count;
    s.last = value - s.share * (s.count - 1);
    return s;
}

}  // namespace rb
