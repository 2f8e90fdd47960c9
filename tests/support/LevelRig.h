#pragma once
// A whole small level placed in a RunWorld (templates/run_level.json): the level with its run and
// shop controls, the hands rig, the player with its aim, body zones and targets, the camera, and
// two waves of two cars (run_level_no_waves has none). The test acts as the level host: it hands
// the level the reward card, listens to the level's events and taps to play by StartGameProcess.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/combat/Weapon.h"
#include "game/core/Level.h"
#include "game/core/VibrationHandler.h"
#include "game/economy/WinLevelRewardCard.h"
#include "game/player/DragInput.h"
#include "game/player/Player.h"
#include "game/player/PlayerAim.h"
#include "game/player/PlayerHands.h"
#include "game/player/PlayerHandsManager.h"
#include "game/road/EnemyWavesList.h"
#include "tests/support/RunWorld.h"

namespace rb::test {

// What the host hears from the level, with the time of each ending.
struct LevelEvents {
    int loaded = 0;
    int completed = 0;
    int losing = 0;
    int openShop = 0;
    int closeShop = 0;
    int playerWins = 0;
    int playerDeaths = 0;
    BulletType deathKind = BulletType::Rifle;
    double completedAt = -1.0;
    double losingAt = -1.0;
    // What the reward card said when the level reported completion.
    std::string cardNameAtCompletion;
};

// Open to the tables of cases, which drive it from outside.
class LevelTest : public ::testing::Test {
public:
    RunWorld run;
    GameObject* root = nullptr;
    Level* level = nullptr;
    Player* player = nullptr;
    PlayerHandsManager* hands = nullptr;
    PlayerAim* aim = nullptr;
    EnemyWavesList* waves = nullptr;
    DragInput* drag = nullptr;
    WinLevelRewardCard* card = nullptr;
    CanvasGroup* playerUI = nullptr;
    CanvasGroup* shopUI = nullptr;
    LevelEvents events;

    void SetPlayerLevel(int value) { run.store.SetInt("Level", value); }

    // Places the level and runs its first two frames: the start sequence has said it is loaded, the
    // waves have their player and the drag input is on.
    void Build(const char* name = "run_level") {
        // The haptics handler lives for the whole game, from before any level.
        VibrationHandler::Instance();
        root = &run.Place(name);
        level = root->GetComponent<Level>();
        player = &RunWorld::Get<Player>(*root, "Player");
        aim = &RunWorld::Get<PlayerAim>(*root, "Player");
        hands = &RunWorld::Get<PlayerHandsManager>(*root, "Rig/Player");
        waves = &RunWorld::Get<EnemyWavesList>(*root, "Waves");
        drag = &RunWorld::Get<DragInput>(*root, "Rig/DragInput");
        card = &RunWorld::Get<WinLevelRewardCard>(*root, "Rig/Canvas/RewardCard");
        playerUI = &RunWorld::Get<CanvasGroup>(*root, "Hud/PlayerUI");
        shopUI = &RunWorld::Get<CanvasGroup>(*root, "Hud/ShopUI");
        level->SetEndLevelRewardCard(*card);
        level->OnLevelLoaded.Add(root, [this] { ++events.loaded; });
        level->OnLevelCompleted.Add(root, [this] {
            ++events.completed;
            events.completedAt = run.world.Now();
            events.cardNameAtCompletion = RunWorld::Get<Text>(*root, "Rig/Canvas/RewardCard/Name").text();
        });
        level->OnLevelLosing.Add(root, [this] {
            ++events.losing;
            events.losingAt = run.world.Now();
        });
        level->OnOpenStartShop.Add(root, [this] { ++events.openShop; });
        level->OnCloseStartShop.Add(root, [this] { ++events.closeShop; });
        player->OnPlayerWin.Add(root, [this] { ++events.playerWins; });
        player->OnDeath.Add(root, [this](IDamageable&, BulletType kind) {
            ++events.playerDeaths;
            events.deathKind = kind;
        });
        run.world.RunFrames(2);
    }

    template <class S>
    bool In() const {
        return dynamic_cast<S*>(player->currentState()) != nullptr;
    }

    rb::Weapon& Rifle() const { return hands->CurrentWeapon(); }

    // Frames with a finger resting on the middle of the screen (free of controls), and one lifting it.
    void FingerDown(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            run.input.Push(ScriptedFrame::Down(Vector2(960.0f, 540.0f)));
            run.world.Frame();
        }
    }
    void FingerUp() {
        run.input.Push(ScriptedFrame::Up());
        run.world.Frame();
    }
    int LightPulses() const {
        int n = 0;
        for (const std::string& preset : run.haptics.played) n += preset == "Light impact" ? 1 : 0;
        return n;
    }
};

}  // namespace rb::test
