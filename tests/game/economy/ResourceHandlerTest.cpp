/*
 * Pins down what adding, spending, loading, saving and resetting a currency do to the balance, the
 * saved key and the events. Tests write a starting balance straight into the in-memory store, call
 * the static ResourceHandler, and compare balance, key and recorded event lines. Balances and
 * subscribers are static state, so the starting value is written before the handler is first used,
 * and the spending test resets the handler for each of its cases.
 */
#include "game/economy/ResourceHandler.h"

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/economy/EconomyFixture.h"

namespace rb {
namespace {

using Type = Enums::ResourceType;

class ResourceHandlerTest : public test::EconomyTest {
protected:
    // Every event as one line, with the balance the handler saw.
    void Record() {
        ResourceHandler::OnValueSet.Add(this, [this](Type t, int v) { Log("set", t, v); });
        ResourceHandler::OnValueAdded.Add(this, [this](Type t, int v, Vector3) { Log("added", t, v); });
        ResourceHandler::OnValueSubtracted.Add(this, [this](Type t, int v) { Log("subtracted", t, v); });
        ResourceHandler::OnValueChanged.Add(this, [this](Type t, int v) { Log("changed", t, v); });
    }
    // The balance is asked for while the event is being raised, so a line also shows whether the
    // event came before or after the change: "added Money 12 (balance 30)" was raised before the
    // 12 was counted.
    void Log(const char* what, Type t, int v) {
        events.push_back(std::string(what) + " " + std::string(NameOf(t)) + " " + std::to_string(v) + " (balance " +
                         std::to_string(ResourceHandler::GetResourceCount(t)) + ")");
    }
    // Kept in the order raised and compared as a whole, so an extra, missing or misplaced event
    // fails the test.
    std::vector<std::string> events;
};

TEST_F(ResourceHandlerTest, SpendingTheWholeBalanceIsAllowedAndAShortOneChangesNothing) {
    struct Case {
        int balance;
        bool spent;
        int after;
        std::vector<std::string> events;
    };
    // The two cases sit on either side of the limit when spending 100: a balance of 100 is spent
    // down to 0, while 99 is refused without any event.
    for (const Case& c : {Case{100, true, 0, {"subtracted Money 100 (balance 100)", "changed Money 0 (balance 0)"}},
                          Case{99, false, 99, {}}}) {
        ResourceHandler::ResetForTests();
        store.SetInt("IntDataValue Money", c.balance);
        events.clear();
        // The reset above drops the subscribers along with the balances, so they have to be added
        // again for each case.
        Record();
        EXPECT_EQ(ResourceHandler::TrySubtractResource(Type::Money, 100, true), c.spent) << c.balance;
        EXPECT_EQ(ResourceHandler::GetResourceCount(Type::Money), c.after) << c.balance;
        // The last argument of the spend asks for a save at once, so the key is already up to date
        // without a call to SaveData.
        EXPECT_EQ(store.GetInt("IntDataValue Money"), c.after) << c.balance;
        EXPECT_EQ(events, c.events) << c.balance;
    }
}

TEST_F(ResourceHandlerTest, AnAddAnnouncesItselfBeforeTheChangeAndTheTotalAfter) {
    store.SetInt("IntDataValue Money", 30);
    Record();
    ResourceHandler::AddResource(Type::Money, 12, true, Vector3{0.0f});
    // Adding nothing is not skipped: it raises both events and leaves the balance at 42.
    ResourceHandler::AddResource(Type::Money, 0, true, Vector3{0.0f});
    EXPECT_EQ(events, (std::vector<std::string>{"added Money 12 (balance 30)", "changed Money 42 (balance 42)",
                                                "added Money 0 (balance 42)", "changed Money 42 (balance 42)"}));
    EXPECT_EQ(store.GetInt("IntDataValue Money"), 42);
}

TEST_F(ResourceHandlerTest, NegativeAmountsAreArgumentErrorsThatChangeNothing) {
    store.SetInt("IntDataValue Money", 10);
    Record();
    struct Case {
        const char* what;
        void (*call)();
        const char* message;
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointer in Case.
    for (Case c : {Case{"add", [] { ResourceHandler::AddResource(Type::Money, -1, true, Vector3{0.0f}); },
                        "ArgumentOutOfRange_BadAddedValue"},
                   Case{"spend", [] { ResourceHandler::TrySubtractResource(Type::Money, -1, true); },
                        "ArgumentOutOfRange_BadSubtractedValue"}}) {
        try {
            c.call();
            ADD_FAILURE() << c.what << " of -1 did not throw";
        } catch (const std::out_of_range& e) {
            // Another exception type would not be caught here and would fail the test, so both the
            // type and the exact message are fixed.
            EXPECT_STREQ(e.what(), c.message) << c.what;
        }
    }
    // The amount has to be checked before anything is announced or changed: no event was recorded
    // and the balance is still 10.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(ResourceHandler::GetResourceCount(Type::Money), 10);
}

TEST_F(ResourceHandlerTest, AnAddInsideAnAddHandlerIsCountedToo) {
    store.SetInt("IntDataValue Money", 100);
    bool bonusPaid = false;
    // The flag is set before the nested add, because that add raises this same event and would
    // otherwise recurse without end.
    ResourceHandler::OnValueAdded.Add(&bonusPaid, [&](Type t, int, Vector3) {
        if (bonusPaid) return;
        bonusPaid = true;
        ResourceHandler::AddResource(t, 5, true, Vector3{0.0f});
    });
    std::vector<int> totals;
    ResourceHandler::OnValueChanged.Add(&totals, [&](Type, int v) { totals.push_back(v); });
    // The outer add announces 20 at a balance of 100, the handler adds 5 and reports 105, then the
    // outer add goes on to 125. Had it remembered 100 from before the event, it would end on 120
    // and lose the bonus.
    ResourceHandler::AddResource(Type::Money, 20, true, Vector3{0.0f});
    EXPECT_EQ(ResourceHandler::GetResourceCount(Type::Money), 125);
    EXPECT_EQ(totals, (std::vector<int>{105, 125}));
    EXPECT_EQ(store.GetInt("IntDataValue Money"), 125);
}

TEST_F(ResourceHandlerTest, TheBalanceStopsAtTheLargestIntInsteadOfWrapping) {
    store.SetInt("IntDataValue Money", INT_MAX - 10);
    ResourceHandler::AddResource(Type::Money, 100, true, Vector3{0.0f});
    EXPECT_EQ(ResourceHandler::GetResourceCount(Type::Money), INT_MAX);
    // This starts from a balance already at the limit, where a plain int addition would overflow.
    ResourceHandler::AddResource(Type::Money, INT_MAX, true, Vector3{0.0f});
    EXPECT_EQ(store.GetInt("IntDataValue Money"), INT_MAX);
}

TEST_F(ResourceHandlerTest, MoneyEarnedBeforeTheBalanceWasEverReadKeepsTheStoredBalance) {
    // A kill pays before any screen has read the balance: the stored money must be added to.
    store.SetInt("IntDataValue Money", 500);
    // Starting from 0 instead of the stored 500 would save 15 and wipe out the player's money.
    ResourceHandler::AddResource(Type::Money, 15, true, Vector3{0.0f});
    EXPECT_EQ(store.GetInt("IntDataValue Money"), 515);
}

TEST_F(ResourceHandlerTest, LoadAllDataAnnouncesEveryCurrencyInOrderAndSavesWriteThemAll) {
    store.SetInt("IntDataValue Money", 70);
    ResourceHandler::LoadAllData();  // nobody listens: nothing is raised, entries still exist
    Record();
    ResourceHandler::LoadAllData();
    EXPECT_EQ(events, (std::vector<std::string>{"set Money 70 (balance 70)", "set Resource2 0 (balance 0)",
                                                "set Resource3 0 (balance 0)"}));
    // Loading makes entries in memory only; the two zero balances get their keys once SaveData
    // runs.
    EXPECT_FALSE(store.HasKey("IntDataValue Resource2"));
    ResourceHandler::SaveData();
    EXPECT_EQ(store.GetInt("IntDataValue Money"), 70);
    EXPECT_TRUE(store.HasKey("IntDataValue Resource2"));
    EXPECT_TRUE(store.HasKey("IntDataValue Resource3"));
}

TEST_F(ResourceHandlerTest, SavingACurrencyNeverUsedWritesNothing) {
    // No currency has an entry yet, so neither form of SaveData has anything to write and the
    // store stays empty.
    ResourceHandler::SaveData(Type::Resource2);
    ResourceHandler::SaveData();
    EXPECT_EQ(store.size(), 0u);
    // Passing false keeps the new balance in memory until SaveData is called for that currency.
    ResourceHandler::AddResource(Type::Money, 3, false, Vector3{0.0f});
    EXPECT_FALSE(store.HasKey("IntDataValue Money")) << "no auto-save asked for";
    ResourceHandler::SaveData(Type::Money);
    EXPECT_EQ(store.GetInt("IntDataValue Money"), 3);
}

TEST_F(ResourceHandlerTest, ResetAllDataSpendsEveryBalanceThroughTheEvents) {
    store.SetInt("IntDataValue Money", 8);
    Record();
    // The reset takes the normal spending path, so listeners see the whole balance subtracted and
    // then a change to 0. Currencies already at 0 go through it too, and Money is loaded first
    // although nothing has read it yet.
    ResourceHandler::ResetAllData();
    EXPECT_EQ(events, (std::vector<std::string>{"subtracted Money 8 (balance 8)", "changed Money 0 (balance 0)",
                                                "subtracted Resource2 0 (balance 0)", "changed Resource2 0 (balance 0)",
                                                "subtracted Resource3 0 (balance 0)",
                                                "changed Resource3 0 (balance 0)"}));
    EXPECT_EQ(store.GetInt("IntDataValue Money"), 0);
}

}  // namespace
}  // namespace rb
