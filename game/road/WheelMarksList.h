#pragma once
// The skid marks of all of a car's wheels, started and stopped together.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rb {

class WheelMark;

class WheelMarksList final : public Component {
public:
    void Fields(FieldVisitor& v) override;

    // Every mark in list order; marks already gone with their part are passed over.
    void PlayTrails();
    void StopTrails();

private:
    std::vector<Ref<WheelMark>> _wheelMarks;
};

}  // namespace rb
