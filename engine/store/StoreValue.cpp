/*
 * Turns a StoreType into its lower-case name; a number outside the enum yields "int".
 */
#include "engine/store/StoreValue.h"

namespace rb {

std::string_view TypeName(StoreType type) {
    switch (type) {
        case StoreType::Int: return "int";
        case StoreType::Float: return "float";
        case StoreType::String: return "string";
    }
    return "int";
}

}  // namespace rb
