#pragma once
// The game's feel in a run of the program: the sound card (or, headless and without one, the mixer
// running frame by frame), the player's settings read once with their warnings, the feel layer of
// content (sounds, pause menu, settings screen, hit feedback, level statistics), and what only the
// program can do for it: tell it the window lost focus, switch the window to fullscreen, and close
// when Quit is chosen.
#include <string>

union SDL_Event;

namespace rb {

class Scene;

struct FeelRunOptions {
    bool soundCard = true;    // open the sound card (windowed runs)
    bool window = true;       // a window exists to switch to fullscreen
    std::string layer = "feel_layer";
};

class FeelRun {
public:
    FeelRun(Scene& scene, const FeelRunOptions& options);
    ~FeelRun();
    FeelRun(const FeelRun&) = delete;
    FeelRun& operator=(const FeelRun&) = delete;

    // Every window event passes here first.
    void HandleEvent(const SDL_Event& event);
    // Escape belongs to the pause menu while there is one; else it closes the window as before.
    bool TakesEscape() const;
    bool quitRequested() const { return _quit; }

private:
    void ApplyFullscreen(bool on);

    Scene& _scene;
    FeelRunOptions _options;
    bool _quit = false;
    bool _fullscreen = false;
};

}  // namespace rb
