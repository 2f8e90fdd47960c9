/*
 * Name tables that pair each loop type and shake randomness value with its text.
 */
#include "engine/tween/TweenTypes.h"

namespace rb {

namespace {
constexpr EnumEntry kLoopTypeNames[] = {
    {static_cast<int64_t>(LoopType::Restart), "Restart"},
    {static_cast<int64_t>(LoopType::Yoyo), "Yoyo"},
};
constexpr EnumEntry kShakeRandomnessNames[] = {
    {static_cast<int64_t>(ShakeRandomness::Full), "Full"},
    {static_cast<int64_t>(ShakeRandomness::Harmonic), "Harmonic"},
};
}  // namespace

// The argument's type alone picks the table; the span stays valid because the arrays are static.
std::span<const EnumEntry> EnumEntriesOf(LoopType) { return kLoopTypeNames; }
std::span<const EnumEntry> EnumEntriesOf(ShakeRandomness) { return kShakeRandomnessNames; }

}  // namespace rb
