// State of the primary pointer for the current frame. The platform layer (and the autoplay bot) push raw
// presses, moves and releases; BeginFrame turns them into per-frame state, one press or release per frame so
// that a quick tap is never lost.
#pragma once

#include <deque>

#include "common/Math.h"

namespace Ostrelle::Common {

class PointerInput {
public:
    void PushDown(Vec2 screen) { queue_.push_back({Kind::Down, screen}); }
    void PushMove(Vec2 screen) { queue_.push_back({Kind::Move, screen}); }
    void PushUp(Vec2 screen) { queue_.push_back({Kind::Up, screen}); }

    bool GetDown() const { return down_; }       // went down this frame
    bool GetHeld() const { return held_; }       // held this frame (the frame of the press included)
    bool GetUp() const { return up_; }           // released this frame
    Vec2 Position() const { return position_; }  // pixels, y from the bottom edge

    void BeginFrame() {
        down_ = up_ = false;
        while (!queue_.empty()) {
            const Raw e = queue_.front();
            if (e.kind == Kind::Move) {
                position_ = e.pos;
                queue_.pop_front();
                continue;
            }
            if (e.kind == Kind::Down) {
                if (held_) {
                    queue_.pop_front();
                    continue;
                }  // a second press while held is noise
                held_ = down_ = true;
                position_ = e.pos;
                queue_.pop_front();
                return;
            }
            if (!held_) {
                queue_.pop_front();
                continue;
            }
            held_ = false;
            up_ = true;
            position_ = e.pos;
            queue_.pop_front();
            return;
        }
    }

private:
    enum class Kind { Down, Move, Up };
    struct Raw {
        Kind kind;
        Vec2 pos;
    };
    std::deque<Raw> queue_;
    Vec2 position_;
    bool down_ = false, held_ = false, up_ = false;
};

}  // namespace Ostrelle::Common
