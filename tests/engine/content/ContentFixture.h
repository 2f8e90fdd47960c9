#pragma once
// A content folder of its own for a test: files written to a fresh temporary folder (removed
// afterwards), and a headless world whose content library reads from it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneManager.h"
#include "tests/support/TestWorld.h"

namespace rb::contenttest {

class TempContent {
public:
    TempContent() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rb-content-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) _root = made;
        else ADD_FAILURE() << "cannot make a temporary folder";
    }
    ~TempContent() {
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    const std::filesystem::path& root() const { return _root; }
    // `relative` like "scenes/level.json"; folders are made as needed.
    void Write(const std::string& relative, const std::string& text) const {
        const auto path = _root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void Remove(const std::string& relative) const { std::filesystem::remove(_root / relative); }
    // The name messages give a file of this folder.
    std::string File(const std::string& relative) const { return (_root / relative).string(); }

private:
    std::filesystem::path _root;
};

// A world reading its content from a temporary folder.
class ContentTest : public ::testing::Test {
protected:
    ContentTest() { library.SetFolder(files.root()); }

    TempContent files;
    test::TestWorld world;
    ContentLibrary& library = world.scene.System<ContentLibrary>();
    SceneManager& manager = world.scene.System<SceneManager>();
};

}  // namespace rb::contenttest
