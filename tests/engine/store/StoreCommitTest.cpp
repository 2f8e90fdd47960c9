/*
 * Checks StoreCommitSystem, which commits the installed store from inside the frame loop, so
 * values reach the disk without a call to Save. Each test creates a file store, then a world whose
 * scene runs the system, sets values through SavedStore and steps frames. What was committed is
 * read through OnDisk, apart from the live store.
 */
#include <gtest/gtest.h>

#include "engine/store/SavedStore.h"
#include "engine/store/StoreCommitSystem.h"
#include "tests/engine/store/StoreFixtures.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

using test::TempFileStore;
using test::TestWorld;

TEST(StoreCommit, ChangesReachTheDiskWithinASecondOfFramesEvenWhilePaused) {
    // A time scale of 0 is a paused game: a wait counted in scaled time would never end there.
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(timeScale));
        TempFileStore file;
        TestWorld world;
        world.scene.System<StoreCommitSystem>();
        world.scene.time().timeScale = timeScale;

        SavedStore::SetInt("Level", 4);
        EXPECT_FALSE(file.OnDisk()->HasKey("Level")) << "a set alone stays in memory";
        world.Frame();
        EXPECT_FALSE(file.OnDisk()->HasKey("Level")) << "sets of nearby frames are committed together";
        world.RunFor(0.3f);
        SavedStore::SetInt("Money", 120);
        // This ends one second after Level was set but 0.7 seconds after Money, so a one-second
        // wait restarted by the later set would fail.
        world.RunFor(0.7f);
        auto disk = file.OnDisk();
        EXPECT_EQ(disk->GetInt("Level"), 4) << "one second after the set";
        EXPECT_EQ(disk->GetInt("Money"), 120) << "the later set joined the same commit";
        EXPECT_FALSE(file.store().HasPendingChanges());
    }
}

TEST(StoreCommit, ALongRunCommitsInBatchesAndLosesNothing) {
    TempFileStore file;
    TestWorld world;
    world.scene.System<StoreCommitSystem>();
    for (int frame = 0; frame < 300; ++frame) {  // five seconds, a change every frame
        SavedStore::SetInt("frame", frame);
        world.Frame();
    }
    // Gives the last batch time to be committed; 299 is the final value of the loop.
    world.RunFor(1.0f);
    EXPECT_EQ(file.OnDisk()->GetInt("frame"), 299);
}

TEST(StoreCommit, TheSceneGoingAwayCommitsWhatIsPending) {
    // Declared before the world and so destroyed after it: the store is still installed when the
    // scene goes away.
    TempFileStore file;
    {
        TestWorld world;
        world.scene.System<StoreCommitSystem>();
        world.Frame();
        SavedStore::SetString("Name", "rider");
    }
    EXPECT_EQ(file.OnDisk()->GetString("Name"), "rider");
}

}  // namespace
}  // namespace rb
