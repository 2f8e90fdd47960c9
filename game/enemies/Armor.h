#pragma once
// A soldier's random armour: at its first frame it rolls 0..4 and puts on both pieces (1), the
// helmet (2), the vest (3) or nothing (0, 4). The pieces are breakable props that stop bullets.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/enemies/ArmorType.h"

namespace rb {

class DestructableObject;

class Armor final : public Component {
public:
    static constexpr int kHelmet = 0;
    static constexpr int kVest = 1;

    void Fields(FieldVisitor& v) override;
    void CheckContent(ContentCheck& check) const override;

    // What the roll gave; NoArmor before the first frame or with _noArmor.
    ArmorType armorType() const { return _armorType; }

private:
    void Start() override;
    void Wear(int part);

    std::vector<Ref<DestructableObject>> _parts;
    bool _noArmor = false;
    ArmorType _armorType = ArmorType::NoArmor;
};

}  // namespace rb
