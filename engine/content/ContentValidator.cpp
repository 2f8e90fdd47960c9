/*
 * Loads the assets, templates and scenes under a content folder into a private scene and gathers
 * the errors in one report. ValidateContent lists the files of each subfolder, has the content
 * library load them by name, and runs scenes through SceneBuild. A bad file does not end the run,
 * but a missing content folder does. The counts cover files that were tried, whether or not they
 * loaded.
 */
#include "engine/content/ContentValidator.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentNames.h"
#include "engine/content/Json.h"
#include "engine/content/SceneBuild.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Scene.h"

namespace rb {

namespace {

// The names of the .json files under `folder` (relative, '/'-separated, without ".json"), sorted.
std::vector<std::string> JsonNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return names;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // A failed check of one entry skips just that entry: increment() resets ec when it
        // succeeds.
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        std::string name = it->path().lexically_relative(folder).replace_extension().generic_string();
        names.push_back(std::move(name));
    }
    // Directory order is unspecified; sorting keeps the order of reported errors the same between
    // runs.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::string ValidationReport::Summary(const std::filesystem::path& folder) const {
    const std::string counts = fmt::format("{}: {} scene{}, {} template{}, {} asset{}", folder.string(), scenes,
                                           scenes == 1 ? "" : "s", templates, templates == 1 ? "" : "s", assets,
                                           assets == 1 ? "" : "s");
    if (ok()) return counts + ": no errors";
    return fmt::format("{}: {} error{}", counts, errors.count(), errors.count() == 1 ? "" : "s");
}

ValidationReport ValidateContent(const std::filesystem::path& folder) {
    ValidationReport report;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        report.errors.Add(folder.string(), "", "missing content folder");
        return report;
    }
    // A world of its own: validation builds objects but never wakes them.
    Scene scene;
    ContentLibrary& library = scene.System<ContentLibrary>();
    library.SetFolder(folder);
    SceneManager& manager = scene.System<SceneManager>();

    report.errors.Append(manager.buildListErrors());

    for (const std::string& name : JsonNames(folder / "assets")) {
        ++report.assets;
        // Names come from a recursive walk, so assets/ui/menu.json arrives as "ui/menu" and is
        // refused for its '/'. It still counts in the total.
        if (!IsValidAssetName(name)) {
            report.errors.Add(library.FilePath("assets/" + name + ".json"), "",
                              fmt::format("{} is not a usable asset name: letters, digits, '_' and '-' only, no "
                                          "folders (it is part of saved keys)",
                                          content::Quote(name)));
            continue;
        }
        library.LoadAsset(name, report.errors);
    }
    for (const std::string& name : JsonNames(folder / "templates")) {
        ++report.templates;
        library.LoadTemplate(name, report.errors);
    }
    for (const std::string& name : JsonNames(folder / "scenes")) {
        // Skips just the top-level index.json; a nested one arrives as "sub/index" and is built as
        // a scene.
        if (name == "index") continue;
        ++report.scenes;
        SceneBuild build(library, name);
        // The largest int leaves the one BuildSome call effectively without a limit. Finish runs
        // even when Begin fails, and the errors are taken before Discard.
        if (build.Begin()) build.BuildSome(std::numeric_limits<int>::max());
        build.Finish();
        report.errors.Append(build.errors());
        build.Discard();
    }
    return report;
}

}  // namespace rb
