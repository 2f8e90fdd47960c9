#pragma once
// A component's (or settings asset's) own shape rules, checked once its content is loaded and its
// references are resolved: a list that must not be empty, two lists of the same length, a clip an
// animator must have. Each error is reported against a field of the object being checked and
// becomes a content error naming the file and the JSON path, seen by `--validate`.
#include <cstddef>
#include <string>
#include <string_view>

namespace rb {

class ContentCheck {
public:
    virtual ~ContentCheck() = default;

    // A load error at `field`: a field name ("_targets") or a path inside one ("_targets/2").
    virtual void Error(std::string_view field, std::string message) = 0;

    // The common shapes, so every component words them alike.
    template <class List>
    void NotEmpty(std::string_view field, const List& list) {
        if (list.empty()) Error(field, "the list must not be empty");
    }
    template <class ListA, class ListB>
    void SameLength(std::string_view fieldA, const ListA& a, std::string_view fieldB, const ListB& b) {
        if (a.size() != b.size())
            Error(fieldB, std::string("must have as many entries as ") + std::string(fieldA) + " (" +
                              std::to_string(a.size()) + "), has " + std::to_string(b.size()));
    }
};

}  // namespace rb
