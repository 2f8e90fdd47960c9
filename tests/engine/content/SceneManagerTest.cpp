// The scene manager: the build list, replacing and additive loads, unloads, loads over frames.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/ContentNames.h"
#include "engine/core/ComponentRegistry.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/engine/content/TestComponents.h"

namespace rb::contenttest {
namespace {

// An engine service nobody made before the scene woke.
class LateSystem final : public SceneSystem {
public:
    explicit LateSystem(Scene& scene) : SceneSystem(scene) {}
    int users = 0;
};
// Makes that service when it wakes, as game components do with the engine's systems.
class SystemUser final : public Component {
protected:
    // The first call to System makes the service and later calls return the same one, so the count
    // adds up over all the components that wake.
    void Awake() override { ++scene().System<LateSystem>().users; }
};
// Scene files refer to the component by this string in "type". Being at namespace scope, the
// registration is in place before a test loads a scene.
const ComponentRegistration<SystemUser> kSystemUser{"SceneManagerTest.SystemUser"};

class Scenes : public ContentTest {
protected:
    // The log is static and outlives a test, so it is cleared on both sides: entries left by
    // another test cannot leak in, nor these out.
    void SetUp() override { Waker::log().clear(); }
    void TearDown() override { Waker::log().clear(); }
    // Returns the entries so far and leaves the log empty, so the next call shows just what
    // happened in between. Tests also call it and drop the result to forget the setup.
    static std::vector<std::string> TakeLog() { return std::exchange(Waker::log(), {}); }
    std::vector<std::string> RootNames() const {
        std::vector<std::string> names;
        for (GameObject* root : world.scene.roots()) names.push_back(root->name());
        return names;
    }
    // A scene of top-level objects with the given names, each with a Waker.
    void WriteScene(const std::string& name, std::initializer_list<const char*> objects) {
        // Names go into the JSON unescaped, so they must not contain quotes or backslashes. The
        // comma comes before each object except the first: {"Road", "Cars"} gives two objects with
        // one comma between them. File order matters, as tests compare it with the order of the
        // roots.
        std::string json = R"({"objects": [)";
        bool first = true;
        for (const char* o : objects) {
            if (!first) json += ", ";
            first = false;
            json += std::string(R"({"name": ")") + o + R"(", "components": [{"type": "Waker"}]})";
        }
        files.Write("scenes/" + name + ".json", json + "]}");
    }
};

using Names = std::vector<std::string>;

TEST_F(Scenes, TheProjectBuildListStartsWithTheBootScene) {
    // Switches from the fixture's temporary folder to the project's real one, so this test depends
    // on the content that ships with it. The switch has to come before the build list is asked
    // for.
    library.SetFolder(DefaultContentFolder());
    const auto& list = manager.buildList();
    EXPECT_TRUE(manager.buildListErrors().empty()) << manager.buildListErrors().ToString();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0], "boot");
    EXPECT_EQ(manager.BuildIndexOf("boot"), 0);
    // Being listed does not prove that a scene has a file, so that is checked separately.
    EXPECT_TRUE(std::filesystem::is_regular_file(DefaultContentFolder() / "scenes" / "boot.json"));
}

TEST_F(Scenes, ASceneWakesDepthFirstOnlyOnceTheWholeFileIsBuilt) {
    // "a" points at "c", which is built after it: the reference is set before anything wakes, and
    // "c" is already active when "a" wakes.
    files.Write("scenes/s.json", R"({"objects": [
        {"name": "a", "components": [{"type": "Waker", "_peer": {"path": "c"}}],
         "children": [{"name": "a1", "components": [{"type": "Waker"}],
                       "children": [{"name": "a11", "components": [{"type": "Waker"}]}]},
                      {"name": "a2", "components": [{"type": "Waker"}]}]},
        {"name": "b", "active": false, "components": [{"type": "Waker"}]},
        {"name": "c", "components": [{"type": "Waker", "_peer": {"path": "a/a1/a11"}}]}
    ]})");
    ASSERT_TRUE(manager.LoadScene("s").ok());
    // Each object gets Awake and then OnEnable before the walk goes on to its children, and then
    // to its next sibling: a, a1, a11, a2, c. The inactive b logs nothing. The peer names show
    // that the references, forward to c and back to a11, were set by then.
    EXPECT_EQ(TakeLog(), (Names{"a.Awake(peer=c)", "a.OnEnable", "a1.Awake", "a1.OnEnable", "a11.Awake", "a11.OnEnable",
                                "a2.Awake", "a2.OnEnable", "c.Awake(peer=a11)", "c.OnEnable"}));
    // An inactive object still enters the scene as a root, even though it did not wake.
    EXPECT_EQ(RootNames(), (Names{"a", "b", "c"}));
}

