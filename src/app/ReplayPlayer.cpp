/*
 * Steps through a recorded run one frame at a time until it ends or the played run departs from
 * it. The caller runs BeforeFrame, the scene's frame, then AfterFrame, and frame_ ties the three
 * together because AfterFrame advances it last. The cursors input_, check_ and line_ move forward
 * through the file's lists, so the lists must be in frame order. Once divergence_ is set, both
 * calls return at once and frame_ stays on the frame that differed.
 */
#include "app/ReplayPlayer.h"

#include <fmt/format.h>

#include "common/TomlText.h"

namespace Ostrelle::Tarvix {

// Both references are kept, so the file and the stream must outlive the player. The watch starts
// from the header's game number because that number is part of the line text compared later.
ReplayPlayer::ReplayPlayer(const ReplayFile& file, std::ostream& lines)
    : file_(file), lines_(lines), watch_(file.header.game) {}

namespace {
// Recorded game lines are quoted as they are in the file, line breaks and all.
std::string Said(const std::string& text) { return Common::TomlText::OneLine(text); }
}  // namespace

bool ReplayPlayer::BeforeFrame(Common::Scene& scene) {
    // end is a count: with end 3, frames 0, 1 and 2 are played and the call for frame 3 returns
    // false.
    if (divergence_ || frame_ >= file_.end) return false;
    for (; input_ < file_.inputs.size() && file_.inputs[input_].frame == frame_; ++input_) {
        const ReplayInput& in = file_.inputs[input_];
        switch (in.kind) {
            case ReplayInput::Kind::Down:
                scene.input.PushDown(in.at);
                break;
            case ReplayInput::Kind::Move:
                scene.input.PushMove(in.at);
                break;
            case ReplayInput::Kind::Up:
                scene.input.PushUp(in.at);
                break;
            case ReplayInput::Kind::Pause:
                scene.SetApplicationPaused(true);
                break;
            case ReplayInput::Kind::Resume:
                scene.SetApplicationPaused(false);
                break;
            case ReplayInput::Kind::Resize:
                scene.camera.Resize(in.width, in.height);
                break;
            case ReplayInput::Kind::Back:
                // input_ is not advanced here, so a further call stops at the same input again.
                // divergence_ stays empty: this is an end, not a difference.
                if (!onBack_) return false;
                onBack_();
                break;
        }
    }
    return true;
}

void ReplayPlayer::AfterFrame() {
    if (divergence_) return;
    // Skips what a damaged order would leave behind; Parse keeps frames in order.
    while (check_ < file_.checks.size() && file_.checks[check_].frame < frame_) ++check_;
    if (check_ < file_.checks.size() && file_.checks[check_].frame == frame_) {
        // Taken once and compared with each check recorded for this frame.
        const ReplayCheck now = GameStateCheck::Take(frame_);
        for (; check_ < file_.checks.size() && file_.checks[check_].frame == frame_; ++check_) {
            const ReplayCheck& recorded = file_.checks[check_];
            if (!(recorded == now)) {
                divergence_ = fmt::format("replay diverges at frame {}: recorded {}, played {}", frame_,
                                          recorded.Describe(), now.Describe());
                return;
            }
        }
    }
    if (auto line = watch_.Poll()) {
        lines_ << *line << "\n" << std::flush;
        // Text and frame must both match: the same line one frame late counts as a divergence.
        const bool expected = line_ < file_.lines.size() && file_.lines[line_].frame == frame_ &&
                              file_.lines[line_].text == *line;
        if (!expected) {
            divergence_ = fmt::format(
                "replay diverges at frame {}: played \"{}\", recorded {}", frame_, *line,
                line_ < file_.lines.size() ? fmt::format("\"{}\" at frame {}", Said(file_.lines[line_].text),
                                                         file_.lines[line_].frame)
                                           : std::string("no more game lines"));
            return;
        }
        ++line_;
    } else if (line_ < file_.lines.size() && file_.lines[line_].frame <= frame_) {
        // Nothing was played though a recorded line is due. Without this branch a game over
        // missing from the playback would go unnoticed until the next line or check.
        divergence_ = fmt::format("replay diverges at frame {}: recorded \"{}\", played no game over", frame_,
                                  Said(file_.lines[line_].text));
        return;
    }
    ++frame_;
}

}  // namespace Ostrelle::Tarvix
