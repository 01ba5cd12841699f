// The frame and physics clocks. One scene runs at a time, so the clocks are class-wide like the engine's.
#pragma once

#include <cstdint>

namespace Ostrelle::Common {

class Time {
public:
    // Seconds of the current frame (the physics step length inside physics steps).
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    // Seconds of the current frame in real time, also while the game is paused (dialog animations).
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    // Game time in seconds at the start of the current frame. Kept in double so sums of 1/60 stay exact
    // enough.
    static double time() { return time_; }
    static std::uint64_t frameCount() { return frameCount_; }
    // Physics steps taken since the program started, across scenes: never the same for two steps.
    static std::uint64_t fixedStepCount() { return fixedStepCount_; }
    static int targetFrameRate() { return targetFrameRate_; }

    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s; }

    // Tolerance for "is this wait over": 3 frames of 1/60 s end a 0.05 s wait even when the sum rounds low.
    static constexpr double kEpsilon = 1e-6;

private:
    friend class Scene;
    static void Reset() {
        deltaTime_ = 0;
        unscaledDeltaTime_ = 0;
        time_ = 0;
        frameCount_ = 0;
        inFixedStep_ = false;
        fixedDeltaTime_ = 0.02f;
        targetFrameRate_ = -1;
    }
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline double time_ = 0;
    static inline std::uint64_t frameCount_ = 0;
    static inline std::uint64_t fixedStepCount_ = 0;
    static inline int targetFrameRate_ = -1;
    static inline bool inFixedStep_ = false;
};

}  // namespace Ostrelle::Common
