// The game as the browser page's tests read it, one JSON object: turn, score, diamonds, balls, whether a
// drag aims now and whether a volley is in flight, whether the game-over screen shows, the current
// language, the bricks (position and count, in a fixed order, so two runs compare as text), every button
// that shows with its screen rectangle (pixels, y down from the top, as a page's touch lands) and every
// text that shows. The browser build exports it as tarvix_page_state().
#pragma once

#include <string>

#include "common/Scene.h"

namespace Ostrelle::Tarvix {

class PageState {
public:
    static std::string Json(const Common::Scene& scene);
};

}  // namespace Ostrelle::Tarvix
