#pragma once
// What the level host asks of a store of levels, whichever way they are kept: load the level the
// saved counters name, tell when it is loaded, won or lost, and advance the counters after a win.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "game/core/RandomNoRepeat.h"

namespace rb {

class Level;
class WinLevelRewardCard;

class LevelManagerBase : public Component {
public:
    Event<> OnOpenStartShop;
    Event<> OnCloseStartShop;
    Event<> OnLevelCompleted;
    Event<> OnLevelNotPassed;
    Event<> OnLevelLoaded;

    void Fields(FieldVisitor& v) override;

    // Loads the level named by "CurrentLevelNumber".
    virtual void LoadLevel() = 0;
    // Loads the level at `index` of the list; one outside the list loads the first.
    virtual void LoadLevel(int index) = 0;
    // Removes the level loaded now, if any.
    virtual void UnloadLevel() = 0;
    // After a win: "Level" grows by one and "CurrentLevelNumber" names the level to play next.
    virtual void IncreaseLevelNumber();

    // The card the level fills with the weapon card won at its end.
    void SetWinLevelRewardCard(WinLevelRewardCard* card);
    // How many levels the list holds.
    virtual int LevelsCount() const = 0;
    // The index of the level loaded now (the one being played).
    int CurrentLevelIndex() const { return _currentLevelIndex; }

    // The level loaded now; null while none is.
    Ref<Level> CurrentLevel;
    // Draws the levels after the whole list has been won, when the randomizer is on.
    RandomNoRepeat RandomLevelNumber;

protected:
    void Awake() override;

    // The level index for "CurrentLevelNumber" = `stored`: the first level when it names none.
    int IndexInList(int stored) const;
    // Hears the new level's "loaded"; the endings and the shop are listened to from then on.
    void WaitForLoaded(Level& level);
    // Hears the level's two endings.
    void ListenToEndings(Level& level);
    // Stops hearing anything of the current level.
    void StopListening();

    Ref<WinLevelRewardCard> _winLevelRewardCard;
    bool _levelRandomizerAfterAllLevelsCompleted = false;
    int _currentLevelIndex = 0;

private:
    void HandleLevelLoaded();
    void HandleLevelCompleted();
    void HandleLevelLosing();
    void RelayOpenStartShop();
    void RelayCloseStartShop();
};

}  // namespace rb
