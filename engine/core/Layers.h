#pragma once
// The 32 object layers with their names, and masks of layers for queries and content.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rb {

struct LayerMask {
    uint32_t value = 0;

    static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask None() { return {0u}; }
    static constexpr LayerMask Of(int layer) { return {1u << layer}; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    constexpr LayerMask operator|(LayerMask o) const { return {value | o.value}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

// Layer names; the game's layers are registered by default under the names content uses.
class Layers {
public:
    static constexpr int kCount = 32;
    static const std::string& NameOf(int layer);
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static void SetName(int layer, std::string name);
    // A mask from names; unknown names are skipped (content validation reports them).
    static LayerMask GetMask(std::initializer_list<std::string_view> names);

private:
    static std::array<std::string, kCount>& Names();
};

}  // namespace rb
