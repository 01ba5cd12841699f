// The game's one seeded random source. Integer ranges exclude the upper bound, float ranges include both.
// The mapping from the generator's bits is our own, so a seed gives the same game with any standard library.
#pragma once

#include <cstdint>
#include <deque>
#include <random>

namespace Ostrelle::Common {

class Random {
public:
    static void Seed(std::uint64_t seed) {
        engine_.seed(seed);
        forced_.clear();
    }

    // Tests: the next draws return these values as they stand (ints are truncated), in order.
    static void ForceNext(double value) { forced_.push_back(value); }

    // [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive) {
        if (!forced_.empty()) return int(Pop());
        if (maxExclusive <= minInclusive) return minInclusive;
        const std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - minInclusive);
        // Rejection keeps the draw uniform for any span.
        const std::uint64_t limit = (std::uint64_t(1) << 32) - ((std::uint64_t(1) << 32) % span);
        std::uint64_t r;
        do {
            r = engine_();
        } while (r >= limit);
        return int(std::int64_t(minInclusive) + std::int64_t(r % span));
    }

    // [minInclusive, maxInclusive]: both ends can be drawn.
    static float Range(float minInclusive, float maxInclusive) {
        if (!forced_.empty()) return float(Pop());
        const double u = double(engine_()) / double(0xFFFFFFFFu);
        return float(double(minInclusive) + (double(maxInclusive) - double(minInclusive)) * u);
    }

    static float value() { return Range(0.0f, 1.0f); }

private:
    static double Pop() {
        const double v = forced_.front();
        forced_.pop_front();
        return v;
    }
    static inline std::mt19937 engine_{5489u};
    static inline std::deque<double> forced_;
};

}  // namespace Ostrelle::Common