TEST_F(Scenes, LoadingByIndexUsesTheBuildList) {
    files.Write("scenes/index.json", R"({"scenes": ["boot", "level"]})");
    WriteScene("boot", {"Loader"});
    WriteScene("level", {"Road"});
    ASSERT_TRUE(manager.LoadScene(0).ok());
    EXPECT_EQ(RootNames(), (Names{"Loader"}));
    SceneLoadResult level = manager.LoadScene(1);
    ASSERT_TRUE(level.ok());
    EXPECT_EQ(RootNames(), (Names{"Road"}));
    // The default mode replaces, so boot has left the list by now and level is its one entry.
    ASSERT_EQ(manager.loadedScenes().size(), 1u);
    EXPECT_EQ(manager.loadedScenes()[0].buildIndex, 1);
    EXPECT_EQ(manager.activeScene(), level.handle);

    // Valid indices are 0 and 1, so 2 is the first one past the end. The failed load must leave
    // the current scene as it was.
    SceneLoadResult missing = manager.LoadScene(2);
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.errors.Contains("no scene at build index 2 (the build list has 2)")) << missing.errors.ToString();
    EXPECT_EQ(RootNames(), (Names{"Road"}));
}

TEST_F(Scenes, AReplacingLoadKeepsOnlyObjectsMarkedToSurviveAndObjectsMadeByCode) {
    WriteScene("one", {"Music", "Level one"});
    WriteScene("two", {"Level two"});
    SceneLoadResult one = manager.LoadScene("one");
    ASSERT_TRUE(one.ok());
    // Music is written first in the file, so it is root 0. The reference stays usable through the
    // later loads because the object is marked to survive them.
    GameObject& music = *world.scene.roots()[0];
    world.scene.DontDestroyOnLoad(music);
    world.Create("Made by code");
    TakeLog();

    SceneLoadResult two = manager.LoadScene("two");
    ASSERT_TRUE(two.ok());
    EXPECT_EQ(TakeLog(), (Names{"Level one.OnDestroy", "Level two.Awake", "Level two.OnEnable"}))
        << "the old scene goes before the new one wakes";
    // Survivors keep their places at the front and the new scene's roots are added after them.
    EXPECT_EQ(RootNames(), (Names{"Music", "Made by code", "Level two"}));
    EXPECT_EQ(music.sceneHandle(), SceneManager::kDontDestroyOnLoadHandle);
    ASSERT_EQ(manager.loadedScenes().size(), 1u);
    EXPECT_EQ(manager.loadedScenes()[0].name, "two");
    // Survivors do not count as part of the new scene: three roots exist, but this handle owns
    // one.
    EXPECT_EQ(manager.RootsOf(two.handle).size(), 1u);

    // Surviving once means surviving every later load too.
    ASSERT_TRUE(manager.LoadScene("one").ok());
    // The first Music is the survivor. The second is a fresh one built from the file, as a load
    // does not look for an existing object of the same name.
    EXPECT_EQ(RootNames(), (Names{"Music", "Made by code", "Music", "Level one"}));
}

