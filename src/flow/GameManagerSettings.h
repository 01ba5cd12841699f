// The controller's scene settings with their defaults, in one place: GameManager carries them as its own
// fields, and the app's settings file starts from them.
#pragma once

#include <vector>

#include "common/Math.h"

namespace Ostrelle::Tarvix {

struct GameManagerSettings {
    int colorStep = 10;
    std::vector<Common::Rgba> cellColors;  // the palette: scene data
    float speed = 10;
    float spawnFrequency = 0.25f;
    int numberOfRow = 8;
    int numberOfColumn = 7;
    int startMinCellCount = 1;
    int nTurnToUpgradeMaxCellCount = 1;
    int upgradeMaxCellCount = 2;
    int nTurnToUpgradeMinCellCount = 4;
    int upgradeMinCellCount = 1;
    float brickProbability = 0.3f;
    float powerUpProbability = 0.1f;
    float emptyProbabilty = 0.2f;
    float addBallProbability = 0.75f;
    std::vector<int> brickProbabilities;  // one weight per brick template: scene data
};

}  // namespace Ostrelle::Tarvix
