// The main camera's visible world rectangle, and the portrait part of it the playfield is laid out in.
#pragma once

#include "common/Math.h"

namespace Ostrelle::Tarvix {

class CameraTools {
public:
    // The widest shape the playfield is laid out for. A wider screen leaves the HUD above the grid too little
    // height (none at all from a square on), so it gets a portrait rectangle of this shape between bars.
    static constexpr float kWidestAspect = 0.75f;

    static Common::FloatRect GetScreenRect();
    // The visible rectangle narrowed about its centre to kWidestAspect; unchanged when it is not wider.
    static Common::FloatRect PortraitPart(const Common::FloatRect& visible);
    // From now on the main camera keeps rect whole and centred, whatever shape the window takes.
    static void Frame(const Common::FloatRect& rect);
};

}  // namespace Ostrelle::Tarvix
