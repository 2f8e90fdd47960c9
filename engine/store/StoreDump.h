#pragma once
// The saved store as players and tests read it: one JSON object per key, sorted by key, e.g.
// {"key": "Level", "type": "int", "value": 3}
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/store/StoreValue.h"

namespace rb {

std::string StoreEntryJson(const StoreEntry& entry);

// Prints every entry of the store file. A missing file prints nothing; a file that cannot be read
// gives the reason. The file is never changed (no move aside, no creation).
std::optional<std::string> DumpStore(const std::filesystem::path& file, std::ostream& out);

}  // namespace rb
