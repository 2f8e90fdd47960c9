#pragma once
// Content JSON (engine-internal): parsing with line and column in errors, JSON-pointer paths for
// messages, and short descriptions of values ("a string (\"fast\")").
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/ContentErrors.h"

namespace rb::content {

using Json = nlohmann::json;

// Deeper object trees are refused: nobody writes them, and the engine walks trees recursively.
constexpr int kMaxObjectDepth = 100;

// The file's text, or nothing when it cannot be read.
std::optional<std::string> ReadText(const std::filesystem::path& path);
// Parses `text`; malformed JSON is one error "file: line L, column C: malformed JSON: ...".
std::optional<Json> ParseJson(std::string_view text, const std::string& file, ContentErrors& errors);

// "/base/key" with '~' and '/' escaped as JSON pointers want.
std::string JsonPath(std::string_view base, std::string_view key);
std::string JsonPath(std::string_view base, size_t index);

// "a number (3.5)", "a string (\"x\")", "a list", "an object", "null", "true".
std::string Describe(const Json& value);
// Short text of a scalar for messages (strings quoted, long ones cut).
std::string Quote(std::string_view text);

}  // namespace rb::content
