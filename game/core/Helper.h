#pragma once
// Shared helpers with no game rules of their own: cached waits, the cached main camera, the
// pointer-over-UI test, short money strings and saved date-times.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sequence/Sequence.h"

namespace rb {

class Camera;

class Helper final {
public:
    Helper() = delete;

    using DateTime = std::chrono::system_clock::time_point;

    // The scene's main camera, cached; looked up again once the cached one is destroyed (or belongs
    // to a scene that is no longer the current one). Null when the scene has none.
    static rb::Camera* Camera();

    // One wait object per distinct duration (compared exactly), kept for the whole run: timed
    // sequences `co_await Helper::GetWait(s)` without making a wait each time.
    static const WaitForSeconds& GetWait(float seconds);

    // Whether the pointer (the first touch, else the mouse) is over a UI element that catches
    // touches, cast afresh at the call; false in a scene without UI.
    static bool IsPointerOverUI();

    // Money for labels: below 10000 in full, then cut (never rounded) to thousands "K", millions
    // "M" or billions "B"; negative amounts read "0".
    static std::string GetShortMoneyString(int moneyValue);

    // Saved under `saveKey` in the universal sortable form; read back as saved, or now when the key
    // is missing or holds something that is not such a date-time (logged).
    static void SaveDateTime(std::string_view saveKey, DateTime dateTime);
    static DateTime GetDateTime(std::string_view saveKey);

    // The universal sortable form "yyyy-MM-dd HH:mm:ssZ", in UTC, whole seconds.
    static std::string FormatUniversalSortable(DateTime dateTime);
    // Exactly that form, or nothing.
    static std::optional<DateTime> ParseUniversalSortable(std::string_view text);
};

}  // namespace rb
