#include "game/economy/Statistics.h"

#include "engine/store/PlayerPrefs.h"

namespace rb {

namespace {
constexpr const char* kLevel = "Level";
constexpr const char* kCurrentLevelNumber = "CurrentLevelNumber";
constexpr const char* kAllLevelsCompleted = "AllLevelsCompleted";

void StoreAndFlush(const char* key, int value) {
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}
}  // namespace

int Statistics::PlayerLevel() { return PlayerPrefs::GetInt(kLevel, 1); }
void Statistics::SetPlayerLevel(int value) { StoreAndFlush(kLevel, value); }

int Statistics::CurrentLevelIndex() { return PlayerPrefs::GetInt(kCurrentLevelNumber, 0); }
void Statistics::SetCurrentLevelIndex(int value) { StoreAndFlush(kCurrentLevelNumber, value); }

bool Statistics::AllLevelsCompleted() { return PlayerPrefs::GetInt(kAllLevelsCompleted, 0) == 1; }
void Statistics::SetAllLevelsCompleted(bool value) { StoreAndFlush(kAllLevelsCompleted, value ? 1 : 0); }

}  // namespace rb
