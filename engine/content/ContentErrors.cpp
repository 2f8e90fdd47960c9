/*
 * Keeps a capped list of content errors and turns it into text. Past the cap errors are only
 * counted, and that count goes into the total and the last line of the text.
 */
#include "engine/content/ContentErrors.h"

#include <algorithm>

namespace rb {

std::string ContentError::ToString() const {
    std::string s = file;
    if (!path.empty()) {
        s += ": ";
        s += path;
    }
    s += ": ";
    s += message;
    return s;
}

void ContentErrors::Add(std::string file, std::string path, std::string message) {
    if (_errors.size() >= kMaxKept) {
        ++_dropped;
        return;
    }
    _errors.push_back({std::move(file), std::move(path), std::move(message)});
}

void ContentErrors::Append(const ContentErrors& other) {
    // Appending a list to itself would find every error known, yet double the dropped count.
    if (&other == this) return;
    for (const ContentError& e : other._errors) {
        const bool known = std::any_of(_errors.begin(), _errors.end(), [&](const ContentError& mine) {
            return mine.file == e.file && mine.path == e.path && mine.message == e.message;
        });
        // Going through Add keeps the cap: a new error that no longer fits is counted as dropped.
        if (!known) Add(e.file, e.path, e.message);
    }
    // Dropped errors left no text to compare, so their number is added whole.
    _dropped += other._dropped;
}

bool ContentErrors::Contains(std::string_view fragment) const {
    return std::any_of(_errors.begin(), _errors.end(),
                       [&](const ContentError& e) { return e.ToString().find(fragment) != std::string::npos; });
}

std::string ContentErrors::ToString() const {
    std::string s;
    for (const ContentError& e : _errors) {
        s += e.ToString();
        s += '\n';
    }
    if (_dropped > 0) s += "... and " + std::to_string(_dropped) + " more errors\n";
    return s;
}

void ContentErrors::Clear() {
    _errors.clear();
    _dropped = 0;
}

}  // namespace rb
