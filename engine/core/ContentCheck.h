#pragma once
// A component's (or settings asset's) own shape rules, checked once its content is loaded and its
// references are resolved: a list that must not be empty, two lists of the same length, a clip an
// animator must have. Each error is reported against a field of the object being checked and
// becomes a content error naming the file and the JSON path, seen by `--validate`.
//
// The rules of the hook (Component::CheckContent, Asset::CheckContent):
// - It runs once per component a file lists, and once per component an instance overrides (at the
//   override's path); a template's components are checked when the template loads, not per copy,
//   and never on Instantiate.
// - It runs only when the component's required references are all set, so it may use them; other
//   references may be null.
// - It reads, never changes: what content says is reported, not repaired.
// - An exception thrown from it is a content error naming the component; the load goes on.
#include <cstddef>
#include <string>
#include <string_view>

namespace rb {

class ContentCheck {
public:
    virtual ~ContentCheck() = default;

    // A load error at `field`: a field name ("_targets"), a path inside one ("_targets/2"), or ""
    // for the component (or asset) as a whole.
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
