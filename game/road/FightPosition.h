#pragma once
// A slot beside the player where one car of a wave stops and attacks. Its transform is where the
// car drives to and the turn it takes; its ditch points are where a car that loses control there
// swerves off the road.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rb {

class FightPosition final : public Component {
public:
    void Fields(FieldVisitor& v) override;

    const std::vector<Ref<Transform>>& DitchPoints() const { return _ditchPoints; }
    // Extents tuned with the slot; nothing on the road reads them.
    float RangeZ() const { return _rangeZ; }
    float RangeX() const { return _rangeX; }

    // A car holds the slot, from the moment it is sent here until it dies.
    bool IsBusy = false;

private:
    std::vector<Ref<Transform>> _ditchPoints;
    float _rangeZ = 0.0f;
    float _rangeX = 0.0f;
};

}  // namespace rb
