#include "app/PageReport.h"

#include <cstdio>

#include "engine/input/Input.h"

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

// Only beginnings and endings: a finger held still or dragged says nothing.
void PageReport::OnEndOfFrame() {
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

}  // namespace rb
