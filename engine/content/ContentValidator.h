#pragma once
// Checks all content of a folder the way the game would load it: the build list, every settings
// asset, every template and every scene (built, never woken). Every error is collected.
#include <filesystem>
#include <string>

#include "engine/content/ContentErrors.h"

namespace rb {

struct ValidationReport {
    ContentErrors errors;
    int scenes = 0;
    int templates = 0;
    int assets = 0;

    bool ok() const { return errors.empty(); }
    // "content/: 3 scenes, 12 templates, 9 assets: no errors" (or the error count).
    std::string Summary(const std::filesystem::path& folder) const;
};

ValidationReport ValidateContent(const std::filesystem::path& folder);

}  // namespace rb
