#include "engine/core/NumberText.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>

#include <fmt/format.h>

namespace rb {

namespace {

// A shortest decimal as its significant digits and the power of ten of the first one:
// 0.0125 is {"125", -2}.
struct Digits {
    char text[kShortestTextMax] = {};
    int count = 0;
    int exponent = 0;
};

// fmt gives the shortest round-trip digits ("0.0125", "1e+10", "1.1754944e-38", "100"); they are
// taken apart so the form can be chosen the way the standard's plain to_chars chooses it.
Digits ShortestDigits(float magnitude) {
    char raw[kShortestTextMax];
    char* end = fmt::format_to_n(raw, sizeof raw - 1, "{}", magnitude).out;
    *end = '\0';
    const char* e = std::find(raw, end, 'e');
    const int power = e == end ? 0 : std::atoi(e + 1);
    const char* point = std::find(static_cast<const char*>(raw), e, '.');
    const int beforePoint = static_cast<int>(point - raw);
    Digits d;
    int leadingZeros = 0;
    for (const char* p = raw; p != e; ++p) {
        if (*p == '.') continue;
        if (d.count == 0 && *p == '0') {
            ++leadingZeros;
            continue;
        }
        d.text[d.count++] = *p;
    }
    if (d.count == 0) {
        d.text[0] = '0';
        d.count = 1;
        return d;
    }
    d.exponent = beforePoint - 1 - leadingZeros + power;
    while (d.count > 1 && d.text[d.count - 1] == '0') --d.count;  // "100" is one digit, power 2
    return d;
}

char* Put(char* out, const char* text, int count) {
    std::memcpy(out, text, static_cast<size_t>(count));
    return out + count;
}

// Fixed text of a whole number is its exact value ("82355832", not the shortest digits padded with
// zeros), as printf's would be; fixed only wins below 1e14, so it fits 64 bits.
char* WriteFixed(char* out, const Digits& d, float magnitude) {
    if (d.exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        for (int i = 0; i < -d.exponent - 1; ++i) *out++ = '0';
        return Put(out, d.text, d.count);
    }
    const int whole = d.exponent + 1;
    if (d.count <= whole) return fmt::format_to(out, "{}", static_cast<uint64_t>(magnitude));
    out = Put(out, d.text, whole);
    *out++ = '.';
    return Put(out, d.text + whole, d.count - whole);
}

char* WriteScientific(char* out, const Digits& d) {
    *out++ = d.text[0];
    if (d.count > 1) {
        *out++ = '.';
        out = Put(out, d.text + 1, d.count - 1);
    }
    *out++ = 'e';
    *out++ = d.exponent < 0 ? '-' : '+';
    const int power = std::abs(d.exponent);
    if (power < 10) *out++ = '0';
    return fmt::format_to(out, "{}", power);
}

int FixedLength(const Digits& d) {
    if (d.exponent < 0) return 2 + (-d.exponent - 1) + d.count;
    const int whole = d.exponent + 1;
    return d.count <= whole ? whole : d.count + 1;
}

int ScientificLength(const Digits& d) {
    const int power = std::abs(d.exponent);
    return 1 + (d.count > 1 ? d.count : 0) + 2 + (power < 100 ? 2 : 3);
}

// Only the forms from_chars reads: no leading space or '+', no hexadecimal.
bool PlainNumber(std::string_view text) {
    if (text.empty()) return false;
    std::string_view rest = text;
    if (rest.front() == '-') rest.remove_prefix(1);
    if (rest.empty() || rest.front() == '+' || std::isspace(static_cast<unsigned char>(rest.front()))) return false;
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) return false;
    return true;
}

template <class T, class Parse>
std::optional<T> ParseWith(std::string_view text, Parse parse) {
    if (!PlainNumber(text)) return std::nullopt;
    char small[64];
    std::string large;
    const char* terminated = nullptr;
    if (text.size() < sizeof small) {
        std::memcpy(small, text.data(), text.size());
        small[text.size()] = '\0';
        terminated = small;
    } else {
        large.assign(text);
        terminated = large.c_str();
    }
    char* end = nullptr;
    errno = 0;
    const T value = parse(terminated, &end);
    if (end != terminated + text.size()) return std::nullopt;
    // Out of range is a number too large, or too small to be anything but zero; tiny (denormal)
    // values read as themselves.
    if (errno == ERANGE && (value == 0 || std::isinf(value))) return std::nullopt;
    return value;
}

}  // namespace

char* WriteShortest(char* first, char* last, float value) {
    char text[kShortestTextMax];
    char* out = text;
    if (std::isnan(value)) {
        out = Put(out, "nan", 3);
    } else {
        if (std::signbit(value)) *out++ = '-';
        const float magnitude = std::fabs(value);
        if (std::isinf(magnitude)) {
            out = Put(out, "inf", 3);
        } else {
            const Digits d = ShortestDigits(magnitude);
            out = ScientificLength(d) < FixedLength(d) ? WriteScientific(out, d) : WriteFixed(out, d, magnitude);
        }
    }
    const size_t length = std::min(static_cast<size_t>(out - text), static_cast<size_t>(last - first));
    std::memcpy(first, text, length);
    return first + length;
}

std::string ShortestText(float value) {
    char text[kShortestTextMax];
    return std::string(text, WriteShortest(text, text + sizeof text, value));
}

std::optional<float> ParseFloat(std::string_view text) {
    return ParseWith<float>(text, [](const char* s, char** end) { return std::strtof(s, end); });
}

std::optional<double> ParseDouble(std::string_view text) {
    return ParseWith<double>(text, [](const char* s, char** end) { return std::strtod(s, end); });
}

}  // namespace rb
