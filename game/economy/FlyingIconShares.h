#pragma once
// How an added amount is spread over the flying icons of the currency counter: each icon stands for
// at least a minimum amount, there are never more than a cap, and together they carry it exactly.
namespace rb {

struct FlyingIconShares {
    int count = 0;  // icons that fly; 0 for nothing added
    int share = 0;  // what every icon but the last carries
    int last = 0;   // what the last icon carries: the share plus what the division left over

    // `minPerIcon` and `maxCount` are at least 1 (content checks them).
    static FlyingIconShares Split(int value, int minPerIcon, int maxCount);
    // What icon `index` (0 .. count-1) carries.
    int Of(int index) const { return index == count - 1 ? last : share; }
};

}  // namespace rb
