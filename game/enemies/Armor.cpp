#include "game/enemies/Armor.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "game/combat/DestructableObject.h"

namespace rb {

namespace {
const ComponentRegistration<Armor> kRegistration{"Armor"};
}

void Armor::Fields(FieldVisitor& v) {
    v("_parts", _parts);  // inactive in the template: [0] the helmet, [1] the vest
    v("_noArmor", _noArmor);
}

// The roll puts on _parts[0] or _parts[1] (or both): an armoured soldier without either would go
// bare without a word.
void Armor::CheckContent(ContentCheck& check) const {
    if (_noArmor || _parts.size() >= 2) return;
    check.Error("_parts", "an armoured soldier needs the helmet and the vest (2 entries), has " +
                              std::to_string(_parts.size()));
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
