#pragma once
// The run's test world: the real scene, loop, physics and UI on a 1920x1080 screen, the run's own
// content (tests/support/content, not the game's content/), a scripted finger, an empty store in
// memory, and recording haptics and analytics. A test places the run's templates, changes one thing
// through their public operations or their content, and drives the frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputDriver.h"
#include "engine/render/Renderer.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SavedStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/ResourceHandler.h"
#include "tests/support/TestWorld.h"

namespace rb::test {

inline constexpr Vector2Int kRunScreen{1920, 1080};

inline std::filesystem::path RunContentFolder() {
    return std::filesystem::path(RB_SOURCE_DIR) / "tests" / "support" / "content";
}

class RunWorld {
public:
    RunWorld() {
        ResourceHandler::ResetForTests();
        library.SetFolder(RunContentFolder());
        world.scene.System<InputSystem>().SetScreenSize(kRunScreen);
        world.scene.System<Renderer>().SetScreenSize(kRunScreen);
        world.scene.System<EventSystem>();
    }
    ~RunWorld() { ResourceHandler::ResetForTests(); }
    RunWorld(const RunWorld&) = delete;
    RunWorld& operator=(const RunWorld&) = delete;

    KeyValueStore store;
    SavedStore::Scope useStore{store};
    RecordingHaptics haptics;
    Haptics::Scope useHaptics{haptics};
    RecordingAnalytics analytics;
    Analytics::Scope useAnalytics{analytics};
    TestWorld world;
    ContentLibrary& library = world.scene.System<ContentLibrary>();
    ScriptedInputDriver& input = world.scene.System<InputSystem>().UseDriver<ScriptedInputDriver>();

    // A live copy of templates/<name>.json of the run's content, which must load without errors.
    GameObject& Place(const std::string& name, Transform* parent = nullptr) {
        ContentErrors errors;
        GameObject* root = library.LoadTemplate(name, errors);
        EXPECT_TRUE(errors.empty()) << errors.ToString();
        if (!root) throw std::runtime_error("the run's template " + name + " did not load");
        return world.scene.Instantiate(*root, parent);
    }

    static GameObject& Child(GameObject& root, const std::string& path) {
        Transform* t = root.transform().Find(path);
        if (!t) throw std::runtime_error("no child " + path + " under " + root.name());
        return t->gameObject();
    }
    template <class T>
    static T& Get(GameObject& root, const std::string& path) {
        T* c = Child(root, path).GetComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }

    static Vector2 CenterOf(const Component& c) {
        const RectTransform* rect = c.gameObject().GetComponent<RectTransform>();
        if (!rect) throw std::runtime_error(c.gameObject().name() + " is not on screen");
        return rect->ScreenBounds().center();
    }
    // A finger down on the element for a frame, then up; the frames run here.
    void Tap(const Component& c) { TapAt(CenterOf(c)); }
    void TapAt(Vector2 position) {
        input.Tap(position);
        world.RunFrames(2);
    }

    // The funnel steps sent, in order ("Unlock_Launcher", "BuyPinkAk").
    std::vector<std::string> FunnelSteps() const {
        std::vector<std::string> steps;
        for (const RecordingAnalytics::Event& e : analytics.events)
            if (const AnalyticsValue* name = e.Find("step_name"))
                if (const auto* text = std::get_if<std::string>(name)) steps.push_back(*text);
        return steps;
    }
    int Money() const { return ResourceHandler::GetResourceCount(Enums::ResourceType::Money); }
    void SetMoney(int amount) {
        const int now = Money();
        if (amount > now) ResourceHandler::AddResource(Enums::ResourceType::Money, amount - now, true, Vector3(0.0f));
        if (amount < now) ResourceHandler::TrySubtractResource(Enums::ResourceType::Money, now - amount, true);
    }
};

}  // namespace rb::test
