/*
 * Paces frames from a steady clock, which never runs backwards. NextDelta and Wait keep separate
 * time points, so measuring a frame leaves the sleep schedule untouched.
 */
#include "app/FramePacer.h"

#include <algorithm>
#include <thread>

namespace Ostrelle::Tarvix {

FramePacer::FramePacer(bool fixedStep) : fixed_(fixedStep), last_(Clock::now()), next_(last_) {}

double FramePacer::NextDelta() {
    const Clock::time_point now = Clock::now();
    const double real = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    if (fixed_) return kFixedStep;
    return std::clamp(real, 0.0, kMaxDelta);
}

void FramePacer::Wait(int fps) {
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / (fps > 0 ? fps : 60)));
    // Advancing from the previous slot rather than from now keeps small oversleeps from adding up.
    next_ += period;
    const Clock::time_point now = Clock::now();
    if (next_ + period < now) next_ = now;  // more than a frame late: start a fresh schedule
    if (next_ > now) std::this_thread::sleep_until(next_);
}

}  // namespace Ostrelle::Tarvix
