#pragma once
// The level's waves in the order they are fought. The player triggers the first when the run
// starts and the next each time the current one is cleared; a trigger that finds none left means
// every wave is clear, and the level is won.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"

namespace rb {

class BulletPool;
class EnemyWave;
class Player;

class EnemyWavesList final : public Component {
public:
    void Fields(FieldVisitor& v) override;

    // What every wave is activated with: the soldiers' target and the level's bullets.
    void Init(Player* player, BulletPool* bulletPool);
    // Activates the next wave, or, with none left, reports every wave clear.
    void TriggerNewWave();

    EnemyWave* CurrentWave() const { return _currentWave.Get(); }
    // Whether the wave triggered last is cleared; false before the first trigger.
    bool CurrentWaveEliminated() const;
    bool AllWavesClear() const { return _allWavesClear; }
    // Raised once, by the trigger that finds no wave left.
    Event<> OnAllWavesClear;

private:
    std::vector<Ref<EnemyWave>> _enemyWaves;
    Ref<BulletPool> _bulletsPool;
    Ref<Player> _player;
    int _waveIndex = 0;
    Ref<EnemyWave> _currentWave;
    bool _allWavesClear = false;
};

}  // namespace rb
