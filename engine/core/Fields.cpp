/*
 * Breaks lists and records down into single values and hands each one to Leaf.
 */
#include "engine/core/Fields.h"

namespace rb {

void RecursiveFieldVisitor::Visit(std::string_view name, void* field, const FieldType& type,
                                  const FieldOptions& options) {
    if (type.kind == FieldKind::List) {
        const size_t n = type.size(field);
        // Elements share the list's name and options, so a range on a list applies to each
        // element.
        for (size_t i = 0; i < n; ++i) Visit(name, type.at(field, i), *type.element, options);
        return;
    }
    if (type.kind == FieldKind::Record) {
        type.visitRecord(field, *this);
        return;
    }
    Leaf(name, field, type, options);
}

}  // namespace rb
