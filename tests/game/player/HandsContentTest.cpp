/*
 * Checks that badly wired hands content is reported as errors against the right field, at two
 * levels. The first fixture builds the hands rig in memory, overwrites single fields and runs a
 * component's own content check into a recorder. The second edits a private copy of the content
 * files and loads the rig template from it, so the same faults have to come out of a real load. A
 * check on the unchanged rig comes first and expects no errors at all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/render/AnimatorController.h"
#include "tests/game/core/FieldWiring.h"
#include "tests/support/HandsRig.h"

namespace rb {
namespace {

// What a component's own content check reported, as "field: message".
struct RecordedCheck final : ContentCheck {
    std::vector<std::string> errors;
    void Error(std::string_view field, std::string message) override {
        errors.push_back(std::string(field) + ": " + message);
    }
};

template <class C>
std::vector<std::string> Check(const C& component) {
    RecordedCheck check;
    component.CheckContent(check);
    return check.errors;
}

// Looks for a part of a line, so a test can accept other errors beside the one it wants and need
// not repeat a whole message.
bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

class HandsContentTest : public test::HandsTest {};

TEST_F(HandsContentTest, TheRunsRigHasTheShapeTheHandsNeed) {
    Build();
    // An unchanged rig gives empty lists, so errors in the later tests come from what those tests
    // change.
    EXPECT_EQ(Check(*rig.manager), std::vector<std::string>{});
    for (PlayerHands* hands : rig.hands)
        EXPECT_EQ(Check(*hands), std::vector<std::string>{}) << hands->gameObject().name();
}

// Button i and row i show hands i: fewer of either than hands is the manager's content error.
TEST_F(HandsContentTest, ABarOrShopShortOfTheHandsIsAnError) {
    Build();
    std::vector<Ref<PlayerHandsUIElement>> twoButtons{&rig.button(0), &rig.button(1)};
    test::SetValue(*rig.bar, "_viewElements", twoButtons);
    std::vector<std::string> errors = Check(*rig.manager);
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the error is filed under that field.
    EXPECT_EQ(errors[0].rfind("_playerHandsUI: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("2 buttons"), std::string::npos) << errors[0];

    std::vector<Ref<WeaponShopUIElement>> twoRows{&rig.row(0), &rig.row(1)};
    test::SetValue(*rig.shop, "_viewElements", twoRows);
    // The bar is still short from the step above, so the shop's error is looked for among the
    // others instead of being counted.
    errors = Check(*rig.manager);
    EXPECT_TRUE(AnyContains(errors, "_weaponCardsShop: the weapon shop has 2 rows")) << testing::PrintToString(errors);

    test::SetValue(*rig.manager, "_playerHandsList", std::vector<Ref<PlayerHands>>{});
    EXPECT_TRUE(AnyContains(Check(*rig.manager), "_playerHandsList: "));
}

// Every reload must end by setting the speed back: hands need an Animator with a "Recharge" clip.
TEST_F(HandsContentTest, HandsWithoutARechargeClipAreAnError) {
    GameObject& bare = run.world.Create("BareHands");
    EXPECT_TRUE(AnyContains(Check(bare.AddComponent<PlayerHands>()), "_animator: the hands need an Animator"));

    GameObject& arms = run.Place("run_arms");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddLayer();
    controller->AddState(0, "Idle", AnimationClip{});
    // These arms bring an Animator of their own. Giving it a controller with nothing but an Idle
    // state leaves the missing clip as the one error.
    arms.GetComponent<Animator>()->SetController(controller);
    const std::vector<std::string> errors = Check(arms.AddComponent<PlayerHands>());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "_animator: the hands' Animator has no clip named \"Recharge\"");
}

// The same errors reach a content load, naming the file and the field.
class HandsContentLoadTest : public ::testing::Test {
protected:
    // Each test edits its own copy of the content, named by process id and test name so that
    // parallel runs do not share files. A leftover folder is removed first, because copy without
    // an overwrite option fails on files that already exist.
    HandsContentLoadTest() {
        folder =
            std::filesystem::temp_directory_path() / ("roadblaze-hands-content-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::copy(test::RunContentFolder(), folder, std::filesystem::copy_options::recursive);
    }
    ~HandsContentLoadTest() override { std::filesystem::remove_all(folder); }

    // Swaps the first match only. If the text is not found the test fails and the file stays as it
    // was, so a change in the content's wording shows up here.
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        const std::filesystem::path path = folder / file;
        std::stringstream text;
        // The temporary input stream is closed at the end of this statement, before the file is
        // opened again for writing and emptied.
        text << std::ifstream(path).rdbuf();
        std::string s = text.str();
        const size_t at = s.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << file;
        s.replace(at, from.size(), to);
        std::ofstream(path) << s;
    }
    std::string LoadErrors() {
        test::RunWorld run;
        // The folder has to be set before the load, or the edited copy would not be the one read.
        run.library.SetFolder(folder);
        ContentErrors errors;
        run.library.LoadTemplate("run_hands_rig", errors);
        return errors.ToString();
    }

    std::filesystem::path folder;
};

TEST_F(HandsContentLoadTest, AShortBarIsALoadErrorAtTheManagersField) {
    // The comma before the entry goes with it, which keeps the list valid JSON. The line break and
    // indentation must match the file exactly.
    Replace("templates/run_hands_rig.json",
            R"(,
                    {"path": "Run/Canvas/WeaponBar/LauncherButton", "type": "PlayerHandsUIElement"})",
            "");
    const std::string errors = LoadErrors();
    EXPECT_NE(errors.find("run_hands_rig.json"), std::string::npos) << errors;
    EXPECT_NE(errors.find("_playerHandsUI"), std::string::npos) << errors;
}

TEST_F(HandsContentLoadTest, AMissingRechargeClipIsALoadErrorAtTheHands) {
    Replace("assets/run_HandsAnimations.json", R"("_name": "Recharge")", R"("_name": "Reload")");
    const std::string errors = LoadErrors();
    // The edit is in the animation file, but the error names the rig template, where the hands
    // that need the clip are.
    EXPECT_NE(errors.find("run_hands_rig.json"), std::string::npos) << errors;
    EXPECT_NE(errors.find("_animator"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Recharge"), std::string::npos) << errors;
}

}  // namespace
}  // namespace rb
