#pragma once
// What is wrong with content: each error names the file, the JSON path inside it and what was
// expected. Loading collects every error of a run instead of stopping at the first.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

struct ContentError {
    std::string file;
    std::string path;  // a JSON pointer ("/objects/3/components/0/_speed"), a line and column, or empty
    std::string message;

    // "file: path: message" (or "file: message" when there is no path).
    std::string ToString() const;
};

class ContentErrors {
public:
    // Past this many, further errors are counted but not kept: a garbled file stays readable.
    static constexpr size_t kMaxKept = 500;

    void Add(std::string file, std::string path, std::string message);
    // Adds the errors of `other` that this list does not hold yet (a template's errors are shown
    // once, however many scenes use it).
    void Append(const ContentErrors& other);

    bool empty() const { return _errors.empty(); }
    // Every error found, including those past kMaxKept.
    size_t count() const { return _errors.size() + _dropped; }
    const std::vector<ContentError>& all() const { return _errors; }
    // True when some error's full text contains `fragment` (tests and tools).
    bool Contains(std::string_view fragment) const;
    // One error per line.
    std::string ToString() const;
    void Clear();

private:
    std::vector<ContentError> _errors;
    size_t _dropped = 0;
};

}  // namespace rb
