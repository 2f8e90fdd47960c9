/*
 * Gathers stateless helpers around two function-local statics, the cached camera and the table of
 * waits, which live until the program ends. Saved date-times pass through one fixed text form:
 * saving formats, loading parses strictly and falls back to the current time, so callers always
 * get a usable value.
 */
#include "game/core/Helper.h"

#include <cstdio>
#include <ctime>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/store/SavedStore.h"
#include "engine/ui/EventSystem.h"

namespace rb {

namespace {
Ref<rb::Camera>& CachedCamera() {
    static Ref<rb::Camera> camera;
    return camera;
}

// Node-based, so every wait handed out stays where it is while others are added.
std::unordered_map<float, WaitForSeconds>& Waits() {
    static std::unordered_map<float, WaitForSeconds> waits;
    return waits;
}
}  // namespace

rb::Camera* Helper::Camera() {
    Ref<rb::Camera>& cached = CachedCamera();
    // The empty test must come first, since only a live camera can be asked for its scene.
    if (!cached || &cached->scene() != Scene::Current()) cached = rb::Camera::Main();
    return cached.Get();
}

const WaitForSeconds& Helper::GetWait(float seconds) {
    // An existing entry is left untouched, so references handed out earlier for the same duration
    // keep their value.
    auto [it, added] = Waits().try_emplace(seconds, WaitForSeconds{seconds});
    return it->second;
}

bool Helper::IsPointerOverUI() {
    EventSystem* events = EventSystem::Current();
    return events && events->IsPointerOverUI();
}

std::string Helper::GetShortMoneyString(int moneyValue) {
    if (moneyValue < 0) return "0";
    std::string digits = std::to_string(moneyValue);
    if (moneyValue < 10000) return digits;
    // Counts the full groups of three digits that can be cut while leaving at least one: 10000 has
    // 5 digits, so 1 group and "10K"; 1234567 has 7, so 2 groups and "1M". An int has at most 10
    // digits, so 3 groups is the maximum.
    const size_t groups = (digits.size() - 1) / 3;
    if (groups == 1) return digits.substr(0, digits.size() - 3) + "K";
    if (groups == 2) return digits.substr(0, digits.size() - 6) + "M";
    return digits.substr(0, digits.size() - 9) + "B";
}

void Helper::SaveDateTime(std::string_view saveKey, DateTime dateTime) {
    SavedStore::SetString(saveKey, FormatUniversalSortable(dateTime));
}

Helper::DateTime Helper::GetDateTime(std::string_view saveKey) {
    if (!SavedStore::HasKey(saveKey)) return std::chrono::system_clock::now();
    const std::string saved = SavedStore::GetString(saveKey);
    if (auto parsed = ParseUniversalSortable(saved)) return *parsed;
    Log().warn("saved date-time '{}' under '{}' is not in the form yyyy-MM-dd HH:mm:ssZ; using now", saved, saveKey);
    return std::chrono::system_clock::now();
}

std::string Helper::FormatUniversalSortable(DateTime dateTime) {
    // Flooring rounds towards the past even before 1970: half a second before the epoch becomes
    // -1, where truncation would give 0.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::floor<std::chrono::seconds>(dateTime));
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];  // room for any int the format could print
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::optional<Helper::DateTime> Helper::ParseUniversalSortable(std::string_view text) {
    // Exactly "yyyy-MM-dd HH:mm:ssZ": 20 characters, digits where digits belong.
    static constexpr std::string_view kShape = "dddd-dd-dd dd:dd:ddZ";
    if (text.size() != kShape.size()) return std::nullopt;
    for (size_t i = 0; i < kShape.size(); ++i) {
        const char c = text[i];
        // Once this loop passes, number() below can read its digits without checks of its own.
        if (kShape[i] == 'd' ? (c < '0' || c > '9') : c != kShape[i]) return std::nullopt;
    }
    auto number = [&](size_t at, size_t count) {
        int value = 0;
        for (size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    using namespace std::chrono;
    const year_month_day date{year{number(0, 4)}, month{static_cast<unsigned>(number(5, 2))},
                              day{static_cast<unsigned>(number(8, 2))}};
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    // The date is built unchecked, so ok() is what turns away a day such as 2023-02-30, while
    // 2024-02-29 passes. A leap second written as 60 is refused too.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return sys_days{date} + hours{hour} + minutes{minute} + seconds{second};
}

}  // namespace rb
