// The report's statistics: intervals that cover a known mean as often as they claim, paired differences
// that vanish for identical series, quantiles and round ticks.
#include "app/ReportStats.h"

#include <gtest/gtest.h>

#include <random>

using namespace Ostrelle::Tarvix::BalanceReport;

namespace {

TEST(ReportStats, NinetyFivePercentIntervalsCoverAKnownMeanAboutNinetyFivePercentOfTheTime) {
    // Skewed samples (like scores), 40 games each: the percentile bootstrap's coverage is near 95 %.
    std::mt19937 rng(11);
    std::exponential_distribution<double> scores(1.0 / 50);  // mean 50
    constexpr int kSamples = 300;
    int covered = 0;
    Bootstrap bootstrap(3, 500);
    for (int i = 0; i < kSamples; ++i) {
        std::vector<double> v(40);
        for (double& x : v) x = scores(rng);
        const Interval ci = bootstrap.Of(v, Mean);
        EXPECT_LE(ci.low, ci.value);
        EXPECT_GE(ci.high, ci.value);
        covered += ci.low <= 50 && 50 <= ci.high;
    }
    // With 300 samples a true 95 % lands in this range nearly always; 80 % or 99 % would not.
    EXPECT_GE(covered, int(0.89 * kSamples));
    EXPECT_LE(covered, int(0.985 * kSamples));
}

TEST(ReportStats, TheSameSeedGivesTheSameIntervalAndAnotherSeedANearOne) {
    std::vector<double> v;
    for (int i = 0; i < 60; ++i) v.push_back(double((i * 37) % 23));
    const Interval a = Bootstrap().Of(v, Median), b = Bootstrap().Of(v, Median);
    EXPECT_EQ(a.low, b.low);
    EXPECT_EQ(a.high, b.high);
    const Interval c = Bootstrap(99).Of(v, Mean), d = Bootstrap().Of(v, Mean);
    EXPECT_NEAR(c.low, d.low, 0.5);
    EXPECT_NEAR(c.high, d.high, 0.5);
}

TEST(ReportStats, PairedDifferencesResampleSeedsTogether) {
    std::vector<double> a;
    for (int i = 0; i < 30; ++i) a.push_back(double((i * 53) % 41));
    const Interval same = Bootstrap().Difference(a, a, Mean);
    EXPECT_EQ(std::tuple(same.value, same.low, same.high), std::tuple(0.0, 0.0, 0.0));
    EXPECT_FALSE(same.ExcludesZero());
    // Three more on every seed: exactly three, however the seeds are drawn (unpaired, the spread of a
    // would blur it into a wide interval).
    std::vector<double> b = a;
    for (double& x : b) x += 3;
    const Interval shifted = Bootstrap().Difference(a, b, Mean);
    EXPECT_DOUBLE_EQ(shifted.low, 3);
    EXPECT_DOUBLE_EQ(shifted.high, 3);
    EXPECT_TRUE(shifted.ExcludesZero());
    const Interval one = Bootstrap().Of({7}, Mean);
    EXPECT_EQ(std::tuple(one.value, one.low, one.high), std::tuple(7.0, 7.0, 7.0));
}

TEST(ReportStats, QuantilesInterpolateBetweenRanks) {
    const std::vector<double> v = {9, 1, 5, 3, 7};
    struct Case {
        double p, want;
    };
    for (const Case c : {Case{0, 1}, {0.5, 5}, {1, 9}, {0.1, 1.8}, {0.9, 8.2}, {0.25, 3}})
        EXPECT_DOUBLE_EQ(Quantile(v, c.p), c.want) << c.p;
    EXPECT_DOUBLE_EQ(Median({4, 1, 3, 2}), 2.5);
    EXPECT_EQ(Quantile({}, 0.5), 0);
}

TEST(ReportStats, TicksAreRoundAndCoverTheRange) {
    struct Case {
        double lo, hi;
        int count;
        std::vector<double> want;
    };
    const Case cases[] = {
        {0, 39, 5, {0, 10, 20, 30, 40}},
        {20, 39, 5, {20, 25, 30, 35, 40}},
        {0, 1, 5, {0, 0.2, 0.4, 0.6, 0.8, 1}},
        {1, 13, 6, {0, 2, 4, 6, 8, 10, 12, 14}},
        {0, 1234, 5, {0, 500, 1000, 1500}},
        {3, 3, 5, {3, 3.2, 3.4, 3.6, 3.8, 4}},  // an empty range still gets an axis
    };
    for (const Case& c : cases) {
        const std::vector<double> got = NiceTicks(c.lo, c.hi, c.count);
        ASSERT_EQ(got.size(), c.want.size()) << c.lo << " to " << c.hi;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-9) << c.lo << " to " << c.hi;
    }
}

}  // namespace
