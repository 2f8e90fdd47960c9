#include "app/PageReport.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Level.h"
#include "game/economy/ActionToPlay.h"
#include "game/economy/Enums.h"
#include "game/economy/GameWindow.h"
#include "game/economy/LosingWindow.h"
#include "game/economy/ResourceHandler.h"
#include "game/economy/VictoryWindow.h"

namespace rb {

void PageReport::Say(std::string_view text) {
    std::printf("%.*s%.*s\n", static_cast<int>(kPrefix.size()), kPrefix.data(), static_cast<int>(text.size()),
                text.data());
    std::fflush(stdout);
}

void PageReport::OnRender() {
    if (_drawn) return;
    _drawn = true;
    char line[64];
    const Vector2Int screen = Input::ScreenSize();
    std::snprintf(line, sizeof line, "first frame drawn (%dx%d)", screen.x, screen.y);
    Say(line);
}

void PageReport::OnEndOfFrame() {
    ReportTouches();
    ReportGame();
}

// Only beginnings and endings: a finger held still or dragged says nothing.
void PageReport::ReportTouches() {
    const int count = Input::TouchCount();
    for (int i = 0; i < count; ++i) {
        const Touch touch = Input::GetTouch(i);
        const char* what = touch.phase == TouchPhase::Began     ? "began"
                           : touch.phase == TouchPhase::Ended     ? "ended"
                           : touch.phase == TouchPhase::Cancelled ? "cancelled"
                                                                  : nullptr;
        if (!what) continue;
        char line[96];
        std::snprintf(line, sizeof line, "touch %d %s at %.0f %.0f (%d down)", touch.fingerId, what,
                      static_cast<double>(touch.position.x), static_cast<double>(touch.position.y), count);
        Say(line);
    }
}

// The player's side of a level as the screen shows it: the start screen waiting for its tap, the
// level under way, the victory or losing window, and the money (saved with the store) as it moves.
void PageReport::ReportGame() {
    const Scene& game = scene();
    const GameWindow* window = game.FindObjectOfType<GameWindow>();
    const ActionToPlay* play = window ? window->ActionToPlay() : nullptr;
    // Up once it has faded in and been laid out for a frame: a tap from then on starts the level.
    const CanvasGroup* group = play ? play->gameObject().GetComponent<CanvasGroup>() : nullptr;
    const Button* button = play ? play->gameObject().GetComponent<Button>() : nullptr;
    const bool playShown = play && play->active() && play->gameObject().activeInHierarchy() &&
                           (!group || (group->alpha() >= 0.99f && group->blocksRaycasts())) &&
                           (!button || button->IsInteractable());
    _playShownFrames = playShown ? std::min(_playShownFrames + 1, kLaidOutFrames + 1) : 0;
    if (_playShownFrames == kLaidOutFrames) Say("start screen up: tap to play");

    Level* level = game.FindObjectOfType<Level>();
    if (level && level->LevelStarted && level != _started.Get()) {
        _started = Ref<Level>(*level);
        Say("level started");
    }

    const VictoryWindow* victory = game.FindObjectOfType<VictoryWindow>();
    const LosingWindow* losing = game.FindObjectOfType<LosingWindow>();
    const bool won = victory && victory->IsShown();
    const bool lost = losing && losing->IsShown();
    const int money = ResourceHandler::GetResourceCount(Enums::ResourceType::Money);
    char line[64];
    if (money != _money) {
        std::snprintf(line, sizeof line, "money %d", money);
        Say(line);
        _money = money;
    }
    if ((won && !_won) || (lost && !_lost)) {
        std::snprintf(line, sizeof line, "level %s (money %d)", won ? "won" : "lost", money);
        Say(line);
    }
    _won = won;
    _lost = lost;
}

}  // namespace rb
