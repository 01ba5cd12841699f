/*
 * Computes the averages, quantiles, resampled intervals and axis ticks the report needs. Both
 * interval methods work alike: take the statistic of the real data, repeat it on samples drawn
 * with Below, then read the ends off the sorted spread with Quantile. Each draw advances the
 * generator's state, so a second call on the same Bootstrap gives other draws than the first.
 */
#include "app/ReportStats.h"

#include <algorithm>
#include <cmath>

namespace Ostrelle::Tarvix::BalanceReport {

double Mean(const std::vector<double>& values) {
    if (values.empty()) return 0;
    double sum = 0;
    for (double v : values) sum += v;
    return sum / double(values.size());
}

// Takes a copy because the selection reorders it. For 10, 20, 30, 40 and p = 0.25 the position is
// 0.75, so the result lies three quarters of the way from 10 to 20: 17.5.
double Quantile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    const double at = std::clamp(p, 0.0, 1.0) * double(values.size() - 1);
    const std::size_t below = std::size_t(std::floor(at));
    // Two partial sorts rather than a whole one: the bootstrap takes thousands of these.
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(below), values.end());
    const double low = values[below];
    if (below + 1 >= values.size() || at == double(below)) return low;
    // The selection left nothing smaller than low after it, so the minimum of that part is the
    // next rank.
    const double high = *std::min_element(values.begin() + std::ptrdiff_t(below) + 1, values.end());
    return low + (high - low) * (at - double(below));
}

double Median(const std::vector<double>& values) { return Quantile(values, 0.5); }

std::uint64_t Bootstrap::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

Interval Bootstrap::Of(const std::vector<double>& values, const Statistic& statistic) {
    Interval out;
    out.value = out.low = out.high = statistic(values);
    // One value resampled is the same value again, so the interval stays at the estimate.
    if (values.size() < 2) return out;
    std::vector<double> draws(static_cast<std::size_t>(resamples_)), sample(values.size());
    for (double& d : draws) {
        for (double& s : sample) s = values[Below(values.size())];
        d = statistic(sample);
    }
    out.low = Quantile(draws, 0.025);
    out.high = Quantile(draws, 0.975);
    return out;
}

Interval Bootstrap::Difference(const std::vector<double>& a, const std::vector<double>& b,
                               const Statistic& statistic) {
    Interval out;
    out.value = out.low = out.high = statistic(b) - statistic(a);
    const std::size_t n = std::min(a.size(), b.size());
    if (n < 2) return out;
    std::vector<double> draws(static_cast<std::size_t>(resamples_)), sa(n), sb(n);
    for (double& d : draws) {
        for (std::size_t i = 0; i < n; ++i) {
            // One pick serves both sides. Separate picks would break the pairs and bring the
            // variation between seeds back into the interval.
            const std::size_t pick = Below(n);
            sa[i] = a[pick];
            sb[i] = b[pick];
        }
        d = statistic(sb) - statistic(sa);
    }
    out.low = Quantile(draws, 0.025);
    out.high = Quantile(draws, 0.975);
    return out;
}

std::vector<double> NiceTicks(double lo, double hi, int count) {
    // Equal ends would give a step of zero, so the range is widened to 1.
    if (!(hi > lo)) hi = lo + 1;
    const double rough = (hi - lo) / std::max(1, count);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // Used when 5 times the power is still too small: 0 to 37 with count 5 needs 7.4 per step, so
    // the step is 10 and the ticks run from 0 to 40.
    double step = power * 10;
    for (double m : {1.0, 2.0, 5.0})
        if (rough <= m * power * (1 + 1e-9)) {
            step = m * power;
            break;
        }
    std::vector<double> ticks;
    const double first = std::floor(lo / step + 1e-9) * step, last = std::ceil(hi / step - 1e-9) * step;
    // The slack keeps the last tick despite rounding in the sums, and a tick that is almost zero
    // becomes exactly 0.
    for (double t = first; t <= last + step * 1e-6; t += step) ticks.push_back(std::abs(t) < step * 1e-9 ? 0 : t);
    return ticks;
}

}  // namespace Ostrelle::Tarvix::BalanceReport
