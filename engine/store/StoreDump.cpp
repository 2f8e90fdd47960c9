#include "engine/store/StoreDump.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/core/NumberText.h"
#include "engine/store/StoreFile.h"

namespace rb {

namespace {

// Bytes that are not UTF-8 print as U+FFFD rather than stopping the dump.
std::string JsonString(std::string_view text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The shortest text that reads back as the same float; JSON has no NaN or infinity, so those
// print as the strings "nan", "inf" and "-inf".
std::string JsonFloat(float value) {
    if (std::isnan(value)) return "\"nan\"";
    if (std::isinf(value)) return value > 0 ? "\"inf\"" : "\"-inf\"";
    return ShortestText(value);
}

}  // namespace

std::string StoreEntryJson(const StoreEntry& entry) {
    std::string value;
    if (const auto* i = std::get_if<int32_t>(&entry.value))
        value = std::to_string(*i);
    else if (const auto* f = std::get_if<float>(&entry.value))
        value = JsonFloat(*f);
    else
        value = JsonString(std::get<std::string>(entry.value));
    return "{\"key\": " + JsonString(entry.key) + ", \"type\": \"" + std::string(TypeName(TypeOf(entry.value))) +
           "\", \"value\": " + value + "}";
}

std::optional<std::string> DumpStore(const std::filesystem::path& file, std::ostream& out) {
    StoreFileOpen opened = StoreFile::Open(file, StoreFileMode::Peek);
    if (opened.problem != StoreFileProblem::None) return "cannot read the store " + file.string() + ": " + opened.reason;
    std::sort(opened.entries.begin(), opened.entries.end(),
              [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
    for (const StoreEntry& entry : opened.entries) out << StoreEntryJson(entry) << '\n';
    out.flush();
    // A dump cut short (a full disk, a closed pipe) must not pass for the whole store.
    if (!out) return "cannot write the dump of the store " + file.string();
    return std::nullopt;
}

}  // namespace rb
