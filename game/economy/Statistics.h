#pragma once
// The level counters in the store. Every write flushes: a level won must survive the game being
// killed on the victory screen.
namespace rb {

class Statistics final {
public:
    Statistics() = delete;

    // The level number the player sees ("Level"), 1 on a fresh install.
    static int PlayerLevel();
    static void SetPlayerLevel(int value);
    // Index of the level content to load next ("CurrentLevelNumber"), 0 on a fresh install.
    static int CurrentLevelIndex();
    static void SetCurrentLevelIndex(int value);
    // Set once the last level content has been played ("AllLevelsCompleted").
    static bool AllLevelsCompleted();
    static void SetAllLevelsCompleted(bool value);
};

}  // namespace rb
