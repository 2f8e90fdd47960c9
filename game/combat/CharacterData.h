#pragma once
// Settings asset: starting (and maximum) hit points and speed of the player, a soldier or a road
// car. Soldiers use the hit points only.
#include "engine/core/Fields.h"

namespace rb {

class CharacterData final : public Asset {
public:
    void Fields(FieldVisitor& v) override;

    int HitPoints = 0;
    float Speed = 0.0f;
};

}  // namespace rb
