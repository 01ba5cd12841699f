// Calls the simulated services owe the game, run on the main loop: the runner ticks the queue once before
// every frame with that frame's real seconds. A call posted during a tick waits for a later one, so nothing
// posted from inside a caller's own call runs before the next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Ostrelle::Platform {

class MainLoopQueue {
public:
    // fn runs at the first tick at least `delay` seconds from now (0: the next tick).
    void Post(std::function<void()> fn, double delay = 0);
    // Advances the clock by seconds and runs every call that is due, earliest first (ties in posting order).
    void Tick(double seconds);
    double Now() const { return now_; }
    std::size_t Pending() const { return calls_.size(); }
    void Clear() { calls_.clear(); }

private:
    struct Call {
        double due;
        std::uint64_t order;
        std::uint64_t tick;  // the tick during which it was posted
        std::function<void()> fn;
    };
    std::vector<Call> calls_;
    double now_ = 0;
    std::uint64_t posted_ = 0;
    std::uint64_t ticks_ = 0;
};

}  // namespace Ostrelle::Platform
