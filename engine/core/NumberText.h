#pragma once
// Numbers to and from text, the same on every build: floats as the shortest decimal that reads back
// as the same float (what the dumps and analytics write), and strict parsing (the whole text, no
// spaces, no '+', no locale). The browser's standard library has neither for floats, so both builds
// use this one helper instead of std::to_chars/std::from_chars on floats.
#include <optional>
#include <string>
#include <string_view>

namespace rb {

// The longest text ShortestText can give ("-1.17549435e-38" and the like), with room to spare.
inline constexpr size_t kShortestTextMax = 32;

// The shortest decimal of `value` that reads back as `value`, fixed or scientific, whichever is
// shorter (fixed on a tie): 0.1f gives "0.1", 1e10f gives "1e+10", -0.0f gives "-0". Infinities and
// NaN give "inf", "-inf" and "nan".
std::string ShortestText(float value);
// The same written into [first, last), which must hold kShortestTextMax chars; returns the end.
char* WriteShortest(char* first, char* last, float value);

// The whole of `text` as a number, else nullopt: "1.5", "-2e3", ".5", "inf" and "nan" read;
// "", " 1", "+1", "1x", "0x10" and out-of-range values ("1e99", "1e-99" for a float) do not;
// denormals read as themselves.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

}  // namespace rb
