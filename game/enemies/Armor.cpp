#include "game/enemies/Armor.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"

namespace rb {

namespace {
const ComponentRegistration<Armor> kRegistration{"Armor"};
}

void Armor::Start() {
    if (_noArmor) return;
    // 0 and 4 both leave the soldier bare: two fifths wear nothing, each other outcome one fifth.
    const int roll = Random::Range(0, 5);
    switch (static_cast<ArmorType>(roll)) {
        case ArmorType::FullArmor:
            Wear(kHelmet);
            Wear(kVest);
            break;
        case ArmorType::Helmet:
            Wear(kHelmet);
            break;
        case ArmorType::ArmorVest:
            Wear(kVest);
            break;
        default:
            return;
    }
    _armorType = static_cast<ArmorType>(roll);
}

void Armor::Wear(int part) {
    if (part < static_cast<int>(_parts.size()) && _parts[static_cast<size_t>(part)])
        _parts[static_cast<size_t>(part)]->gameObject().SetActive(true);
}

}  // namespace rb
