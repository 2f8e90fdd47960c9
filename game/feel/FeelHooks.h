#pragma once
// Hears what the live game already tells and hands it on to the game's feel, without touching it:
// whenever objects have come or gone it looks for soldiers, road cars and the level host. A
// soldier's death is an EnemyKilled of its killing kind (a boss vehicle's death too, as the kill
// recorder counts it), a road car's death a CarExploded where it stands, and the pause menu's
// Restart goes to the host's own restart, the one its restart button uses.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/BulletType.h"

namespace rb {

class Enemy;
class IDamageable;
class MainController;
class PauseController;
class RoadCar;

class FeelHooks final : public Component {
public:
    void Fields(FieldVisitor& v) override;

    // Looks through the scene now (it does so by itself whenever the number of objects changes).
    void Scan();
    MainController* host() const { return _host.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnSoldierDeath(IDamageable& victim, BulletType kind);
    void OnCarDeath(IDamageable& victim, BulletType kind);
    void RestartLevel();
    void HearRestart(bool hear);

    bool _kills = true;
    bool _cars = true;
    bool _restart = true;

    size_t _seenObjects = 0;
    std::vector<Enemy*> _foundSoldiers;
    std::vector<RoadCar*> _foundCars;
    Ref<MainController> _host;
    Ref<PauseController> _pause;  // the one whose Restart goes to the host
};

}  // namespace rb
