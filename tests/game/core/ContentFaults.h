#pragma once
// The game's content with a few files written into a copy of it, each loaded the way the game (and
// `--validate`) loads it: for tests that a fault in content is reported at load, naming its file and
// JSON path. Only the errors of the written files count, so that the game's own content may change
// without breaking these tests.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentLibrary.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/support/TestWorld.h"

namespace rb::test {

struct WrittenFile {
    std::string relative;  // "templates/gun.json", "assets/slow_Rifle.json"
    std::string json;
};

// What loading the written files reports against them, each error's file given as written.
inline std::vector<ContentError> ErrorsInWrittenFiles(const std::vector<WrittenFile>& files) {
    contenttest::TempContent copy;
    std::filesystem::copy(std::filesystem::path(RB_SOURCE_DIR) / "content", copy.root(),
                          std::filesystem::copy_options::recursive);
    for (const WrittenFile& f : files) copy.Write(f.relative, f.json);
    TestWorld world;
    ContentLibrary& library = world.scene.System<ContentLibrary>();
    library.SetFolder(copy.root());
    ContentErrors found;
    for (const WrittenFile& f : files) {
        const std::filesystem::path relative(f.relative);
        const std::string name = relative.stem().string();
        if (relative.parent_path() == "templates") library.LoadTemplate(name, found);
        else library.LoadAsset(name, found);
    }
    std::vector<ContentError> errors;
    for (const ContentError& e : found.all()) {
        for (const WrittenFile& f : files) {
            if (std::filesystem::path(e.file) != copy.root() / f.relative) continue;
            ContentError mine = e;
            mine.file = f.relative;
            errors.push_back(std::move(mine));
        }
    }
    return errors;
}

}  // namespace rb::test
