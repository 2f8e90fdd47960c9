/*
 * Counts one level's results from game events and formats them as text. LevelStarted clears the
 * totals and sets _running, which gates shots, hits, kills, money and the clock until LevelEnded
 * clears it. The totals stay readable after that, until the next start or a Reset. Each counted
 * shot also subscribes to its bullet, which is how hits are found.
 */
#include "game/feel/LevelStats.h"

#include <climits>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SingleInstance.h"
#include "game/combat/Bullet.h"
#include "game/economy/ResourceHandler.h"
#include "game/feel/FeelSignals.h"

namespace rb {

namespace {

const ComponentRegistration<LevelStats> kRegistration{"LevelStats"};


}  // namespace

// Registered when it wakes; switched off, it is not the one the game talks to.
LevelStats* LevelStats::Current() {
    LevelStats* one = SingleInstance<LevelStats>::Get();
    return one && one->isActiveAndEnabled() ? one : nullptr;
}

float LevelStats::Accuracy() const {
    return _shots > 0 ? static_cast<float>(_hits) / static_cast<float>(_shots) : 0.0f;
}

void LevelStats::Reset() {
    _kills = _headShots = _shots = _hits = _money = 0;
    _seconds = 0.0f;
}

std::string LevelStats::Summary() const {
    // Rounding to whole seconds comes before the split into minutes, so 119.6 s becomes 120 and
    // prints 2:00, not 1:60.
    const int total = static_cast<int>(std::lround(_seconds));
    return fmt::format("Kills {}\nHead shots {}\nAccuracy {} %\nMoney +{}\nTime {}:{:02}", _kills, _headShots,
                       static_cast<int>(std::lround(Accuracy() * 100.0f)), _money, total / 60, total % 60);
}

void LevelStats::Awake() { SingleInstance<LevelStats>::Register(*this); }

void LevelStats::OnEnable() {
    FeelSignals::LevelStarted.Add(this, &LevelStats::OnLevelStarted);
    FeelSignals::LevelEnded.Add(this, &LevelStats::OnLevelEnded);
    FeelSignals::PlayerShot.Add(this, &LevelStats::OnPlayerShot);
    FeelSignals::EnemyKilled.Add(this, &LevelStats::OnEnemyKilled);
    ResourceHandler::OnValueAdded.Add(this, &LevelStats::OnMoneyAdded);
}

void LevelStats::OnDisable() {
    FeelSignals::LevelStarted.Remove(this, &LevelStats::OnLevelStarted);
    FeelSignals::LevelEnded.Remove(this, &LevelStats::OnLevelEnded);
    FeelSignals::PlayerShot.Remove(this, &LevelStats::OnPlayerShot);
    FeelSignals::EnemyKilled.Remove(this, &LevelStats::OnEnemyKilled);
    ResourceHandler::OnValueAdded.Remove(this, &LevelStats::OnMoneyAdded);
}

// Game time: a pause or the shop does not count.
void LevelStats::Update() {
    if (_running) _seconds += scene().time().deltaTime;
}

void LevelStats::OnLevelStarted() {
    Reset();
    _running = true;
}

void LevelStats::OnLevelEnded(bool) { _running = false; }

void LevelStats::OnPlayerShot(Bullet& bullet) {
    if (!_running) return;
    ++_shots;
    bullet.OnHitDamageable.Add(this, &LevelStats::OnBulletHit);
}

// A shell that damages several targets is still one hit of one shot.
void LevelStats::OnBulletHit(Bullet& bullet, BulletHitEventArgs) {
    // Dropping the subscription at the first hit is what limits the shot to one.
    bullet.OnHitDamageable.Remove(this, &LevelStats::OnBulletHit);
    if (_running) ++_hits;
}

void LevelStats::OnEnemyKilled(BulletType kind) {
    if (!_running) return;
    ++_kills;
    // A head shot counts in both totals, so _headShots is a part of _kills.
    if (kind == BulletType::Headshot) ++_headShots;
}

void LevelStats::OnMoneyAdded(Enums::ResourceType type, int amount, Vector3) {
    // Zero and negative amounts are dropped, so the total is money earned, not a balance.
    if (!_running || type != Enums::ResourceType::Money || amount <= 0) return;
    // Compares against the room left, because the sum itself could overflow: at INT_MAX - 100, an
    // amount of 250 stops the total at INT_MAX.
    _money = amount > INT_MAX - _money ? INT_MAX : _money + amount;
}

}  // namespace rb
