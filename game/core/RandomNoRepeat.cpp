#include "game/core/RandomNoRepeat.h"

#include <algorithm>

#include "engine/math/Random.h"

namespace rb {

RandomNoRepeat::RandomNoRepeat(int count) : _count(count < 0 ? 0 : count) { _available.reserve(static_cast<size_t>(_count)); }

int RandomNoRepeat::GetAvailable(int justPlayed) {
    if (_count == 0) return 0;
    // The level the player has just finished was drawn by the plain order, not by the bag: the
    // first bag must leave it out as well, or it could be dealt again straight away.
    if (_requestNum == 0) _last = justPlayed;
    if (_available.empty()) Refill();
    const int position = Random::Range(0, static_cast<int>(_available.size()));
    const int drawn = _available[static_cast<size_t>(position)];
    _available.erase(_available.begin() + position);
    _last = drawn;
    ++_requestNum;
    return drawn;
}

void RandomNoRepeat::Refill() {
    ++_iteration;
    for (int i = 0; i < _count; ++i)
        if (_count < 2 || i != _last) _available.push_back(i);
}

}  // namespace rb
