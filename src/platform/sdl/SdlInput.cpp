#include "platform/sdl/SdlInput.h"

#include <algorithm>

namespace Ostrelle::Platform {

using Common::Vec2;

namespace {
bool Inside(float x, float y) { return x >= 0 && x <= 1 && y >= 0 && y <= 1; }
}  // namespace

Vec2 SdlInput::MouseToPointer(int x, int y, const Geometry& g) {
    const float kx = g.windowWidth > 0 ? float(g.pixelWidth) / float(g.windowWidth) : 1.0f;
    // For a 450 x 800 window drawn at 900 x 1600 both factors are 2: the mouse at (10, 0) gives
    // (21, 1599). A window size of zero falls back to 1 and so avoids a division by zero.
    const float ky = g.windowHeight > 0 ? float(g.pixelHeight) / float(g.windowHeight) : 1.0f;
    return {(float(x) + 0.5f) * kx, float(g.pixelHeight) - (float(y) + 0.5f) * ky};
}

Vec2 SdlInput::FingerToPointer(float x, float y, const Geometry& g) {
    return {x * float(g.pixelWidth), (1.0f - y) * float(g.pixelHeight)};
}

bool SdlInput::Translate(const SDL_Event& e, const Geometry& g, Common::PointerInput& input) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches come in as finger events; SDL's mouse copies of them would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            const Vec2 p = MouseToPointer(e.button.x, e.button.y, g);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                if (fingerHeld_) return false;
                mouseHeld_ = true;
                input.PushDown(p);
            } else {
                if (!mouseHeld_) return false;
                mouseHeld_ = false;
                input.PushUp(p);
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || fingerHeld_) return false;
            input.PushMove(MouseToPointer(e.motion.x, e.motion.y, g));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;  // SDL's touch copy of the mouse
            const Vec2 p = FingerToPointer(e.tfinger.x, e.tfinger.y, g);
            if (e.type == SDL_FINGERDOWN) {
                // Only the first finger steers, also while it rests outside after leaving the canvas.
                if (fingerHeld_ || fingerOut_ || mouseHeld_) return false;
                fingerHeld_ = true;
                touch_ = e.tfinger.touchId;
                finger_ = e.tfinger.fingerId;
                input.PushDown(p);
                return true;
            }
            if (e.tfinger.touchId != touch_ || e.tfinger.fingerId != finger_) return false;
            if (fingerOut_) {
                if (e.type == SDL_FINGERUP) fingerOut_ = false;
                return false;
            }
            if (!fingerHeld_) return false;
            if (e.type == SDL_FINGERMOTION && Inside(e.tfinger.x, e.tfinger.y)) {
                input.PushMove(p);
                return true;
            }
            // Lifted, or gone past the canvas's edge (a browser keeps reporting a finger that left the
            // page's canvas): the swipe ends where the finger last was on the canvas.
            fingerHeld_ = false;
            fingerOut_ = e.type == SDL_FINGERMOTION;
            input.PushUp(
                FingerToPointer(std::clamp(e.tfinger.x, 0.0f, 1.0f), std::clamp(e.tfinger.y, 0.0f, 1.0f), g));
            return true;
        }
        default:
            return false;
    }
}

}  // namespace Ostrelle::Platform
