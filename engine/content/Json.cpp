/*
 * Turns content text into JSON and produces the wording that content errors are built from. Text
 * read from disk goes to the parser, which returns a document or records one error and returns
 * nothing. The other helpers make the two halves of a message: where the value sits, as a path of
 * keys and indexes, and what was found there. They keep no state, so callers may use them in any
 * order.
 */
#include "engine/content/Json.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace rb::content {

std::optional<std::string> ReadText(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing, so a missing
    // path and a folder both end as nullopt.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

namespace {
// nlohmann's message starts with "[json.exception.parse_error.101] parse error at line 1, column 2: ";
// the line and column are ours, the rest is the useful part.
std::string ParseErrorReason(const std::string& what) {
    const size_t column = what.find("column ");
    if (column != std::string::npos) {
        const size_t colon = what.find(": ", column);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    const size_t colon = what.find("] ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}
}  // namespace

std::optional<Json> ParseJson(std::string_view text, const std::string& file, ContentErrors& errors) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // `byte` is one past the offending character, counted from 1.
        const size_t at = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        size_t line = 1, column = 1;
        for (size_t i = 0; i < at; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        errors.Add(file, fmt::format("line {}, column {}", line, column), "malformed JSON: " + ParseErrorReason(e.what()));
    } catch (const Json::exception& e) {
        errors.Add(file, "", std::string("malformed JSON: ") + e.what());
    }
    return std::nullopt;
}

std::string JsonPath(std::string_view base, std::string_view key) {
    std::string s(base);
    s += '/';
    // One pass over the key keeps an added '~' from being escaped again: "a/b~c" becomes
    // "a~1b~0c".
    for (char c : key) {
        if (c == '~') s += "~0";
        else if (c == '/') s += "~1";
        else s += c;
    }
    return s;
}

std::string JsonPath(std::string_view base, size_t index) {
    std::string s(base);
    s += '/';
    s += std::to_string(index);
    return s;
}

std::string Quote(std::string_view text) {
    constexpr size_t kLongest = 40;
    std::string s = "\"";
    for (char c : text.substr(0, kLongest)) {
        // Without the cast, UTF-8 bytes above 0x7F would be negative where char is signed and turn
        // into '?'.
        if (static_cast<unsigned char>(c) < 0x20) s += '?';
        else s += c;
    }
    if (text.size() > kLongest) s += "...";
    s += '"';
    return s;
}

std::string Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer: return fmt::format("the number {}", value.get<int64_t>());
        case Json::value_t::number_unsigned: return fmt::format("the number {}", value.get<uint64_t>());
        case Json::value_t::number_float: return fmt::format("the number {}", value.get<double>());
        case Json::value_t::string: return "the string " + Quote(value.get_ref<const std::string&>());
        case Json::value_t::array: return value.empty() ? "an empty list" : "a list";
        case Json::value_t::object: return "an object";
        default: return "a value of another kind";
    }
}

}  // namespace rb::content
