// Builds the game scene: camera, playfield objects, templates, controllers and screens.
#pragma once

#include "app/GameSettings.h"
#include "common/Scene.h"

namespace Ostrelle::Tarvix {

void BuildGameScene(Common::Scene& scene, const GameSettings& settings);
inline void BuildGameScene(Common::Scene& scene) { BuildGameScene(scene, GameSettings{}); }

}  // namespace Ostrelle::Tarvix