TEST_F(Scenes, AdditiveLoadsJoinTheLoadedScenesAndUnloadTakesOnlyItsOwn) {
    WriteScene("game", {"Game"});
    WriteScene("level", {"Road", "Cars"});
    SceneLoadResult game = manager.LoadScene("game");
    SceneLoadResult level = manager.LoadScene("level", LoadSceneMode::Additive);
    ASSERT_TRUE(game.ok() && level.ok());
    EXPECT_EQ(RootNames(), (Names{"Game", "Road", "Cars"}));
    EXPECT_EQ(manager.loadedScenes().size(), 2u);
    // An additive load leaves the active scene alone.
    EXPECT_EQ(manager.activeScene(), game.handle);

    TakeLog();
    EXPECT_TRUE(manager.UnloadScene(level.handle));
    EXPECT_EQ(TakeLog(), (Names{"Road.OnDestroy", "Cars.OnDestroy"}));
    EXPECT_EQ(RootNames(), (Names{"Game"}));
    EXPECT_FALSE(manager.UnloadScene(level.handle)) << "a scene unloads once";

    // The same level again, twice side by side: each load is a scene of its own.
    SceneLoadResult again = manager.LoadScene("level", LoadSceneMode::Additive);
    SceneLoadResult twice = manager.LoadScene("level", LoadSceneMode::Additive);
    EXPECT_NE(again.handle, twice.handle);
    // Two loaded scenes now share this name, and unloading by name takes just one of them.
    EXPECT_TRUE(manager.UnloadScene("level"));
    EXPECT_EQ(RootNames(), (Names{"Game", "Road", "Cars"}));
    // The root names would read the same whichever copy had gone. The handle tells them apart: the
    // later load still has both its roots, so the earlier one was unloaded.
    EXPECT_EQ(manager.RootsOf(twice.handle).size(), 2u);
}

