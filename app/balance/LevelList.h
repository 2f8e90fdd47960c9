#pragma once
// Which levels the balance report plays: the game's level templates (game_level_N in the content
// folder's templates, in number order), or those a person names on the command line.
#include <filesystem>
#include <string>
#include <vector>

namespace rb::balance {

// The N of every templates/game_level_N.json in `content`, ascending.
std::vector<int> FindLevels(const std::filesystem::path& content);

// "4": levels 1 to 4; "1,3,7-9": those levels (a range with a dash). Throws std::invalid_argument
// naming what it could not read.
std::vector<int> ParseLevels(const std::string& text);

}  // namespace rb::balance
