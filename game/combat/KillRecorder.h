#pragma once
// Turns the deaths of a level's soldiers and bosses into money and kill banners. A kill pays by the
// kind of the killing hit (a head shot, a boss), then by the streak it continues: kills that follow
// each other within the streak window pay first blood (once per level), a double, a triple and,
// on the fifth, a combo kill, after which the streak starts over.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "game/core/BulletType.h"

namespace rb {

class AchievementsUI;
class Enemy;
class IDamageable;
class RoadCar;

class KillRecorder final : public Component {
public:
    // The rewards are the game's own, not tuned per level.
    static constexpr int kFirstBloodReward = 15;
    static constexpr int kHeadShotReward = 20;
    static constexpr int kDoubleKillReward = 25;
    static constexpr int kTripleKillReward = 45;
    static constexpr int kComboKillReward = 85;
    static constexpr int kBossKillReward = 120;

    KillRecorder();
    ~KillRecorder() override;

    void Fields(FieldVisitor& v) override;

    int KillCounter() const { return _killCounter; }
    int HeadShotCounter() const { return _headShotCounter; }
    int GrenadeKillCounter() const { return _grenadeKillCounter; }
    // The longest streak seen: a combo kill starts the count over before it is compared, so it
    // never reads more than 4.
    int ComboKillCounter() const { return _longestComboKillStreak; }
    int TotalDamageDone() const { return _totalDamageDone; }

protected:
    void OnEnable() override;
    void Start() override;

private:
    void OnEnemyDeath(IDamageable& victim, BulletType bulletType);
    void PayForKind(BulletType bulletType);
    void StreakStep();
    void RestartStreakWindow();
    Sequence StreakWindow(float seconds);

    float _killStreakTimer = 1.0f;
    Ref<AchievementsUI> _achievementsUI;
    std::vector<Ref<RoadCar>> _bosses;
    std::vector<Ref<Enemy>> _levelEnemies;
    SequenceHandle _killStreakRoutine;
    int _headShotCounter = 0;
    int _killCounter = 0;
    int _grenadeKillCounter = 0;
    int _comboKillCounter = 0;
    int _longestComboKillStreak = 0;
    int _totalDamageDone = 0;
    bool _firstBlood = false;
};

}  // namespace rb
