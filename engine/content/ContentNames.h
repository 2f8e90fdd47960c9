#pragma once
// Where content lives, which names content may use (settings-asset names end up in store keys, so
// they keep to a small alphabet), and how messages name types and suggest near misses.
#include <filesystem>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace rb {

// <repository>/content.
std::filesystem::path DefaultContentFolder();

// Letters, digits, '_' and '-' only: the name is part of saved keys ("IsUnlocked" + name).
bool IsValidAssetName(std::string_view name);
// A template or scene name: '/'-separated parts of letters, digits, ' ', '_', '-' and '.', never
// "." or ".." (names cannot leave the content folder).
bool IsValidContentName(std::string_view name);

// The name content and messages use for a C++ type: its registered component or asset name, else
// its C++ name without namespaces ("IDamageable").
std::string DisplayTypeName(const std::type_info& type);

// "; did you mean "x"?" when one of `candidates` is a near miss of `word`, else "".
std::string DidYouMean(std::string_view word, const std::vector<std::string_view>& candidates);
// "a, b and c" (at most `limit` names, then "...").
std::string JoinNames(const std::vector<std::string>& names, size_t limit = 12);

}  // namespace rb
