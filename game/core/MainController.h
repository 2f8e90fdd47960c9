#pragma once
// The level host in the game scene: it starts the game's own logic once the scene is loaded, loads
// the level the saved counters name, wires the screens to the level's life, and after continue or
// restart (and an interstitial) loads the next or the same level.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rb {

class LevelManagerController;
class ParticleSystem;
class SceneUI;

class MainController final : public Component {
public:
    static constexpr int kTargetFrameRate = 60;
    static constexpr const char* kNextLevelPlacement = "Next Level";
    static constexpr const char* kRestartPlacement = "Restart";

    void Fields(FieldVisitor& v) override;

    void LoadLevel();
    // Continue on the victory window.
    void NextLevel();
    // Restart from the in-game window (`inGame`) or from the losing window: the same level again.
    void RestartGame(bool inGame);
    void RestartGameFailedScreen() { RestartGame(false); }
    void RestartGameInGame() { RestartGame(true); }
    // The tap to play: the level's run begins.
    void StartLevel();

    // Levels won since the game started, for the rate-us prompt (not saved).
    int RateUsPlays() const { return _rateUsPlays; }
    // An interstitial is open and the next load waits for it.
    bool IsWaitingForInterstitial() const { return _waitingForInterstitial; }

protected:
    void Awake() override;
    void Start() override;

private:
    void LevelLoaded();
    void LevelCompleted();
    void LevelNotPassed();
    // The interstitial at `placement`, then the level the counters name.
    void LoadAfterInterstitial(const char* placement);
    int PlayedLevelIndex() const;

    Ref<SceneUI> _sceneUI;
    Ref<LevelManagerController> _levelManagerController;
    Ref<ParticleSystem> _fireworksEffect;
    int _rateUsPlays = 0;
    bool _waitingForInterstitial = false;
};

}  // namespace rb
