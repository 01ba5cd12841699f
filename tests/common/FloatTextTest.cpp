/*
 * Holds FloatText, FloatFromText and DoubleFromText to what std::to_chars and std::from_chars do.
 * The shared tables fix exact texts and the forms to refuse, while the random runs take seeded bit
 * patterns and compare with the standard functions, so a failure comes back on the next run. The
 * expected texts come from the platform's own charconv, which must support floating point for this
 * to build.
 */
#include "common/FloatText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>

#include "common/FloatTextCases.h"

namespace {

using Ostrelle::Common::FloatFromText;
using Ostrelle::Common::FloatText;

std::string ToChars(float v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

TEST(FloatText, WritesEachPinnedValueAsTheSavedGameKeepsItAndReadsItBack) {
    for (const auto& c : FloatTextCases::kCases) {
        EXPECT_EQ(FloatText(c.value), c.text) << c.text;
        const auto back = FloatFromText(c.text);
        ASSERT_TRUE(back) << c.text;
        // Bits are compared because -0 == 0 would let a lost sign through.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(c.value)) << c.text;
    }
}

// The table pins the forms; this holds the rule over the whole range of floats, each bit pattern alike.
TEST(FloatText, MatchesToCharsAndFromCharsOverRandomFloats) {
    std::mt19937 rng(7);
    int checked = 0;
    for (int i = 0; i < 300000; ++i) {
        const float v = std::bit_cast<float>(std::uint32_t(rng()));
        if (!std::isfinite(v)) continue;
        const std::string expected = ToChars(v);
        ASSERT_EQ(FloatText(v), expected);
        float parsed = 0;
        std::from_chars(expected.data(), expected.data() + expected.size(), parsed);
        ASSERT_EQ(FloatFromText(expected), parsed) << expected;
        ++checked;
    }
    // One bit pattern in 256 is an infinity or a NaN, so about 298800 of the 300000 draws should
    // get here; the bound catches a loop that skips too much.
    EXPECT_GT(checked, 290000);
}

TEST(FloatText, ReadsDoublesAsFromCharsDoes) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 100000; ++i) {
        const double v = std::bit_cast<double>(std::uint64_t(rng()));
        if (!std::isfinite(v)) continue;
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        const std::string text(buf, r.ptr);
        double parsed = 0;
        std::from_chars(text.data(), text.data() + text.size(), parsed);
        ASSERT_EQ(Ostrelle::Common::DoubleFromText(text), parsed) << text;
    }
    for (const char* text : FloatTextCases::kRefused) {
        const std::string_view t(text);
        if (t == "1e39" || t == "-1e39" || t == "1e-50") continue;  // out of a float's range, not a double's
        EXPECT_EQ(Ostrelle::Common::DoubleFromText(text), std::nullopt) << '"' << text << '"';
    }
    EXPECT_EQ(Ostrelle::Common::DoubleFromText("1e-400"), std::nullopt);
    EXPECT_EQ(Ostrelle::Common::DoubleFromText("0.3"), 0.3);
}

TEST(FloatText, RefusesWhatFromCharsRefusesAndReadsTheOtherFormsItTakes) {
    for (const char* text : FloatTextCases::kRefused) {
        EXPECT_EQ(FloatFromText(text), std::nullopt) << '"' << text << '"';
        const std::string_view t(text);
        float v = 0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
        // from_chars takes "inf" and "nan", and stops without an error partway through "1,5" or "1
        // ". Refusal therefore means an error, text left over or a value that is not finite.
        EXPECT_TRUE(r.ec != std::errc{} || r.ptr != t.data() + t.size() || !std::isfinite(v)) << text;
    }
    for (const auto& c : FloatTextCases::kRead) {
        EXPECT_EQ(FloatFromText(c.text), c.value) << c.text;
        // The comparison above holds for 0 against -0, so the sign is checked apart.
        EXPECT_EQ(std::signbit(*FloatFromText(c.text)), std::signbit(c.value)) << c.text;
    }
}

}  // namespace
