/*
 * Keeps the level counters as integers in SavedStore, reading them afresh on every call and
 * sending every write through StoreAndFlush.
 */
#include "game/economy/Statistics.h"

#include "engine/store/SavedStore.h"

namespace rb {

namespace {
constexpr const char* kLevel = "Level";
constexpr const char* kCurrentLevelNumber = "CurrentLevelNumber";
constexpr const char* kAllLevelsCompleted = "AllLevelsCompleted";

// The value is set before the flush; the other way round, it would still be waiting for a later
// save.
void StoreAndFlush(const char* key, int value) {
    SavedStore::SetInt(key, value);
    SavedStore::Save();
}
}  // namespace

int Statistics::PlayerLevel() { return SavedStore::GetInt(kLevel, 1); }
void Statistics::SetPlayerLevel(int value) { StoreAndFlush(kLevel, value); }

int Statistics::CurrentLevelIndex() { return SavedStore::GetInt(kCurrentLevelNumber, 0); }
void Statistics::SetCurrentLevelIndex(int value) { StoreAndFlush(kCurrentLevelNumber, value); }

// A missing key or a stored number other than 1 reads as false.
bool Statistics::AllLevelsCompleted() { return SavedStore::GetInt(kAllLevelsCompleted, 0) == 1; }
void Statistics::SetAllLevelsCompleted(bool value) { StoreAndFlush(kAllLevelsCompleted, value ? 1 : 0); }

}  // namespace rb
