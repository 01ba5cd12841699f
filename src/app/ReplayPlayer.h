// Plays a replay back into a scene: before each frame the inputs recorded for it, after it the recorded
// checks and game lines compared with what this build did. The first difference ends the playback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "app/GameStateCheck.h"
#include "app/ReplayFile.h"
#include "common/Scene.h"

namespace Ostrelle::Tarvix {

class ReplayPlayer {
public:
    // Game lines are written to lines as the game-over screens open, as the bot writes them.
    ReplayPlayer(const ReplayFile& file, std::ostream& lines);

    // What a recorded back key does (the game's own back action); without one it ends the playback.
    void SetBackAction(std::function<void()> onBack) { onBack_ = std::move(onBack); }
    // Before each frame; false once the recorded run is over.
    bool BeforeFrame(Common::Scene& scene);
    void AfterFrame();

    bool Diverged() const { return divergence_.has_value(); }
    // "replay diverges at frame N: ..." once a check or line differs.
    const std::optional<std::string>& Divergence() const { return divergence_; }
    std::uint64_t Frame() const { return frame_; }

private:
    const ReplayFile& file_;
    std::ostream& lines_;
    std::function<void()> onBack_;
    GameOverWatch watch_;
    std::uint64_t frame_ = 0;
    std::size_t input_ = 0, check_ = 0, line_ = 0;
    std::optional<std::string> divergence_;
};

}  // namespace Ostrelle::Tarvix
