/*
 * Checks the conversion of floats to their shortest text and of text back to numbers. Fixed tables
 * pin exact spellings and the inputs that must be refused, while a seeded sweep over random bit
 * patterns compares each text with std::to_chars and parses it back to the same bits. A separate
 * test gives the writer too little room and looks for an overrun.
 */
#include "engine/core/NumberText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace rb {
namespace {

// The desktop's standard library is the reference the browser build must match: dumps, analytics
// and content read the same on both.
std::string StandardShortest(float value) {
    char text[64];
    // to_chars writes no terminating null, so the string is built from the range up to the
    // returned end pointer.
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

TEST(NumberText, ShortestTextIsThePlainToCharsForm) {
    struct Case {
        float value;
        const char* text;
    };
    // The smallest denormal is about 1.4e-45, yet its shortest text is "1e-45": one digit is
    // enough to read back as the same float.
    const float denormal = std::numeric_limits<float>::denorm_min();
    for (auto [value, text] : {Case{0.0f, "0"}, Case{-0.0f, "-0"}, Case{0.1f, "0.1"}, Case{1.0f, "1"},
                               Case{100.0f, "100"}, Case{123.456f, "123.456"}, Case{0.0125f, "0.0125"},
                               Case{1e10f, "1e+10"}, Case{1234567.0f, "1234567"}, Case{16777216.0f, "16777216"},
                               Case{1e-7f, "1e-07"}, Case{0.001f, "0.001"}, Case{-2.5e-5f, "-2.5e-05"},
                               Case{3.4028235e38f, "3.4028235e+38"}, Case{denormal, "1e-45"},
                               Case{std::numeric_limits<float>::infinity(), "inf"},
                               Case{-std::numeric_limits<float>::infinity(), "-inf"}}) {
        EXPECT_EQ(ShortestText(value), text) << "for " << StandardShortest(value);
        EXPECT_EQ(ShortestText(value), StandardShortest(value));
    }
    EXPECT_EQ(ShortestText(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(NumberText, EveryFloatReadsBackAndMatchesTheStandardText) {
    std::mt19937 bits(21);
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        // Drawing raw bits rather than values spreads the samples over all exponents, so both
        // signs, denormals and huge numbers turn up.
        const float value = std::bit_cast<float>(static_cast<uint32_t>(bits()));
        if (!std::isfinite(value)) continue;
        const std::string text = ShortestText(value);
        ASSERT_EQ(text, StandardShortest(value)) << "bits " << std::bit_cast<uint32_t>(value);
        const std::optional<float> back = ParseFloat(text);
        ASSERT_TRUE(back.has_value()) << text;
        // Bits are compared because == would accept 0 for -0.
        ASSERT_EQ(std::bit_cast<uint32_t>(*back), std::bit_cast<uint32_t>(value)) << text;
        ++checked;
    }
    // Infinities and NaNs fill one exponent in 256, so about 780 of the 200000 draws are skipped
    // and some 199200 remain.
    EXPECT_GT(checked, 190000);
}

TEST(NumberText, WriteShortestNeverPassesTheEndItIsGiven) {
    char text[kShortestTextMax + 4];
    std::fill(std::begin(text), std::end(text), '#');
    // The full text, -1.1754944e-38, needs 14 characters and gets 5, so the writer must stop at
    // the limit and leave the '#' behind it alone.
    char* end = WriteShortest(text, text + 5, -1.17549435e-38f);
    EXPECT_EQ(end, text + 5);
    EXPECT_EQ(text[5], '#');
}

TEST(NumberText, ParsingTakesTheWholeTextAndNothingElse) {
    struct Case {
        std::string_view text;
        std::optional<float> value;
    };
    // A leading minus is accepted but a plus is not. 1e99 is too large and 1e-99 too small for a
    // float, and both give no value instead of infinity or zero; 1e-45 still fits as a denormal.
    for (auto [text, value] : {Case{"1.5", 1.5f}, Case{"-2e3", -2000.0f}, Case{".5", 0.5f}, Case{"0", 0.0f},
                               Case{"7", 7.0f}, Case{"1e-07", 1e-7f}, Case{"", std::nullopt},
                               Case{" 1", std::nullopt}, Case{"1 ", std::nullopt}, Case{"+1", std::nullopt},
                               Case{"-+1", std::nullopt}, Case{"1x", std::nullopt}, Case{"0x10", std::nullopt},
                               Case{"-", std::nullopt}, Case{"1e", std::nullopt}, Case{"1e99", std::nullopt}, Case{"1e-99", std::nullopt}, Case{"1e-45", 1e-45f},
                               Case{"--1", std::nullopt}}) {
        const std::optional<float> parsed = ParseFloat(text);
        EXPECT_EQ(parsed.has_value(), value.has_value()) << "'" << text << "'";
        if (parsed && value) {
            EXPECT_EQ(*parsed, *value) << "'" << text << "'";
        }
    }
    EXPECT_TRUE(std::isinf(*ParseFloat("inf")));
    EXPECT_TRUE(std::isnan(*ParseFloat("nan")));
    // 80 zeros and then a 1 after the point put the digit in the 81st decimal place, hence 1e-81.
    const std::string longText = "0." + std::string(80, '0') + "1";  // longer than the stack copy
    EXPECT_EQ(ParseDouble(longText), 1e-81);
    EXPECT_EQ(ParseDouble("0.1"), 0.1);
}

}  // namespace
}  // namespace rb
