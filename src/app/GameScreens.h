// The screen layout of the game scene: the HUD, the game-over screen and the resume prompt on one canvas
// that is fitted to the screen's shape, with a band kept free for the banner at the bottom.
#pragma once

#include "app/GameSettings.h"
#include "common/Scene.h"

namespace Ostrelle::Tarvix {

// Call after the playfield is built (the HUD sits above its top wall).
void BuildGameScreens(Common::Scene& scene, const GameSettings& settings);

}  // namespace Ostrelle::Tarvix
