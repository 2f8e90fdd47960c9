#pragma once
// Lets the game's existing parts be heard without touching them: whenever objects have come or
// gone it looks for guns, buttons, the victory and losing windows and exploding props, and puts
// the listener beside each that has none (WeaponSounds, UiClickSound, WindowStinger, BlastSound).
// It also rings the coin when money comes in. Nothing it adds changes what those parts do.
#include <vector>

#include "engine/core/Component.h"
#include "game/economy/Enums.h"

namespace rb {

class Button;
class ExplodeObject;
class LosingWindow;
class VictoryWindow;
class Weapon;

class SoundHooks final : public Component {
public:
    void Fields(FieldVisitor& v) override;

    // Looks through the scene now (it does so by itself whenever the number of objects changes).
    void Scan();
    int scans() const { return _scans; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnMoneyAdded(Enums::ResourceType type, int amount, Vector3 screenPosition);

    bool _weapons = true;
    bool _buttons = true;
    bool _windows = true;
    bool _props = true;
    bool _coins = true;

    size_t _seenObjects = 0;
    int _scans = 0;
    std::vector<Weapon*> _foundWeapons;
    std::vector<Button*> _foundButtons;
    std::vector<VictoryWindow*> _foundVictories;
    std::vector<LosingWindow*> _foundLosses;
    std::vector<ExplodeObject*> _foundProps;
};

}  // namespace rb