TEST_F(Scenes, ALoadOverFramesReportsRisingProgressOncePerFrameThenCallsBack) {
    std::string json = R"({"objects": [)";
    for (int i = 0; i < 10; ++i) json += std::string(i ? ", " : "") + R"({"name": "o)" + std::to_string(i) +
                                         R"(", "components": [{"type": "Waker"}]})";
    files.Write("scenes/big.json", json + "]}");
    // Ten objects at three a frame take 3 + 3 + 3 + 1, so at least four frames, which is where the
    // lower bound on progress reports below comes from.
    manager.SetObjectsPerFrame(3);

    std::vector<float> progress;
    std::vector<int> progressFrames;
    int completedFrame = -1;
    bool succeeded = false;
    // The callbacks capture locals of this test by reference, so the load has to finish while they
    // are still in scope.
    auto op = manager.LoadSceneAsync(
        "big", LoadSceneMode::Single,
        [&](const SceneLoadOperation& done) {
            completedFrame = world.scene.time().frameCount;
            succeeded = done.succeeded();
            EXPECT_EQ(progress.back(), 1.0f) << "the last progress comes before the callback";
        },
        [&](float p) {
            progress.push_back(p);
            progressFrames.push_back(world.scene.time().frameCount);
        });
    EXPECT_FALSE(op->isDone());
    // The frame limit turns a load that never completes into a failed assertion instead of a hang.
    for (int frame = 0; frame < 20 && !op->isDone(); ++frame) {
        world.Frame();
        if (!op->isDone()) {
            EXPECT_TRUE(Waker::log().empty()) << "nothing wakes before the load completes";
        }
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(succeeded);
    EXPECT_TRUE(op->succeeded());
    ASSERT_GE(progress.size(), 4u) << "spread over several frames";
    for (size_t i = 1; i < progress.size(); ++i) {
        EXPECT_GT(progress[i], progress[i - 1]) << "frame " << i;
        // Consecutive frame numbers rule out both two reports in one frame and a frame with no
        // report.
        EXPECT_EQ(progressFrames[i], progressFrames[i - 1] + 1) << "once per frame";
    }
    EXPECT_GT(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    // The callback runs in the same frame as the final report, not one later.
    EXPECT_EQ(completedFrame, progressFrames.back());
    // Ten Wakers log Awake and OnEnable each, which makes 20 entries.
    EXPECT_EQ(Waker::log().size(), 20u);
    EXPECT_EQ(world.scene.roots().size(), 10u);
    EXPECT_EQ(op->progress(), 1.0f);
}

TEST_F(Scenes, LoadsOverFramesRunInTurnAndABrokenOneFailsWithoutEnteringAnything) {
    WriteScene("first", {"First"});
    files.Write("scenes/broken.json", R"({"objects": [{"name": "Broken", "components": [{"type": "Nope"}]}]})");
    std::vector<std::string> completed;
    auto first = manager.LoadSceneAsync("first", LoadSceneMode::Additive,
                                        [&](const SceneLoadOperation& op) { completed.push_back(op.sceneName()); });
    // Single mode is what makes this case telling: had the broken scene been let in, it would have
    // thrown First out.
    auto broken = manager.LoadSceneAsync("broken", LoadSceneMode::Single,
                                         [&](const SceneLoadOperation& op) { completed.push_back(op.sceneName()); });
    auto outOfList = manager.LoadSceneAsync(9);
    // Waiting for the last load is enough, because loads run in turn and its end means that the
    // two before it have ended.
    for (int frame = 0; frame < 20 && !outOfList->isDone(); ++frame) world.Frame();
    // A failed load calls its callback too. The load by index was given none, so it adds no name
    // here.
    EXPECT_EQ(completed, (Names{"first", "broken"}));
    EXPECT_TRUE(first->succeeded());
    ASSERT_TRUE(broken->isDone());
    EXPECT_FALSE(broken->succeeded());
    EXPECT_TRUE(broken->result().errors.Contains("unknown component type \"Nope\"")) << broken->result().errors.ToString();
    EXPECT_TRUE(outOfList->isDone());
    EXPECT_FALSE(outOfList->succeeded());
    EXPECT_EQ(RootNames(), (Names{"First"})) << "the broken scene replaced nothing";
}

TEST_F(Scenes, ASceneLoadedOverFramesMayMakeEngineSystemsAsItWakes) {
    std::string json = R"({"objects": [)";
    for (int i = 0; i < 20; ++i) json += std::string(i ? ", " : "") + R"({"components": [{"type": "SceneManagerTest.SystemUser"}]})";
    files.Write("scenes/users.json", json + "]}");
    auto op = manager.LoadSceneAsync("users");
    for (int frame = 0; frame < 10 && !op->isDone(); ++frame) world.Frame();
    // Also catches a load that has not finished within the ten frames.
    ASSERT_TRUE(op->succeeded());
    // FindSystem is used because it does not create the service, whereas System would make one
    // here and hide the failure.
    ASSERT_NE(world.scene.FindSystem<LateSystem>(), nullptr);
    EXPECT_EQ(world.scene.FindSystem<LateSystem>()->users, 20);
    // Runs one more frame with the new system in place, after the load that created it is over.
    world.Frame();
}

TEST_F(Scenes, ALoadStartedFromACompletionCallbackRunsNext) {
    WriteScene("boot", {"Loader"});
    WriteScene("game", {"Game"});
    std::shared_ptr<const SceneLoadOperation> second;
    // The second load is requested while the first is still reporting its completion, so the
    // manager must accept new work from inside a callback.
    manager.LoadSceneAsync("boot", LoadSceneMode::Single,
                           [&](const SceneLoadOperation&) { second = manager.LoadSceneAsync("game"); });
    // The pointer stays null until the first load completes, so it is tested before it is used.
    for (int frame = 0; frame < 20 && !(second && second->isDone()); ++frame) world.Frame();
    ASSERT_TRUE(second && second->succeeded());
    // The second load uses the default mode, so Game has replaced the Loader that the first one
    // brought in.
    EXPECT_EQ(RootNames(), (Names{"Game"}));
}

}  // namespace
}  // namespace rb::contenttest
