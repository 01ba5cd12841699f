// State of the primary pointer for the current frame. The platform layer (and the autoplay bot) push raw
// presses, moves and releases; BeginFrame turns them into per-frame state, one press or release per frame so
// that a quick tap is never lost.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "common/Math.h"

namespace Ostrelle::Common {

// One raw pointer event as the platform (or a driver) pushes it.
struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind;
    Vec2 pos;
};

class PointerInput {
public:
    using Kind = PointerEvent::Kind;

    void PushDown(Vec2 screen) { Push({Kind::Down, screen}); }
    void PushMove(Vec2 screen) { Push({Kind::Move, screen}); }
    void PushUp(Vec2 screen) { Push({Kind::Up, screen}); }
    // A queue that keeps its storage: emptied when all is read, so steady input allocates nothing.
    void Push(PointerEvent e) {
        if (head_ == queue_.size() || head_ >= 64) {
            queue_.erase(queue_.begin(), queue_.begin() + std::ptrdiff_t(head_));
            head_ = 0;
        }
        queue_.push_back(e);
    }

    // Sees every event as BeginFrame takes it from the queue, in order: what the game consumed in this frame.
    // A recorder listens here; pushing the same events before the same frames gives the same pointer states.
    void SetObserver(std::function<void(const PointerEvent&)> observer) { observer_ = std::move(observer); }

    bool GetDown() const { return down_; }       // went down this frame
    bool GetHeld() const { return held_; }       // held this frame (the frame of the press included)
    bool GetUp() const { return up_; }           // released this frame
    Vec2 Position() const { return position_; }  // pixels, y from the bottom edge

    void BeginFrame() {
        down_ = up_ = false;
        while (head_ < queue_.size()) {
            const PointerEvent e = queue_[head_++];
            if (observer_) observer_(e);
            if (e.kind == Kind::Move) {
                position_ = e.pos;
                continue;
            }
            if (e.kind == Kind::Down) {
                if (held_) continue;  // a second press while held is noise
                held_ = down_ = true;
                position_ = e.pos;
                return;
            }
            if (!held_) continue;
            held_ = false;
            up_ = true;
            position_ = e.pos;
            return;
        }
    }

private:
    std::vector<PointerEvent> queue_;
    std::size_t head_ = 0;
    std::function<void(const PointerEvent&)> observer_;
    Vec2 position_;
    bool down_ = false, held_ = false, up_ = false;
};

}  // namespace Ostrelle::Common
