#include "game/feel/FeelHooks.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "game/core/MainController.h"
#include "game/enemies/Enemy.h"
#include "game/feel/FeelSignals.h"
#include "game/feel/PauseController.h"
#include "game/road/RoadCar.h"

namespace rb {

namespace {

const ComponentRegistration<FeelHooks> kRegistration{"FeelHooks"};

// A subscription made once however often the scan meets the same object: the old one goes first.
template <class Part, class Hooks, class Method>
void HearDeaths(std::vector<Part*>& found, Hooks* hooks, Method method) {
    for (Part* part : found) {
        if (!part->IsAlive()) continue;
        part->OnDeath.Remove(hooks, method);
        part->OnDeath.Add(hooks, method);
    }
}

}  // namespace

void FeelHooks::Fields(FieldVisitor& v) {
    v("_kills", _kills);
    v("_cars", _cars);
    v("_restart", _restart);
}

void FeelHooks::OnEnable() { Scan(); }

// The soldiers and cars drop a gone subscriber by themselves; the pause menu is told at once, so
// that its Restart does not offer what nobody will do.
void FeelHooks::OnDisable() {
    HearRestart(false);
    _seenObjects = 0;
}

// The pause menu may wake after the host was found.
void FeelHooks::Update() {
    if (scene().objectCount() != _seenObjects) Scan();
    else if (_restart && _host && !_pause) HearRestart(true);
}

// The lists keep their room from one scan to the next: a level that has loaded costs nothing more.
void FeelHooks::Scan() {
    Scene& world = scene();
    if (_kills) {
        _foundSoldiers.clear();
        world.FindObjectsOfType(_foundSoldiers, true);
        // A boss's soldiers are the boss's parts: the boss vehicle's death is the kill.
        std::erase_if(_foundSoldiers, [](const Enemy* soldier) { return soldier->IsBossPart; });
        HearDeaths(_foundSoldiers, this, &FeelHooks::OnSoldierDeath);
    }
    if (_kills || _cars) {
        _foundCars.clear();
        world.FindObjectsOfType(_foundCars, true);
        HearDeaths(_foundCars, this, &FeelHooks::OnCarDeath);
    }
    if (_restart) {
        _host = world.FindObjectOfType<MainController>(true);
        HearRestart(_host.Get() != nullptr);
    }
    _seenObjects = world.objectCount();
}

void FeelHooks::OnSoldierDeath(IDamageable& victim, BulletType kind) {
    victim.OnDeath.Remove(this, &FeelHooks::OnSoldierDeath);
    FeelSignals::EnemyKilled.Raise(kind);
}

void FeelHooks::OnCarDeath(IDamageable& victim, BulletType kind) {
    victim.OnDeath.Remove(this, &FeelHooks::OnCarDeath);
    if (_cars) FeelSignals::CarExploded.Raise(static_cast<RoadCar&>(victim).transform().position());
    if (_kills && (kind == BulletType::Boss || kind == BulletType::BossCar)) FeelSignals::EnemyKilled.Raise(kind);
}

void FeelHooks::HearRestart(bool hear) {
    PauseController* current = hear ? PauseController::Current() : nullptr;
    if (_pause.Get() == current) return;
    if (PauseController* old = _pause.Get()) old->OnRestartRequested.Remove(this, &FeelHooks::RestartLevel);
    _pause = current;
    if (current) current->OnRestartRequested.Add(this, &FeelHooks::RestartLevel);
}

// The in-game restart: the same level again, through the host's interstitial.
void FeelHooks::RestartLevel() {
    if (MainController* host = _host.Get()) host->RestartGameInGame();
}

}  // namespace rb
