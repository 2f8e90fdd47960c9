/*
 * Checks the names content may use and builds the name parts of error messages. The two validity
 * checks share one character test, to which content names add spaces, dots and folders.
 * DisplayTypeName asks the registries before it falls back to the C++ name, and DidYouMean ranks
 * candidates by edit distance.
 */
#include "engine/content/ContentNames.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeindex>

#include "engine/content/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"

namespace rb {

std::filesystem::path DefaultContentFolder() { return std::filesystem::path(RB_SOURCE_DIR) / "content"; }

namespace {
// Compares ASCII ranges, so the locale plays no part and the bytes of non-ASCII letters fail.
bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
}  // namespace

bool IsValidAssetName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), IsWordChar);
}

bool IsValidContentName(std::string_view name) {
    if (name.empty()) return false;
    size_t start = 0;
    // The <= gives a trailing slash one more round: for "a/" start becomes 2, the size, and the
    // empty part found there is refused.
    while (start <= name.size()) {
        const size_t slash = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (!IsWordChar(c) && c != ' ' && c != '.') return false;
        start = slash + 1;
    }
    return true;
}

std::string DisplayTypeName(const std::type_info& type) {
    if (const auto* c = ComponentRegistry::Instance().Find(std::type_index(type))) return c->name;
    if (const auto* a = AssetRegistry::Instance().FindType(std::type_index(type))) return a->name;
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Keep the last part of a qualified name, but leave template arguments whole.
    const size_t angle = name.find('<');
    // Searching back from the '<' turns "rb::Pool<rb::Enemy>" into "Pool<rb::Enemy>"; from the end
    // it would leave "Enemy>".
    const size_t colons = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    if (colons != std::string::npos) name = name.substr(colons + 2);
    return name;
}

namespace {
// Levenshtein distance, ignoring case, kept in one row: until it is overwritten, row[j] holds the
// value for the previous letter of a.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}
}  // namespace

std::string DidYouMean(std::string_view word, const std::vector<std::string_view>& candidates) {
    if (word.size() > 64) return {};
    // One edit per three letters, at least one: "Wepon" has 5 letters, so "Weapon" at distance 1
    // is suggested. On a tie the earlier candidate stays.
    const size_t allowed = std::max<size_t>(1, word.size() / 3);
    std::string_view best;
    size_t bestDistance = allowed + 1;
    for (std::string_view c : candidates) {
        const size_t d = EditDistance(word, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    if (best.empty()) return {};
    return "; did you mean \"" + std::string(best) + "\"?";
}

std::string JoinNames(const std::vector<std::string>& names, size_t limit) {
    std::string s;
    const size_t shown = std::min(names.size(), limit);
    for (size_t i = 0; i < shown; ++i) {
        // A list cut by the limit gets no " and ": three names with limit 2 give "a, b, ...".
        if (i > 0) s += (i + 1 == shown && shown == names.size()) ? " and " : ", ";
        s += names[i];
    }
    if (shown < names.size()) s += ", ...";
    return s;
}

}  // namespace rb
