#pragma once
// What the key-value store keeps under a key: a 32-bit integer, a 32-bit float or a text.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace rb {

enum class StoreType { Int, Float, String };

// Alternatives in StoreType order, so that `value.index()` is the type.
using StoreValue = std::variant<int32_t, float, std::string>;

struct StoreEntry {
    std::string key;
    StoreValue value;
};

inline StoreType TypeOf(const StoreValue& value) { return static_cast<StoreType>(value.index()); }

// "int", "float", "string": the names the file and the dump use.
std::string_view TypeName(StoreType type);

}  // namespace rb
