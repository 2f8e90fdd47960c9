/*
 * Steps through the waves by index, one per trigger. Init has to come before the first trigger,
 * because a wave keeps the player and pool it is activated with.
 */
#include "game/road/EnemyWavesList.h"

#include "engine/core/ComponentRegistry.h"
#include "game/combat/BulletPool.h"
#include "game/player/Player.h"
#include "game/road/EnemyWave.h"

namespace rb {

namespace {
const ComponentRegistration<EnemyWavesList> kRegistration{"EnemyWavesList"};
}

void EnemyWavesList::Fields(FieldVisitor& v) { v("_enemyWaves", _enemyWaves); }

void EnemyWavesList::Init(Player* player, BulletPool* bulletPool) {
    _player = player;
    _bulletsPool = bulletPool;
}

void EnemyWavesList::TriggerNewWave() {
    if (_waveIndex < static_cast<int>(_enemyWaves.size())) {
        // Counted before the wave starts: a wave with nothing left to send is cleared inside Activate.
        _currentWave = _enemyWaves[static_cast<size_t>(_waveIndex)];
        ++_waveIndex;
        if (_currentWave) _currentWave->Activate(_player.Get(), _bulletsPool.Get());
        return;
    }
    // With two waves, the third trigger is the first to get here.
    if (_allWavesClear) return;
    // Set before the event, so a listener that triggers again cannot raise it twice.
    _allWavesClear = true;
    OnAllWavesClear.Raise();
}

bool EnemyWavesList::CurrentWaveEliminated() const { return _currentWave && _currentWave->IsCleared(); }

}  // namespace rb
