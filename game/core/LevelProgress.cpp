/*
 * Maps the value onto its range: 15 between 10 and 20 gives 0.5.
 */
#include "game/core/LevelProgress.h"

namespace rb {

float LevelProgress::Progress() const { return (CurrentValue - _minValue) / (_maxValue - _minValue); }

}  // namespace rb
