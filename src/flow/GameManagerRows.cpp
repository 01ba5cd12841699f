// Row generation and difficulty.
#include "common/Log.h"
#include "common/Random.h"
#include "common/SceneObject.h"
#include "flow/GameManager.h"
#include "launcher/Block.h"

namespace Ostrelle::Tarvix {

using namespace Common;

// Rolls each column of row 0 independently. The draw spans the sum of the three weights, so they
// need not add up to 1: with 0.3, 0.1 and 0.2, a roll under 0.3 gives a brick, one from there to
// 0.4 a pickup, and the rest an empty cell.
void GameManager::CreateLine() {
    for (int i = 0; i < numberOfColumn; ++i) {
        const float r = Random::Range(0.0f, maxSpawnProbability);
        if (r < brickProbability)
            CreateBrick(i, 0);
        else if (r < brickProbability + powerUpProbability)
            CreatePowerUp(i, 0);
    }
}

void GameManager::CreateBrick(int x, int y) {
    int r = Random::Range(0, AllBlockProbability);
    int chosen = 0;
    // Subtracts weights until the draw is used up: with weights 50, 30 and 20, a draw of 60 leaves
    // 10, then -20, and picks index 1.
    for (std::size_t i = 0; i < brickProbabilities.size(); ++i) {
        r -= brickProbabilities[i];
        if (r <= 0) {
            chosen = int(i);
            break;
        }
    }
    SceneObject* brick = GetBlockFromPool(chosen);
    Log::Debug("brick {}", brick->name);
    brick->SetParent(gridContainer, true);
    // This multiplies the current scale, so the brick must arrive at its template's scale, not one
    // already multiplied by a step.
    brick->SetLocalScale(Vec3::Scale(brick->LocalScale(), {stepX, stepX, stepX}));
    brick->SetLocalPosition(GetPositionFromModel(x, y));
    brick->SetActive(true);
    gameObjsList.push_back(brick);

    const int n = Random::Range(currentMinCellCount, currentMaxCellCount + 1);
    Block* block = brick->GetComponent<Block>();
    block->_count = n;
    block->SetCount(n);
    block->SetColors(cellColors, colorStep);
}

void GameManager::CreatePowerUp(int x, int y) {
    const float v = Random::Range(0.0f, 1.0f);
    SceneObject* pickup = v < addBallProbability ? GetAddBallFromPool() : GetAddDiamondFromPool();
    pickup->SetParent(gridContainer, true);
    pickup->SetLocalPosition(GetPositionFromModel(x, y));
    pickup->SetLocalScale(Vec3::Scale(pickup->LocalScale(), {stepX, stepX, stepX}));
    gameObjsList.push_back(pickup);
}

// Both intervals must be nonzero, as they divide. With the defaults, a call on turn 4 raises both
// bounds, one on turn 5 only the maximum.
void GameManager::UpgradeDifficulty() {
    if (nTurn % nTurnToUpgradeMinCellCount == 0) currentMinCellCount += upgradeMinCellCount;
    if (nTurn % nTurnToUpgradeMaxCellCount == 0) currentMaxCellCount += upgradeMaxCellCount;
}

}  // namespace Ostrelle::Tarvix
