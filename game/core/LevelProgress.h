#pragma once
// How far a level has come, as a value between a minimum and a maximum; a level hands copies of it
// to the host's progress bar.
namespace rb {

class LevelProgress {
public:
    LevelProgress(float currentValue, float minValue, float maxValue)
        : CurrentValue(currentValue), _minValue(minValue), _maxValue(maxValue) {}

    float CurrentValue;

    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    // Not clamped: a value past the maximum reads above 1 and the bar's fill clamps it.
    float Progress() const;

private:
    float _minValue;
    float _maxValue;
};

}  // namespace rb
