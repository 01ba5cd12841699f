// The main camera's visible world rectangle, and the portrait part of it the playfield is laid out in.
#pragma once

#include "common/Math.h"

namespace Ostrelle::Tarvix {

class CameraTools {
public:
    // The widest shape the playfield is laid out for: a phone's 9:16. A wider screen would leave the HUD
    // above the grid too little height (a cramped row at 3:4, none at all from a square on), so it gets a
    // portrait rectangle of this shape between bars: the same playfield whether a window started at a shape
    // or was resized to it from another shape at least this wide.
    static constexpr float kLayoutAspect = 9.0f / 16.0f;
    // The widest shape a saved grid may have been laid out at (earlier versions went up to 3:4).
    static constexpr float kWidestAspect = 0.75f;

    static Common::FloatRect GetScreenRect();
    // The visible rectangle narrowed about its centre to kLayoutAspect; unchanged when it is not wider.
    static Common::FloatRect PortraitPart(const Common::FloatRect& visible);
    // From now on the main camera keeps rect whole and centred, whatever shape the window takes.
    static void Frame(const Common::FloatRect& rect);
};

}  // namespace Ostrelle::Tarvix
