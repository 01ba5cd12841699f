// Floats and the text the saved game keeps for them, as std::to_chars writes it on the desktop: the values
// from 1e-4 to 1e-3 where the plain and exponent forms trade places, ties (plain wins), negatives, the
// ends of float's range and grid positions at three window widths. Shared by the desktop test and the
// browser build's check, so both builds are held to the same text.
#pragma once

namespace FloatTextCases {

struct Case {
    float value;
    const char* text;
};

inline constexpr Case kCases[] = {
    {0x1.a36e2ep-14, "1e-04"},
    {0x1.3a92a4p-13, "0.00015"},
    {0x1.a36e2ep-13, "2e-04"},
    {0x1.0624dep-12, "0.00025"},
    {0x1.3a92a4p-12, "3e-04"},
    {0x1.a36e2ep-12, "4e-04"},
    {0x1.0624dep-11, "5e-04"},
    {0x1.3a92a4p-11, "6e-04"},
    {0x1.89374cp-11, "0.00075"},
    {0x1.d7dbf4p-11, "9e-04"},
    {0x1.05e1c2p-10, "0.000999"},
    {0x1.0624dep-10, "0.001"},
    {0x1.0667fap-10, "0.001001"},
    {0x1.47ae14p-10, "0.00125"},
    {-0x1.a36e2ep-14, "-1e-04"},
    {-0x1.0624dep-11, "-5e-04"},
    {-0x1.0624dep-10, "-0.001"},
    {0x1.4f8b58p-17, "1e-05"},
    {0x1.77cf44p-22, "3.5e-07"},
    {0x1.b38fb8p-127, "1e-38"},
    {0x1p-126, "1.1754944e-38"},
    {0x1p-149, "1e-45"},
    {0x0p+0, "0"},
    {-0x0p+0, "-0"},
    {0x1p+0, "1"},
    {-0x1p+0, "-1"},
    {0x1.99999ap-4, "0.1"},
    {0x1.555556p-2, "0.33333334"},
    {-0x1.555556p-1, "-0.6666667"},
    {0x1.9p+6, "100"},
    {0x1.f4p+9, "1000"},
    {0x1.81c8p+13, "12345"},
    {0x1.e24p+16, "123456"},
    {0x1.2d687p+20, "1234567"},
    {0x1.78c29cp+23, "12345678"},
    {0x1.d6f346p+26, "123456792"},
    {0x1.dcd65p+29, "1e+09"},
    {0x1.bf08ecp+33, "1.5e+10"},
    {0x1.c6bf52p+49, "1e+15"},
    {0x1.1c3794p+53, "1e+16"},
    {0x1.fffffep+127, "3.4028235e+38"},
    {-0x1.166666p+1, "-2.175"},
    {0x1.2p-1, "0.5625"},
    {-0x1.2p-1, "-0.5625"},
    {0x1.47ae14p-7, "0.01"},
    {0x1p-4, "0.0625"},
    {0x1.8bp+3, "12.34375"},
    {0x1.4p-1, "0.625"},
    {0x1.4p+1, "2.5"},
    {0x1.18p+2, "4.375"},
    {-0x1.4p-1, "-0.625"},
    {-0x1.4p+0, "-1.25"},
    {-0x1.18p+2, "-4.375"},
    {-0x1.68p+2, "-5.625"},
    {0x1p-1, "0.5"},
    {0x1p+1, "2"},
    {0x1.cp+1, "3.5"},
    {-0x1p-1, "-0.5"},
    {-0x1p+0, "-1"},
    {-0x1.cp+1, "-3.5"},
    {-0x1.2p+2, "-4.5"},
    {0x1.1c71c8p+0, "1.1111112"},
    {0x1.1c71c8p+2, "4.4444447"},
    {0x1.f1c71ep+2, "7.777778"},
    {-0x1.1c71c8p+0, "-1.1111112"},
    {-0x1.1c71c8p+1, "-2.2222223"},
    {-0x1.f1c71ep+2, "-7.777778"},
    {-0x1.4p+3, "-10"},
};

// Texts the reading refuses (as from_chars over the whole text does), and a few it takes.
inline constexpr const char* kRefused[] = {"", "-", ".", "+1", " 1", "1 ", "1e", "1e+", "e5", "0x1p3", "1,5",
                                           "inf", "nan", "--1", "1..2", "1e39", "-1e39", "1e-50", "1.5f"};
inline constexpr Case kRead[] = {{0.5f, ".5"}, {5.0f, "5."}, {-0.0f, "-0"}, {2.5e-3f, "25E-4"},
                                 {0.0f, "0e999"}, {1e-45f, "1e-45"}, {3.4028235e38f, "3.4028235e38"}};

}  // namespace FloatTextCases
