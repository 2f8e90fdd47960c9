#pragma once
// The keys the engine knows by name (debug shortcuts, desktop controls) and a small set of them.
#include <bitset>
#include <cstdint>
#include <span>

#include "engine/core/Fields.h"

namespace rb {

enum class KeyCode : uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Tab, Backspace, Delete,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

std::span<const EnumEntry> EnumEntriesOf(KeyCode);

class KeySet {
public:
    using Bits = std::bitset<static_cast<size_t>(KeyCode::Count)>;

    KeySet() = default;
    bool Has(KeyCode key) const { return _bits.test(static_cast<size_t>(key)); }
    void Set(KeyCode key, bool on = true) { _bits.set(static_cast<size_t>(key), on); }
    void Clear() { _bits.reset(); }
    bool Empty() const { return _bits.none(); }
    // Keys in this set and not in `other`.
    KeySet Without(const KeySet& other) const {
        KeySet out;
        out._bits = _bits & ~other._bits;
        return out;
    }
    // Keys in this set or in `other`.
    KeySet With(const KeySet& other) const {
        KeySet out;
        out._bits = _bits | other._bits;
        return out;
    }
    bool operator==(const KeySet&) const = default;

private:
    Bits _bits;
};

}  // namespace rb
