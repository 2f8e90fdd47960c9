#pragma once
// Sets a component's editor-set field by its content name, through the same field list that
// content loading and Instantiate use: a test wires objects the way a level file would.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/Component.h"

namespace rb::test {

namespace detail {
struct RefSetter final : FieldVisitor {
    std::string_view name;
    Object* target;
    bool found = false, accepted = false;
    void Visit(std::string_view n, void* field, const FieldType& type, const FieldOptions&) override {
        if (n != name || type.kind != FieldKind::Ref) return;
        found = true;
        accepted = type.setRef(field, target);
    }
};
template <class V>
struct ValueSetter final : FieldVisitor {
    std::string_view name;
    V value;
    bool found = false;
    void Visit(std::string_view n, void* field, const FieldType& type, const FieldOptions&) override {
        if (n != name || *type.type != typeid(V)) return;
        found = true;
        *static_cast<V*>(field) = value;
    }
};
}  // namespace detail

inline void SetRef(Component& component, std::string_view field, Object& target) {
    detail::RefSetter setter;
    setter.name = field;
    setter.target = &target;
    component.Fields(setter);
    ASSERT_TRUE(setter.found) << "no reference field " << field;
    ASSERT_TRUE(setter.accepted) << field << " does not take that kind of object";
}

template <class V>
void SetValue(Component& component, std::string_view field, V value) {
    detail::ValueSetter<V> setter;
    setter.name = field;
    setter.value = value;
    component.Fields(setter);
    ASSERT_TRUE(setter.found) << "no field " << field << " of that type";
}

}  // namespace rb::test
