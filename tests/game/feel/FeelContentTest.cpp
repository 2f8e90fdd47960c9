// Sounds are content: which moment plays which sound, and the sounds themselves, are checked the
// way `roadblaze --validate` checks everything, each fault named by file and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content/ContentNames.h"
#include "engine/content/ContentValidator.h"
#include "tests/engine/store/StoreFixtures.h"

namespace rb {
namespace {

// A file that cannot be opened reads as an empty string, which Edit then reports as text not
// found.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces `from` (which must be there) in a file of the copied content.
void Edit(const std::filesystem::path& file, const std::string& from, const std::string& to) {
    std::string text = Read(file);
    // Only the first occurrence is replaced, so `from` has to be specific enough to hit the
    // intended field.
    const size_t at = text.find(from);
    // A fatal assertion leaves only this function: the calling test is marked failed but runs on
    // with the file unedited.
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    // The temporary stream is closed at the end of the statement, so the full text is on disk
    // before the next read.
    std::ofstream(file) << text;
}

bool IsFeelFile(const std::string& file) {
    const std::string name = std::filesystem::path(file).filename().string();
    // rfind with position 0 matches only at the start of the name: "feel_Cues.json" passes, a name
    // with "feel_" further in does not.
    return name.rfind("feel_", 0) == 0 || name.rfind("sound_", 0) == 0;
}

TEST(FeelContent, TheGamesSoundsAndCuesHaveNoFaults) {
    const ValidationReport report = ValidateContent(DefaultContentFolder());
    // The whole content folder is validated, but faults in files of other kinds do not fail this
    // test.
    for (const ContentError& e : report.errors.all()) EXPECT_FALSE(IsFeelFile(e.file)) << e.ToString();
}

TEST(FeelContent, FaultsInSoundsAndCuesAreNamedByFileAndField) {
    test::TempFolder folder;
    const std::filesystem::path content = folder / "content";
    // The faults go into a copy, because the edits below would otherwise damage the game's own
    // content.
    std::filesystem::copy(DefaultContentFolder(), content, std::filesystem::copy_options::recursive);
    const std::filesystem::path assets = content / "assets";
    Edit(assets / "sound_Music.json", "\"Pattern\": \"x x x x\"", "\"Pattern\": \"x H9 x x\"");
    Edit(assets / "sound_CarEngine.json", "\"Loop\": true", "\"Loop\": false");
    Edit(assets / "sound_Coin.json", "\"Decay\": 0.35", "\"Decay\": 99");
    // The entry for Lose now claims Win as well, so it clashes with the entry before it: Cues/15
    // against Cues/14.
    Edit(assets / "feel_Cues.json", "\"Event\": \"Lose\"", "\"Event\": \"Win\"");
    Edit(assets / "feel_Cues.json", "\"Event\": \"Rotor\"", "\"Event\": \"Rotors\"");

    // All five faults are present in a single validation, so one fault must not keep the others
    // from being reported.
    const ValidationReport report = ValidateContent(content);
    const std::string all = report.errors.ToString();
    struct Case {
        const char* fault;
        const char* fragment;
    };
    // The first fragment follows the references from the layer's template through feel_Cues and
    // sound_Music to the track's pattern. The Decay and Event faults are instead named at the
    // field in their own asset file.
    for (const Case& c : {
             Case{"a note that is no note", "feel_layer.json: /components/2/_cues: feel_Cues: Cues/16/Sound (sound_Music): Tracks/5/Pattern: 'H9' is not a note"},
             Case{"an engine that does not loop", "Cues/10/Sound (sound_CarEngine): CarEngine plays on and on"},
             Case{"a value out of range", "sound_Coin.json: /Layers/1/Decay: 99 is above the maximum 30"},
             Case{"a moment with two sounds", "Cues/15: Win already has its sound at Cues/14"},
             Case{"a moment the game does not know", "feel_Cues.json: /Cues/11/Event: unknown value \"Rotors\""},
         })
        EXPECT_NE(all.find(c.fragment), std::string::npos) << c.fault << "\n" << all;
    EXPECT_FALSE(report.ok());
}

}  // namespace
}  // namespace rb
