#pragma once
// How the level went, for the victory window: kills, head shots, accuracy (hits over shots), money
// earned and the time the run took. Kept in memory for one level (from LevelStarted to LevelEnded
// of FeelSignals); nothing is saved. One per game, reached through Current().
#include <string>

#include "engine/core/Component.h"
#include "game/combat/BulletHitEventArgs.h"
#include "game/core/BulletType.h"
#include "game/economy/Enums.h"

namespace rb {

class Bullet;

class LevelStats final : public Component {
public:
    static LevelStats* Current();

    int kills() const { return _kills; }
    int headShots() const { return _headShots; }
    int shots() const { return _shots; }
    int hits() const { return _hits; }
    int moneyEarned() const { return _money; }
    float seconds() const { return _seconds; }
    bool running() const { return _running; }
    // Hits over shots, 0 to 1; no shots reads 0, never NaN.
    float Accuracy() const;

    void Reset();
    // "Kills 12", "Head shots 3", "Accuracy 45 %", "Money +340", "Time 1:23", one per line.
    std::string Summary() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnLevelStarted();
    void OnLevelEnded(bool won);
    void OnPlayerShot(Bullet& bullet);
    void OnBulletHit(Bullet& bullet, BulletHitEventArgs args);
    void OnEnemyKilled(BulletType kind);
    void OnMoneyAdded(Enums::ResourceType type, int amount, Vector3 screenPosition);

    int _kills = 0;
    int _headShots = 0;
    int _shots = 0;
    int _hits = 0;
    int _money = 0;
    float _seconds = 0.0f;
    bool _running = false;
};

}  // namespace rb
