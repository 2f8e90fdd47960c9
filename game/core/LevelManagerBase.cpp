#include "game/core/LevelManagerBase.h"

#include "game/core/Level.h"
#include "game/economy/Statistics.h"
#include "game/economy/WinLevelRewardCard.h"

namespace rb {

void LevelManagerBase::Fields(FieldVisitor& v) {
    v("_levelRandomizerAfterAllLevelsCompleted", _levelRandomizerAfterAllLevelsCompleted);
}

// The bag lives as long as the host: a fresh start of the game shuffles anew.
void LevelManagerBase::Awake() { RandomLevelNumber = RandomNoRepeat(LevelsCount()); }

void LevelManagerBase::SetWinLevelRewardCard(WinLevelRewardCard* card) { _winLevelRewardCard = card; }

// A stored index that names no level (levels were removed, or the store was edited, which is how a
// negative one comes about) starts the list again from the first.
int LevelManagerBase::IndexInList(int stored) const { return stored >= 0 && stored < LevelsCount() ? stored : 0; }

void LevelManagerBase::IncreaseLevelNumber() {
    Statistics::SetPlayerLevel(Statistics::PlayerLevel() + 1);
    int next = 0;
    if (Statistics::AllLevelsCompleted() && _levelRandomizerAfterAllLevelsCompleted) {
        next = RandomLevelNumber.GetAvailable(_currentLevelIndex);
    } else {
        next = _currentLevelIndex + 1;
        if (next >= LevelsCount()) {
            Statistics::SetAllLevelsCompleted(true);
            next = _levelRandomizerAfterAllLevelsCompleted ? RandomLevelNumber.GetAvailable(_currentLevelIndex) : 0;
        }
    }
    Statistics::SetCurrentLevelIndex(next);
}

void LevelManagerBase::WaitForLoaded(Level& level) {
    CurrentLevel = level;
    level.OnLevelLoaded.Add(this, &LevelManagerBase::HandleLevelLoaded);
}

void LevelManagerBase::ListenToEndings(Level& level) {
    CurrentLevel = level;
    level.OnLevelCompleted.Add(this, &LevelManagerBase::HandleLevelCompleted);
    level.OnLevelLosing.Add(this, &LevelManagerBase::HandleLevelLosing);
}

void LevelManagerBase::StopListening() {
    Level* level = CurrentLevel.Get();
    if (!level) return;
    level->OnLevelLoaded.Remove(this, &LevelManagerBase::HandleLevelLoaded);
    level->OnLevelCompleted.Remove(this, &LevelManagerBase::HandleLevelCompleted);
    level->OnLevelLosing.Remove(this, &LevelManagerBase::HandleLevelLosing);
    level->OnOpenStartShop.Remove(this, &LevelManagerBase::RelayOpenStartShop);
    level->OnCloseStartShop.Remove(this, &LevelManagerBase::RelayCloseStartShop);
}

void LevelManagerBase::HandleLevelLoaded() {
    Level* level = CurrentLevel.Get();
    if (!level) return;
    level->OnLevelLoaded.Remove(this, &LevelManagerBase::HandleLevelLoaded);
    // A scene level is already heard for its endings; hearing them twice would count a win twice.
    level->OnLevelCompleted.Remove(this, &LevelManagerBase::HandleLevelCompleted);
    level->OnLevelLosing.Remove(this, &LevelManagerBase::HandleLevelLosing);
    ListenToEndings(*level);
    level->OnOpenStartShop.Add(this, &LevelManagerBase::RelayOpenStartShop);
    level->OnCloseStartShop.Add(this, &LevelManagerBase::RelayCloseStartShop);
    if (WinLevelRewardCard* card = _winLevelRewardCard.Get()) level->SetEndLevelRewardCard(*card);
    OnLevelLoaded.Raise();
}

void LevelManagerBase::HandleLevelCompleted() {
    StopListening();
    IncreaseLevelNumber();
    OnLevelCompleted.Raise();
}

void LevelManagerBase::HandleLevelLosing() {
    StopListening();
    OnLevelNotPassed.Raise();
}

void LevelManagerBase::RelayOpenStartShop() { OnOpenStartShop.Raise(); }
void LevelManagerBase::RelayCloseStartShop() { OnCloseStartShop.Raise(); }

}  // namespace rb
