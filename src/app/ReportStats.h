// The balance report's statistics: quantiles, bootstrap confidence intervals over games (plain, and paired
// over seeds for a compare) and round axis ticks. The resampling draws from its own seeded generator, so a
// report over the same games always shows the same intervals.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Ostrelle::Tarvix::BalanceReport {

// An estimate with its 95 % interval.
struct Interval {
    double value = 0, low = 0, high = 0;
    bool ExcludesZero() const { return low > 0 || high < 0; }
};

using Statistic = std::function<double(const std::vector<double>&)>;

double Mean(const std::vector<double>& values);
// Linear between the two nearest ranks (the common "type 7"); p from 0 to 1. 0 for no values.
double Quantile(std::vector<double> values, double p);
double Median(const std::vector<double>& values);

// Resamples the values with replacement and takes the 2.5 and 97.5 percentiles of the statistic.
class Bootstrap {
public:
    // Resamples enough that the interval's ends move by well under their own width between seeds.
    static constexpr int kResamples = 2000;
    static constexpr std::uint64_t kSeed = 0x5EED'BA1A'9CEu;

    explicit Bootstrap(std::uint64_t seed = kSeed, int resamples = kResamples)
        : state_(seed), resamples_(resamples) {}

    Interval Of(const std::vector<double>& values, const Statistic& statistic);
    // a[i] and b[i] come from the same seed: the seeds are resampled, each bringing both of its games. The
    // interval is of statistic(b) - statistic(a).
    Interval Difference(const std::vector<double>& a, const std::vector<double>& b, const Statistic& statistic);

private:
    std::uint64_t Next();  // splitmix64: the same draws on every platform and standard library
    std::size_t Below(std::size_t n) { return std::size_t(Next() % n); }

    std::uint64_t state_;
    int resamples_;
};

// Round ticks from at most lo to at least hi, about count of them, steps of 1, 2 or 5 times a power of ten.
std::vector<double> NiceTicks(double lo, double hi, int count = 5);

}  // namespace Ostrelle::Tarvix::BalanceReport
