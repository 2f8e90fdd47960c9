/*
 * Holds the layer names in one table, built on first use, and searches it in both directions.
 * Masks are made through the same name lookup, with bit n standing for layer n.
 */
#include "engine/core/Layers.h"

namespace rb {

std::array<std::string, Layers::kCount>& Layers::Names() {
    static std::array<std::string, kCount> names = [] {
        std::array<std::string, kCount> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[6] = "Bullets";
        n[7] = "Enemy";
        n[8] = "Player";
        return n;
    }();
    return names;
}

const std::string& Layers::NameOf(int layer) {
    static const std::string empty;
    return layer >= 0 && layer < kCount ? Names()[static_cast<size_t>(layer)] : empty;
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers such as 3 hold empty strings, so an empty name would otherwise match the
    // first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) Names()[static_cast<size_t>(layer)] = std::move(name);
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (auto n : names) {
        const int layer = NameToLayer(n);
        // "UI" and "Player" set bits 5 and 8, giving 0x120.
        if (layer >= 0) mask.value |= 1u << layer;
    }
    return mask;
}

}  // namespace rb
