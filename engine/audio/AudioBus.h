#pragma once
// The channels a sound plays on. Each has its own volume; the master volume is over both.
#include <cstddef>
#include <span>

#include "engine/core/Fields.h"

namespace rb {

enum class AudioBus { Effects, Music };
inline constexpr size_t kAudioBusCount = 2;
std::span<const EnumEntry> EnumEntriesOf(AudioBus);

}  // namespace rb
