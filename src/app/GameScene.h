// Builds the game scene: camera, playfield objects, templates, controllers and screens, from the defaults.
#pragma once

#include "common/Scene.h"

namespace Ostrelle::Tarvix {

void BuildGameScene(Common::Scene& scene);

}  // namespace Ostrelle::Tarvix
