#pragma once
// Hands of a gun that throws out its shell casings on reload: the casings of the model drop one
// unit at each reload's start.
#include <vector>

#include "engine/core/Ref.h"
#include "game/player/PlayerHands.h"

namespace rb {

class PlayerHandsBulldog final : public PlayerHands {
public:
    void Fields(FieldVisitor& v) override;

    void PlayReload() override;

private:
    std::vector<Ref<Transform>> _casings;
};

}  // namespace rb
