#pragma once
// Marks a volume of the level as deadly. Only a marker for level content: no code queries it.
#include "engine/core/Component.h"

namespace rb {

class KillVolume final : public Component {};

}  // namespace rb
