#pragma once
// What the browser build tells the page's console, one "roadblaze: ..." line per change, so a person
// with the browser's developer tools, or the browser test, can follow the game from outside: the
// scene loaded, the first frame drawn, each finger that lands on or leaves the screen as the game's
// input reads it. Quiet in steady frames; nothing is allocated for a report.
#include <string_view>

#include "engine/core/SceneSystem.h"

namespace rb {

class PageReport final : public SceneSystem {
public:
    static constexpr std::string_view kPrefix = "roadblaze: ";

    using SceneSystem::SceneSystem;

    void OnRender() override;
    void OnEndOfFrame() override;

    // One line to the console, with the prefix.
    static void Say(std::string_view text);

private:
    bool _drawn = false;
};

}  // namespace rb
