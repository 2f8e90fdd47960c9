/*
 * Works out the level numbers to play, either from the template files on disk or from a typed
 * list. Both ways return them ascending and without duplicates; typed text that does not read as
 * levels throws, with the whole text quoted in the message.
 */
#include "app/balance/LevelList.h"

#include <algorithm>
#include <charconv>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>


namespace rb::balance {

namespace {

// The whole word must be used up: from_chars stops early at "7x", which the comparison with the
// word's end catches.
int ReadLevelNumber(const std::string& word, const std::string& whole) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < 1)
        throw std::invalid_argument("--levels \"" + whole + "\": \"" + word + "\" is not a level number (1 or more)");
    return value;
}

}  // namespace

std::vector<int> FindLevels(const std::filesystem::path& content) {
    static const std::regex kName("game_level_([1-9][0-9]*)\\.json");
    std::vector<int> levels;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(content / "templates", ec)) {
        std::smatch match;
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && std::regex_match(name, match, kName)) levels.push_back(std::stoi(match[1]));
    }
    // Directory iteration has no set order.
    std::sort(levels.begin(), levels.end());
    return levels;
}

std::vector<int> ParseLevels(const std::string& text) {
    if (text.find_first_of(",-") == std::string::npos) {
        std::vector<int> levels(static_cast<size_t>(ReadLevelNumber(text, text)));
        for (size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<int>(i) + 1;
        return levels;
    }
    // The set sorts and merges overlaps: "7-9,8,1" gives 1, 7, 8, 9.
    std::set<int> levels;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        if (part.empty()) continue;
        // Only the first dash splits, so "1-2-3" leaves "2-3" as the upper end, which is refused,
        // as is the empty end in "5-".
        const size_t dash = part.find('-');
        const int first = ReadLevelNumber(part.substr(0, dash), text);
        const int last = dash == std::string::npos ? first : ReadLevelNumber(part.substr(dash + 1), text);
        if (last < first) throw std::invalid_argument("--levels \"" + text + "\": the range " + part + " runs backwards");
        for (int level = first; level <= last; ++level) levels.insert(level);
    }
    if (levels.empty()) throw std::invalid_argument("--levels \"" + text + "\" names no level");
    return {levels.begin(), levels.end()};
}

}  // namespace rb::balance
