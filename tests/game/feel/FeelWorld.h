#pragma once
// The game's feel as a run places it: the feel layer of content/templates (sounds, pause menu,
// settings screen, hit feedback, statistics) in a headless 1920x1080 world with the real loop,
// scripted fingers and keys, a camera, an empty store in memory and recording haptics. The mixer
// runs frame by frame, so what was played can be read back.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLibrary.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputDriver.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/services/Haptics.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SavedStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/ResourceHandler.h"
#include "game/feel/PauseController.h"
#include "game/feel/SoundBoard.h"
#include "tests/support/TestWorld.h"

namespace rb::test {

// The feel layer, live, in `world`; it must load without a single error.
inline GameObject& PlaceFeelLayer(TestWorld& world) {
    ContentErrors errors;
    GameObject* original = world.scene.System<ContentLibrary>().LoadTemplate("feel_layer", errors);
    EXPECT_TRUE(errors.empty()) << errors.ToString();
    if (!original) throw std::runtime_error("the feel layer did not load");
    return world.scene.Instantiate(*original);
}

// How many times the cue's sound started in `frame` (-1: in any frame the history holds).
inline int Played(const TestWorld& world, FeelCue cue, int frame = -1) {
    const SoundBoard* board = SoundBoard::Current();
    const AudioSystem* audio = world.scene.FindSystem<AudioSystem>();
    if (!board || !audio || !board->ClipOf(cue)) return 0;
    const AudioClip* clip = board->ClipOf(cue).get();
    if (frame >= 0) return audio->CountPlayed(clip, frame);
    int n = 0;
    for (const AudioSystem::Played& p : audio->History()) n += p.clip == clip ? 1 : 0;
    return n;
}

struct FeelWorld {
    KeyValueStore memory;
    KeyValueStore& store;  // the test's own store when it gives one (a file, for a restart)
    SavedStore::Scope useStore{store};
    RecordingHaptics haptics;
    Haptics::Scope useHaptics{haptics};
    TestWorld world;
    ScriptedInputDriver& input = world.scene.System<InputSystem>().UseDriver<ScriptedInputDriver>();
    GameObject* camera = nullptr;
    GameObject* layer = nullptr;

    explicit FeelWorld(bool placeLayer = true, KeyValueStore* ownStore = nullptr) : store(ownStore ? *ownStore : memory) {
        ResourceHandler::ResetForTests();
        world.scene.System<InputSystem>().SetScreenSize({1920, 1080});
        world.scene.System<Renderer>().SetScreenSize({1920, 1080});
        camera = &world.Create("Main Camera");
        camera->SetTag(std::string(Camera::kMainCameraTag));
        camera->AddComponent<Camera>();
        if (placeLayer) Place();
    }

    void Place() {
        layer = &PlaceFeelLayer(world);
        world.Frame();  // the canvas lays the screen out, the music starts
    }

    PauseController& pause() const { return *PauseController::Current(); }
    SoundBoard& board() const { return *SoundBoard::Current(); }
    AudioSystem& audio() { return world.scene.System<AudioSystem>(); }
    int frame() const { return world.scene.time().frameCount; }

    // A finger down on the middle of the button for a frame, then up: the frames run here.
    void Tap(const Button& button) {
        const RectTransform* rect = button.gameObject().GetComponent<RectTransform>();
        if (!rect) throw std::runtime_error("a button without a rect: " + button.gameObject().name());
        input.Tap(rect->ScreenBounds().center());
        world.RunFrames(2);
    }
    void Key(KeyCode key) {
        input.Push(ScriptedFrame{}.WithKey(key));
        world.Frame();
        input.Push(ScriptedFrame{});
        world.Frame();
    }
    GameObject& Child(const char* path) const {
        Transform* t = layer->transform().Find(path);
        if (!t) throw std::runtime_error(std::string("no ") + path + " in the feel layer");
        return t->gameObject();
    }
};

}  // namespace rb::test
