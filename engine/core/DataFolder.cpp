/*
 * Picks the folder for saved data from the environment and proves that it can be written by
 * creating a file in it.
 */
#include "engine/core/DataFolder.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace rb {

std::filesystem::path DefaultDataFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "roadblaze";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "roadblaze";
    return std::filesystem::current_path() / "roadblaze-data";
}

std::optional<std::string> PrepareDataFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // An existing folder is no error, so the code is tested, not the return value.
    if (ec) return "cannot create the data folder " + folder.string() + ": " + ec.message();
    const auto probe = folder / ".write-test";
    {
        std::ofstream out(probe);
        if (!out) return "the data folder " + folder.string() + " cannot be written";
    }
    std::filesystem::remove(probe, ec);
    return std::nullopt;
}

}  // namespace rb
