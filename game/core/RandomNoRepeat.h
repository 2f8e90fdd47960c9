#pragma once
// A shuffle bag of level indices 0..count-1 for the levels after the whole list has been won: each
// bag hands out every level once, and a refilled bag leaves out the level played last, so the same
// level never comes twice in a row.
#include <vector>

namespace rb {

class RandomNoRepeat {
public:
    RandomNoRepeat() = default;
    explicit RandomNoRepeat(int count);

    // A level index drawn from the bag. `justPlayed` is the level being left: before the bag's
    // first draw it counts as the last one drawn.
    int GetAvailable(int justPlayed);

    int count() const { return _count; }
    // The index drawn last, -1 before the first draw.
    int last() const { return _last; }
    // How many times the bag has been refilled.
    int iteration() const { return _iteration; }
    // How many indices have been drawn.
    int requestNum() const { return _requestNum; }
    const std::vector<int>& available() const { return _available; }

private:
    void Refill();

    std::vector<int> _available;
    int _count = 0;
    int _last = -1;
    int _iteration = 0;
    int _requestNum = 0;
};

}  // namespace rb
