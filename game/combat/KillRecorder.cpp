#include "game/combat/KillRecorder.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/core/Helper.h"
#include "game/core/IDamageable.h"
#include "game/core/Level.h"
#include "game/economy/AchievementsUI.h"
#include "game/economy/ResourceHandler.h"
#include "game/enemies/Enemy.h"
#include "game/road/RoadCar.h"

namespace rb {

namespace {
const ComponentRegistration<KillRecorder> kRegistration{"KillRecorder"};

void Pay(int amount) { ResourceHandler::AddResource(Enums::ResourceType::Money, amount, true, Vector3(0.0f)); }
}  // namespace

KillRecorder::KillRecorder() = default;
KillRecorder::~KillRecorder() = default;

void KillRecorder::Fields(FieldVisitor& v) {
    v("_killStreakTimer", _killStreakTimer, Range{0.0f, 2.0f});  // seconds a kill keeps the streak open
    v("_achievementsUI", _achievementsUI, Required{});
    v("_bosses", _bosses);  // the boss vehicles of this level whose death pays
}

// A streak window that ran out while the recorder was away from the active hierarchy ended with
// its host, before it could close the streak: the next kill must not continue it.
void KillRecorder::OnEnable() {
    if (!_killStreakRoutine) _comboKillCounter = 0;
}

// Only the soldiers of this recorder's own level count: the level's object holds everything of the
// level (cars waiting in reserve are inactive, and count too), while another level, or what is left
// of one, sits beside it. Dormant templates are roots of their own and never inside a level.
void KillRecorder::Start() {
    const Level* level = GetComponentInParent<Level>(true);
    const GameObject& levelObject = level ? level->gameObject() : transform().root().gameObject();

    std::vector<Enemy*> found;
    levelObject.GetComponentsInChildren(found, true);
    _levelEnemies.assign(found.begin(), found.end());
    for (Enemy* enemy : found)
        if (!enemy->IsBossPart) enemy->OnDeath.Add(this, &KillRecorder::OnEnemyDeath);
    for (const Ref<RoadCar>& boss : _bosses)
        if (boss) boss->OnDeath.Add(this, &KillRecorder::OnEnemyDeath);
}

// A victim is recorded once, however often it reports its death.
void KillRecorder::OnEnemyDeath(IDamageable& victim, BulletType bulletType) {
    victim.OnDeath.Remove(this, &KillRecorder::OnEnemyDeath);
    ++_killCounter;
    _totalDamageDone += victim.MaxHitPoints();
    PayForKind(bulletType);
    StreakStep();
}

// What the kill itself is worth, paid before the streak's reward. Grenades only count.
void KillRecorder::PayForKind(BulletType bulletType) {
    switch (bulletType) {
        case BulletType::Explosive:
            ++_grenadeKillCounter;
            break;
        case BulletType::Headshot:
            ++_headShotCounter;
            Pay(kHeadShotReward);
            _achievementsUI->PlayHeadShot(kHeadShotReward);
            break;
        case BulletType::Boss:
            Pay(kBossKillReward);
            _achievementsUI->PlayBossKill(kBossKillReward);
            break;
        case BulletType::BossCar:
            Pay(kBossKillReward);
            _achievementsUI->PlayBossKillCar(kBossKillReward);
            break;
        default:
            break;
    }
}

// First blood once per level, then 25, 45, nothing and 85 for the 2nd to 5th kill of a streak; the
// fifth starts the count over, so the 7th pays 25 again.
void KillRecorder::StreakStep() {
    ++_comboKillCounter;
    switch (_comboKillCounter) {
        case 1:
            if (!_firstBlood) {
                _firstBlood = true;
                _achievementsUI->PlayFirstBlood(kFirstBloodReward);
                Pay(kFirstBloodReward);
            }
            break;
        case 2:
            _achievementsUI->PlayDoubleKill(kDoubleKillReward);
            Pay(kDoubleKillReward);
            break;
        case 3:
            _achievementsUI->PlayTripleKill(kTripleKillReward);
            Pay(kTripleKillReward);
            break;
        case 5:
            _achievementsUI->PlayComboKill(kComboKillReward);
            Pay(kComboKillReward);
            _comboKillCounter = 0;
            break;
        default:
            break;
    }
    if (_comboKillCounter > _longestComboKillStreak) _longestComboKillStreak = _comboKillCounter;
    RestartStreakWindow();
}

void KillRecorder::RestartStreakWindow() {
    StopSequence(_killStreakRoutine);
    _killStreakRoutine = StartSequence(StreakWindow(_killStreakTimer));
}

Sequence KillRecorder::StreakWindow(float seconds) {
    co_await Helper::GetWait(seconds);
    _comboKillCounter = 0;
}

}  // namespace rb
