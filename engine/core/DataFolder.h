#pragma once
// Where the game keeps what it saves (store, analytics, log): --data DIR, else
// $XDG_DATA_HOME/roadblaze, else ~/.local/share/roadblaze.
#include <filesystem>
#include <optional>
#include <string>

namespace rb {

std::filesystem::path DefaultDataFolder();
// Creates the folder if needed; returns an error text when it cannot be created or written.
std::optional<std::string> PrepareDataFolder(const std::filesystem::path& folder);

}  // namespace rb
