/*
 * Tests the money counter on screen: how an added amount is split into flying icons, how the shown
 * number follows as they land, and what content the view refuses to load. A view test typically
 * stores a balance, calls MakeView, runs two frames so the counter exists, then adds or spends
 * through ResourceHandler. The real balance changes at once while the display lags behind the
 * icons, so after Settle the two must agree again. The helpers go through the view pointer, so
 * MakeView has to come first.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Helper.h"
#include "game/economy/FlyingIconShares.h"
#include "game/economy/ResourceData.h"
#include "game/economy/ResourceHandler.h"
#include "game/economy/ResourceView.h"
#include "game/economy/ResourceViewElement.h"
#include "tests/game/core/FieldWiring.h"
#include "tests/game/economy/UiFixture.h"

namespace rb {
namespace {

using Type = Enums::ResourceType;
const Vector3 kNoPosition{0.0f};

TEST(FlyingIconShares, AnAmountIsSplitIntoCappedIconsThatCarryItExactly) {
    struct Case {
        int value;
        std::vector<int> icons;
    };
    // 1000 over 15 icons gives 66 each; fourteen of them carry 924, so the last one takes the
    // remaining 76.
    std::vector<int> thousand(15, 66);
    thousand.back() = 76;
    // The count is the value divided by 10, rounded up and capped at 15. For 25 that is 3 icons of
    // 25 / 3 = 8, with the remainder in the last: 8, 8, 9. For 95 it is 10 icons, nine of 9 and
    // one of 14. Zero makes no icons.
    const Case cases[] = {
        {25, {8, 8, 9}}, {1000, thousand}, {5, {5}}, {0, {}}, {95, {9, 9, 9, 9, 9, 9, 9, 9, 9, 14}},
        {10, {10}},      {11, {5, 6}},     {150, std::vector<int>(15, 10)},
    };
    for (const Case& c : cases) {
        const FlyingIconShares s = FlyingIconShares::Split(c.value, 10, 15);
        std::vector<int> icons;
        for (int i = 0; i < s.count; ++i) icons.push_back(s.Of(i));
        EXPECT_EQ(icons, c.icons) << c.value;
    }
    const FlyingIconShares big = FlyingIconShares::Split(2147483647, 10, 15);
    // The sum is done in a wider type so that a wrong split shows up as a different total instead
    // of overflowing int.
    EXPECT_EQ(static_cast<long long>(big.share) * 14 + big.last, 2147483647LL);
}

class ResourceViewTest : public test::EconomyUiTest {
protected:
    ResourceView& MakeView(bool autoHide = false, bool fly = true) {
        ContentErrors errors;
        GameObject* root = library.LoadTemplate("economy_resource_view", errors);
        EXPECT_TRUE(errors.empty()) << errors.ToString();
        // Both fields are set on the template before it is instantiated, so the copy has them from
        // its start. Setting both on each call leaves nothing over from an earlier one.
        test::SetValue(*root->GetComponent<ResourceView>(), "_autoHide", autoHide);
        test::SetValue(*root->GetComponent<ResourceView>(), "_resourceFly", fly);
        view = world.scene.Instantiate(*root, &canvas.transform()).GetComponent<ResourceView>();
        return *view;
    }
    // Looks the counter up afresh each time, because a counter can be destroyed and made again
    // during a test. Throwing ends the test with a clear message where a null pointer would crash
    // it.
    ResourceViewElement& Money() {
        ResourceViewElement* e = view->ElementOf(Type::Money);
        if (!e) throw std::runtime_error("no money counter");
        return *e;
    }
    std::string Label() { return Money().GetComponentInChildren<Text>(true)->text(); }
    // Children that are no longer alive are left out, so a destroyed counter is not counted next
    // to its replacement.
    std::vector<GameObject*> LiveCounters() {
        std::vector<GameObject*> out;
        for (Transform* t : Child(view->gameObject(), "Counters").transform().children())
            if (t->gameObject().IsAlive()) out.push_back(&t->gameObject());
        return out;
    }
    void Add(int value) { ResourceHandler::AddResource(Type::Money, value, true, kNoPosition); }
    // Frames until the display has stopped moving for good (every burst has landed).
    void Settle() { world.RunFor(1.5f); }

    ResourceView* view = nullptr;
};

TEST_F(ResourceViewTest, TheFirstFrameMakesOneCounterPerListedCurrencyShowingTheBalance) {
    store.SetInt("IntDataValue Money", 12345);
    MakeView();
    world.Frame();
    world.Frame();  // the scene's placeholder counter has gone
    const auto counters = LiveCounters();
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(counters[0]->name(), "Money View Element");
    // The counter keeps the exact number; only its label is shortened, to 12K.
    EXPECT_EQ(Money().currentResourceCount(), 12345);
    EXPECT_EQ(Label(), "12K");
    EXPECT_EQ(view->ElementOf(Type::Resource2), nullptr) << "not listed, not shown";
    // An event for a currency the view does not list must not create a counter for it.
    ResourceHandler::AddResource(Type::Resource2, 5, true, kNoPosition);
    Settle();
    EXPECT_EQ(LiveCounters().size(), 1u);
}

TEST_F(ResourceViewTest, AnAdditionFliesItsIconsAndTheDisplayEndsOnTheBalance) {
    struct Case {
        int value;
        int icons;
    };
    for (Case c : {Case{25, 3}, Case{1000, 15}, Case{5, 1}, Case{0, 0}, Case{95, 10}}) {
        // Forgets the balance and subscribers of the previous case, so the 100 stored next is read
        // afresh.
        ResourceHandler::ResetForTests();
        store.SetInt("IntDataValue Money", 100);
        MakeView();
        world.RunFrames(2);
        Add(c.value);
        world.RunFrames(2);
        EXPECT_EQ(view->iconCount(), c.icons) << c.value;
        // The icons already exist, but the display may only move when one of them lands.
        EXPECT_EQ(Money().currentResourceCount(), 100) << c.value << ": nothing has landed yet";
        Settle();
        EXPECT_EQ(Money().currentResourceCount(), 100 + c.value) << c.value;
        EXPECT_EQ(Label(), std::to_string(100 + c.value)) << c.value;
        // Equal counts mean that no icon is lost or still in flight once the burst is over.
        EXPECT_EQ(static_cast<int>(view->idleIconCount()), c.icons) << c.value << ": every icon is back";
        world.scene.DestroyImmediate(view->gameObject());
    }
}

TEST_F(ResourceViewTest, AnAdditionNearTheTopEndsOnTheLargestBalanceInsteadOfWrapping) {
    const int top = std::numeric_limits<int>::max();
    store.SetInt("IntDataValue Money", top - 10);
    MakeView();
    world.RunFrames(2);
    // The balance can rise by only 10, yet 100 was asked for. A display that simply summed the
    // full amount would pass the largest int.
    Add(100);
    Settle();
    EXPECT_EQ(ResourceHandler::GetResourceCount(Type::Money), top);
    EXPECT_EQ(Money().currentResourceCount(), top);
    EXPECT_EQ(Label(), Helper::GetShortMoneyString(top));
}

TEST_F(ResourceViewTest, TheDisplayCountsUpAsIconsLand) {
    // A fixed seed makes any random choices in the flight repeat from run to run.
    Random::Seed(3);
    MakeView();
    world.RunFrames(2);
    Add(25);
    std::vector<int> shown;
    for (int frame = 0; frame < 90; ++frame) {
        world.Frame();
        // A value is noted only when it differs from the last one, so the list holds the steps of
        // the display and not its frames.
        if (shown.empty() || shown.back() != Money().currentResourceCount())
            shown.push_back(Money().currentResourceCount());
    }
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), 25);
    EXPECT_GE(shown.size(), 2u);
    for (size_t i = 1; i < shown.size(); ++i) {
        const int step = shown[i] - shown[i - 1];
        // The icons carry 8, 8 and 9. One landing in a frame gives 8 or 9, two together 16 or 17,
        // and all three 25; any other step means a share was lost or counted twice.
        EXPECT_TRUE(step == 8 || step == 9 || step == 16 || step == 17 || step == 25) << "a step of " << step;
    }
}

TEST_F(ResourceViewTest, OverlappingBurstsAndASpendMidFlightEndOnTheBalanceAndReuseIcons) {
    store.SetInt("IntDataValue Money", 100);
    MakeView();
    world.RunFrames(2);
    Add(25);
    world.RunFor(0.1f);
    Add(1000);
    world.RunFor(0.1f);
    // 3 icons for the 25 plus 15 for the 1000.
    EXPECT_EQ(view->iconCount(), 18) << "the first burst's icons are still in flight";
    const int before = Money().currentResourceCount();
    ASSERT_TRUE(ResourceHandler::TrySubtractResource(Type::Money, 50, true));
    // The spend is taken off whatever is shown now, without waiting for icons in flight. What they
    // still carry is added later, which gives 100 + 25 + 1000 - 50 = 1075.
    EXPECT_EQ(Money().currentResourceCount(), before - 50) << "a spend shows at once";
    Settle();
    EXPECT_EQ(Money().currentResourceCount(), 1075);
    EXPECT_EQ(ResourceHandler::GetResourceCount(Type::Money), 1075);
    EXPECT_EQ(view->idleIconCount(), 18u);

    // These two bursts need 15 and 3 icons, exactly the 18 now idle, so no new ones may be made.
    Add(1000);
    world.RunFor(0.2f);
    Add(25);
    Settle();
    EXPECT_EQ(view->iconCount(), 18) << "no more icons than were ever in flight at once";
    EXPECT_EQ(Money().currentResourceCount(), 2100);
}

TEST_F(ResourceViewTest, IconsGoBackOnlyWhenTheirWholeBurstHasLanded) {
    MakeView();
    world.RunFrames(2);
    Add(25);  // three icons: the first lands after 0.6 s, the others at least 0.1 s later
    // 0.66 s lies between the first landing at 0.6 s and the earliest possible second one at 0.7
    // s.
    world.RunFor(0.66f);
    ASSERT_EQ(Money().currentResourceCount(), 8) << "only the first icon has landed";
    Add(25);
    world.RunFrames(2);
    // The landed icon stays with its burst, so the second add has to make three new ones: 3 + 3 =
    // 6.
    EXPECT_EQ(view->iconCount(), 6) << "a landed icon of a burst still in flight is not reused";
    Settle();
    EXPECT_EQ(Money().currentResourceCount(), 50);
    EXPECT_EQ(view->idleIconCount(), 6u);
}

TEST_F(ResourceViewTest, ACounterMadeByAnAddEventEndsOnTheNewBalance) {
    store.SetInt("IntDataValue Money", 40);
    MakeView();
    Add(25);  // a kill pays before the view's first frame
    Settle();
    ASSERT_EQ(LiveCounters().size(), 1u);
    // The counter made by the event must start from the 40 before the add and let the icons bring
    // 25. Starting from the new balance would count the add twice and end on 90.
    EXPECT_EQ(Money().currentResourceCount(), 65);

    // A counter lost later is made again by the next event, from the balance before it.
    world.scene.DestroyImmediate(Money().gameObject());
    Add(10);
    Settle();
    ASSERT_EQ(LiveCounters().size(), 1u);
    EXPECT_EQ(LiveCounters()[0]->name(), "Money View Element");
    // The new counter starts from 65 and gains 10; starting from 75 would end on 85.
    EXPECT_EQ(Money().currentResourceCount(), 75);
}

TEST_F(ResourceViewTest, AnAutoHiddenCounterShowsOnlyWhileItShowsMoney) {
    MakeView(true);
    world.RunFrames(2);
    EXPECT_FALSE(Money().gameObject().activeSelf());
    Add(25);
    Settle();
    // The counter stays visible after the icons have landed because the balance is not zero;
    // spending it all hides the counter at once.
    EXPECT_TRUE(Money().gameObject().activeSelf());
    ResourceHandler::TrySubtractResource(Type::Money, 25, true);
    EXPECT_FALSE(Money().gameObject().activeSelf());
}

TEST_F(ResourceViewTest, WithoutFlyingIconsAnAdditionShowsAFrameLater) {
    store.SetInt("IntDataValue Money", 7);
    MakeView(false, false);
    world.RunFrames(2);
    Add(30);
    world.Frame();
    world.Frame();
    EXPECT_EQ(Money().currentResourceCount(), 37);
    // With flying turned off the amount goes straight to the counter and no icon is created.
    EXPECT_EQ(view->iconCount(), 0);
}

TEST_F(ResourceViewTest, ContentMustGiveEveryIconAShareAndEveryBurstAnIcon) {
    // A copy of the counter's content with the two divisors broken, in a folder of its own.
    const auto folder = std::filesystem::temp_directory_path() / ("rb_economy_content_" + std::to_string(::getpid()));
    // The process id in the name keeps parallel runs apart; clearing the folder first removes what
    // an aborted run with the same id may have left.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "templates");
    std::filesystem::create_directories(folder / "assets");
    const auto source = std::filesystem::path(RB_SOURCE_DIR) / "content";
    // These are copied unchanged, so the errors checked below come from the two edited fields and
    // not from missing content.
    for (const char* name : {"templates/economy_resource_view_element.json", "templates/economy_flying_icon.json",
                             "assets/economy_money.json"})
        std::filesystem::copy_file(source / name, folder / name);
    std::ifstream in(source / "templates/economy_resource_view.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* field : {"\"_maxSpawnCount\": 15", "\"_minAddedValueAtOneTime\": 10"}) {
        const size_t at = text.find(field);
        // The search relies on the exact text in the content. If a value there is changed, the
        // test stops here instead of loading a file it never broke.
        ASSERT_NE(at, std::string::npos) << field;
        // Keeps the field up to its colon and writes 0 after it, so a count of 15 becomes 0 and
        // the JSON stays valid.
        text.replace(at, std::string(field).size(), std::string(field).substr(0, std::string(field).find(':') + 1) + " 0");
    }
    // The temporary stream closes at the end of the statement, so the whole text is in the file
    // before the library loads it.
    std::ofstream(folder / "templates/economy_resource_view.json") << text;

    library.SetFolder(folder);
    ContentErrors errors;
    library.LoadTemplate("economy_resource_view", errors);
    EXPECT_TRUE(errors.Contains("economy_resource_view")) << errors.ToString();
    // Both fields must be reported from a single load, so checking may not stop at the first bad
    // value.
    EXPECT_TRUE(errors.Contains("_maxSpawnCount")) << errors.ToString();
    EXPECT_TRUE(errors.Contains("_minAddedValueAtOneTime")) << errors.ToString();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace rb
