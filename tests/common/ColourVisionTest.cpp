/*
 * Checks the colour measurements in the order they build on each other: contrast, the CIEDE2000
 * difference between Lab colours, the conversion from sRGB to Lab, and the simulated views of
 * colour deficiencies. The last test chains them, simulating two colours, converting both to Lab
 * and taking their difference, so an error in an earlier step can also show up there.
 */
#include "common/ColourVision.h"

#include <gtest/gtest.h>

namespace {

using Ostrelle::Common::ColourVision;
using Ostrelle::Common::Rgba;
using Lab = ColourVision::Lab;
using D = ColourVision::Deficiency;

TEST(ColourVision, ContrastFollowsWcag) {
    // White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21; the swapped
    // call shows that the order of the colours does not matter.
    EXPECT_NEAR(ColourVision::Contrast(Rgba::Hex(0xFFFFFF), Rgba::Hex(0x000000)), 21.0, 1e-9);
    EXPECT_NEAR(ColourVision::Contrast(Rgba::Hex(0x000000), Rgba::Hex(0xFFFFFF)), 21.0, 1e-9);
    // #767676 is the lightest grey that keeps 4.5:1 with white.
    EXPECT_GE(ColourVision::Contrast(Rgba::Hex(0xFFFFFF), Rgba::Hex(0x767676)), 4.5);
    // One step lighter than #767676 falls just short, at about 4.48, so the two checks enclose the
    // limit tightly.
    EXPECT_LT(ColourVision::Contrast(Rgba::Hex(0xFFFFFF), Rgba::Hex(0x777777)), 4.5);
}

// Pairs from Sharma, Wu and Dalal's CIEDE2000 test data, chosen for the formula's traps: the hue mean across
// 0/360 degrees, the blue-region rotation term, grey against colour, and a large difference.
TEST(ColourVision, DeltaE2000MatchesThePublishedTestData) {
    struct Case {
        Lab a, b;
        double expected;
    };
    const Case cases[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, 3.1571, -77.2803}, {50.0, 0.0, -82.7485}, 2.8615},
        {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
        {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0011}, 7.2195},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ColourVision::DeltaE2000(c.a, c.b), c.expected, 1e-4);
        // The hue mean and hue difference branch on which hue is larger, so the swapped order can
        // take another path and must still agree.
        EXPECT_NEAR(ColourVision::DeltaE2000(c.b, c.a), c.expected, 1e-4) << "symmetric";
    }
}

TEST(ColourVision, LabOfTheSrgbPrimariesUnderD65) {
    const Lab white = ColourVision::ToLab(Rgba::Hex(0xFFFFFF));
    EXPECT_NEAR(white.L, 100, 1e-3);
    // White is the reference point of the conversion, so both colour axes must vanish; a
    // mismatched white point would tint it.
    EXPECT_NEAR(white.a, 0, 1e-3);
    EXPECT_NEAR(white.b, 0, 1e-3);
    const Lab red = ColourVision::ToLab(Rgba::Hex(0xFF0000));
    EXPECT_NEAR(red.L, 53.24, 0.05);
    EXPECT_NEAR(red.a, 80.09, 0.05);
    EXPECT_NEAR(red.b, 67.20, 0.05);
}

// The dichromat views keep greys grey, and fold the pairs each deficiency is known to confuse.
TEST(ColourVision, SimulationsFoldTheConfusedPairsAndKeepGreys) {
    for (const D d : {D::Protanopia, D::Deuteranopia, D::Tritanopia}) {
        const Rgba grey = ColourVision::Simulate(Rgba::Hex(0x808080), d);
        EXPECT_NEAR(grey.r, grey.g, 0.01);
        EXPECT_NEAR(grey.g, grey.b, 0.01);
    }
    // The difference between two colours as seen with the given deficiency; D::None supplies the
    // baseline for the comparisons below.
    auto apart = [](Rgba x, Rgba y, D d) {
        return ColourVision::DeltaE2000(ColourVision::ToLab(ColourVision::Simulate(x, d)),
                                        ColourVision::ToLab(ColourVision::Simulate(y, d)));
    };
    const Rgba red = Rgba::Hex(0xD03030), green = Rgba::Hex(0x708A00);
    EXPECT_GT(apart(red, green, D::None), 30);
    // A fixed limit here, while the other two deficiencies are only required to halve the
    // unsimulated difference.
    EXPECT_LT(apart(red, green, D::Deuteranopia), 12);
    EXPECT_LT(apart(red, green, D::Protanopia), apart(red, green, D::None) / 2);
    const Rgba blue = Rgba::Hex(0x3F7FBF), teal = Rgba::Hex(0x2E8C7E);
    EXPECT_LT(apart(blue, teal, D::Tritanopia), apart(blue, teal, D::None) / 2);
}

}  // namespace
