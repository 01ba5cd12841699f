#include "platform/simulated/MainLoopQueue.h"

#include <algorithm>

namespace Ostrelle::Platform {

namespace {
// 3 frames of 1/60 s end a 0.05 s wait even when the sum rounds low.
constexpr double kEpsilon = 1e-6;
}  // namespace

void MainLoopQueue::Post(std::function<void()> fn, double delay) {
    calls_.push_back({now_ + std::max(0.0, delay), posted_++, ticks_, std::move(fn)});
}

void MainLoopQueue::Tick(double seconds) {
    now_ += std::max(0.0, seconds);
    const std::uint64_t thisTick = ++ticks_;
    // One due call at a time: a call may post more (they wait: posted during this tick) or clear the queue.
    while (true) {
        auto best = calls_.end();
        for (auto it = calls_.begin(); it != calls_.end(); ++it) {
            if (it->tick == thisTick || it->due > now_ + kEpsilon) continue;
            if (best == calls_.end() || it->due < best->due ||
                (it->due == best->due && it->order < best->order))
                best = it;
        }
        if (best == calls_.end()) return;
        std::function<void()> fn = std::move(best->fn);
        calls_.erase(best);
        fn();
    }
}

}  // namespace Ostrelle::Platform
