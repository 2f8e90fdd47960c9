#pragma once
// A soldier's fight on the run's content: the player's target (a hit zone, a chest to hit, two points
// to miss), the level's pool with the soldiers' rifle, and soldiers placed facing any way. Sending
// a soldier does what its car does: the player when the car moves, the rifle when it attacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "game/combat/BulletData.h"
#include "game/combat/BulletPool.h"
#include "game/enemies/Enemy.h"
#include "game/player/Player.h"
#include "tests/game/core/FieldWiring.h"
#include "tests/support/RunWorld.h"

namespace rb::test {

class SoldierTest : public ::testing::Test {
protected:
    // The player's chest, which a soldier told to hit aims at.
    static constexpr float kPlayerDistance = 12.0f;

    SoldierTest() {
        Random::Seed(7);
        pool = run.Place("run_soldier_pool").GetComponent<BulletPool>();
        player = &PlacePlayer({0, 0, kPlayerDistance});
        ContentErrors errors;
        rifle = std::dynamic_pointer_cast<BulletData>(run.library.LoadAsset("run_EnemyRifle", errors));
        EXPECT_TRUE(errors.empty()) << errors.ToString();
        Physics::SyncTransforms();
    }

    Player& PlacePlayer(const Vector3& at) {
        GameObject& object = run.Place("run_player_target");
        object.transform().SetPosition(at);
        Physics::SyncTransforms();
        return *object.GetComponent<Player>();
    }

    Enemy& Soldier(const Vector3& at = Vector3(0.0f), float hitChance = 1.0f, const std::string& name = "run_fighting_soldier") {
        GameObject& object = run.Place(name);
        object.transform().SetPosition(at);
        // Facing away from the player: a soldier turns only once it fires.
        object.transform().SetRotation(math::LookRotation({1, 0, 0}));
        Physics::SyncTransforms();
        Enemy& enemy = *object.GetComponent<Enemy>();
        SetValue(enemy, "_hitChance", hitChance);
        return enemy;
    }
    // The car starts moving (the soldier learns of the player), then starts its attack.
    void Send(Enemy& enemy) { Send(enemy, *player); }
    void Send(Enemy& enemy, Player& target) {
        enemy.SetStateMachine(target);
        enemy.Activate(rifle, *pool);
    }

    template <class TState>
    static TState* StateOf(const Enemy& enemy) {
        return dynamic_cast<TState*>(enemy.currentState());
    }
    // Frames until the soldier's behaviour is in that state; false after `seconds`.
    template <class TState>
    bool RunUntilIn(const Enemy& enemy, float seconds) {
        const double until = run.world.Now() + seconds;
        while (!StateOf<TState>(enemy)) {
            if (run.world.Now() > until) return false;
            run.world.RunFrames(1);
        }
        return true;
    }
    static bool Plays(const Enemy& enemy, const char* animation) {
        const Animator* animator = enemy.gameObject().GetComponent<Animator>();
        return animator->GetCurrentStateInfo().IsName(animation) || animator->GetNextStateInfo().IsName(animation);
    }
    // Shots that reached the player (the soldiers' rifle takes 5 a shot).
    int ShotsTaken() const { return ShotsTaken(*player); }
    int ShotsTaken(const Player& target) const {
        return (target.MaxHitPoints() - target.CurrentHitPoints()) / rifle->Damage;
    }
    static Vector3 Forward(const Enemy& enemy) { return enemy.transform().forward(); }

    RunWorld run;
    BulletPool* pool = nullptr;
    Player* player = nullptr;
    std::shared_ptr<BulletData> rifle;
};

}  // namespace rb::test
