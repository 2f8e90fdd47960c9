// The hands in a fight allocate nothing per frame once warm: shots with their animation and
// haptics, the weapon bar's counts, the reload button refilling, the reload itself.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/AllocationCount.h"
#include "tests/support/HandsRig.h"

namespace rb {
namespace {

class HandsFrameAllocations : public test::HandsTest {
protected:
    SilentHaptics silent;
    Haptics::Scope useSilent{silent};
};

TEST_F(HandsFrameAllocations, AFightWithTheHandsAllocatesNothingOnceWarm) {
    Data(test::kRifle)->InfiniteBullets = true;  // the start weapon as a level has it: it never runs dry
    Build();
    int shots = 0;
    // Fires whenever the weapon in hand is ready: clips run out and reload, over and over.
    auto frame = [&] {
        if (rig.manager->CurrentWeapon().TryShoot(Vector3(0, 0, 40), false)) ++shots;
        run.world.Frame();
    };
    for (int i = 0; i < 900; ++i) frame();  // fifteen seconds: every pool at its size
    const int warmShots = shots;
    std::vector<std::string> allocating;
    for (int i = 0; i < 600; ++i) {
        const uint64_t n = test::AllocationsDuring(frame);
        if (n > 0) allocating.push_back("frame " + std::to_string(i) + ": " + std::to_string(n));
    }
    EXPECT_TRUE(allocating.empty()) << ::testing::PrintToString(allocating);
    EXPECT_GT(shots - warmShots, 20) << "the hands must have fired through clips and reloads";
}

}  // namespace
}  // namespace rb
