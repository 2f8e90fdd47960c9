#pragma once
// What the browser build tells the page's console, one "roadblaze: ..." line per change, so a person
// with the browser's developer tools, or the browser test, can follow the game from outside: the
// scene loaded, the first frame drawn, each finger that lands on or leaves the screen as the game's
// input reads it, the start screen up, the level started and how it ended, and the money whenever
// it changes. Quiet in steady frames; nothing is allocated for a report.
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"

namespace rb {

class Level;

class PageReport final : public SceneSystem {
public:
    static constexpr std::string_view kPrefix = "roadblaze: ";

    using SceneSystem::SceneSystem;

    void OnRender() override;
    void OnEndOfFrame() override;

    // One line to the console, with the prefix.
    static void Say(std::string_view text);

private:
    void ReportTouches();
    void ReportGame();

    bool _drawn = false;
    static constexpr int kLaidOutFrames = 2;

    int _playShownFrames = 0;  // frames the start screen's "tap to play" has taken taps
    Ref<Level> _started;       // the level last reported started
    bool _won = false;         // the end windows last reported shown
    bool _lost = false;
    int _money = -1;           // the money last reported (none yet)
};

}  // namespace rb
