// The one place where SDL events become the runtime's pointer state: the left mouse button and the first
// finger down are the primary pointer. Positions are output pixels with y measured from the bottom edge.
// A finger that slides off the canvas (a page's canvas is not the whole screen) releases there.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "common/PointerInput.h"

namespace Ostrelle::Platform {

class SdlInput {
public:
    // Window size in SDL's event units (mouse coordinates) and the drawable size in pixels.
    struct Geometry {
        int windowWidth = 450, windowHeight = 800;
        int pixelWidth = 450, pixelHeight = 800;
    };

    // Pushes what the event means for the primary pointer; returns true if it was a pointer event.
    bool Translate(const SDL_Event& event, const Geometry& geometry, Common::PointerInput& input);

    // A mouse position (event units, y down) in pointer pixels (y up); the pixel's centre is used.
    static Common::Vec2 MouseToPointer(int x, int y, const Geometry& geometry);
    // A finger position (0..1 of the window, y down) in pointer pixels (y up).
    static Common::Vec2 FingerToPointer(float x, float y, const Geometry& geometry);

    bool Held() const { return mouseHeld_ || fingerHeld_; }

private:
    bool mouseHeld_ = false;
    bool fingerHeld_ = false;
    bool fingerOut_ = false;  // the steering finger left the canvas and is not lifted yet
    SDL_TouchID touch_ = 0;
    SDL_FingerID finger_ = 0;
};

}  // namespace Ostrelle::Platform
