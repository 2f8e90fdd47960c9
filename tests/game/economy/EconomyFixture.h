#pragma once
// Every economy test starts from its own empty store in memory and a currency store that has
// forgotten earlier balances and subscribers.
#include <gtest/gtest.h>

#include "engine/store/KeyValueStore.h"
#include "engine/store/SavedStore.h"
#include "game/economy/ResourceHandler.h"

namespace rb::test {

class EconomyTest : public ::testing::Test {
protected:
    EconomyTest() { ResourceHandler::ResetForTests(); }
    ~EconomyTest() override { ResourceHandler::ResetForTests(); }

    KeyValueStore store;
    SavedStore::Scope useStore{store};
};

}  // namespace rb::test
