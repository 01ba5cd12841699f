// Frame timing for the runner: the delta of each frame (exactly 1/60 s with a fixed step, else the real
// time since the last frame capped at 0.1 s) and, for windowed runs, sleeping to the target frame rate.
#pragma once

#include <chrono>

namespace Ostrelle::Tarvix {

class FramePacer {
public:
    static constexpr double kFixedStep = 1.0 / 60.0;
    static constexpr double kMaxDelta = 0.1;

    explicit FramePacer(bool fixedStep);
    // Seconds the coming frame advances the game.
    double NextDelta();
    // Sleeps until the next frame's slot at fps frames per second (fps <= 0: 60). Never sleeps more than a
    // frame, and a late frame moves the schedule instead of causing a burst of catch-up frames.
    void Wait(int fps);

private:
    using Clock = std::chrono::steady_clock;
    bool fixed_;
    Clock::time_point last_;
    Clock::time_point next_;
};

}  // namespace Ostrelle::Tarvix
