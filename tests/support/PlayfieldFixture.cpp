/*
 * Builds the real game scene, runs it until the launcher is ready, and places single bricks and
 * pickups on the grid. The constructor fills the pointers the other methods work through. Placed
 * objects come from the controller's pools and join its gameObjsList, as generated rows do.
 */
#include "support/PlayfieldFixture.h"

#include "flow/GameManager.h"

namespace Ostrelle::Tarvix::Testing {

// The comma expression resets and fills the services before the scene is made; audio is declared
// ahead of scenePtr, so it already exists here.
Playfield::Playfield(PlayfieldOptions options)
    : scenePtr((Common::Services::Reset(), Common::Services::Set<Ostrelle::Common::IAudioDevice>(audio),
                Common::Random::Seed(options.seed), std::make_unique<Common::Scene>())),
      scene(*scenePtr) {
    scene.camera.Resize(options.width, options.height);
    GameSettings settings;
    // Set before the build, because the new game starts within WakeAll.
    if (options.emptyRows) {
        settings.brickProbability = 0;
        settings.powerUpProbability = 0;
    }
    BuildGameScene(scene, settings);
    scene.WakeAll();  // the controller's start-up runs here and starts a new game
    gm = GameManager::instance;
    state = gm;
    player = gm->player;
    input = InputManager::Instance;
    recover = Recover::Instance;
    // 0.55 s is 33 frames of 1/60 s, just past the handover.
    RunFor(0.55);  // the new game hands the launcher over after 0.5 s
}

Common::Vec3 Playfield::CellCentre(int column, int row) const {
    return gm->gridContainer->TransformPoint(gm->GetPositionFromModel(column, row));
}

Block* Playfield::PlaceBrick(int column, int row, int count, int type) {
    Common::SceneObject* brick = gm->GetBlockFromPool(type);
    brick->SetParent(gm->gridContainer, true);
    brick->SetLocalScale(Common::Vec3::Scale(brick->LocalScale(), {Step(), Step(), Step()}));
    brick->SetLocalPosition(gm->GetPositionFromModel(column, row));
    brick->SetActive(true);
    gm->gameObjsList.push_back(brick);
    Block* block = brick->GetComponent<Block>();
    block->_count = count;
    block->SetCount(count);
    block->SetColors(gm->cellColors, gm->colorStep);
    return block;
}

// Makes no SetActive call, unlike PlaceBrick, so the pickup keeps the active state the pool gave
// it.
Common::SceneObject* Playfield::PlacePickup(bool extraBall, int column, int row) {
    Common::SceneObject* pickup = extraBall ? gm->GetAddBallFromPool() : gm->GetAddDiamondFromPool();
    pickup->SetParent(gm->gridContainer, true);
    pickup->SetLocalPosition(gm->GetPositionFromModel(column, row));
    pickup->SetLocalScale(Common::Vec3::Scale(pickup->LocalScale(), {Step(), Step(), Step()}));
    gm->gameObjsList.push_back(pickup);
    return pickup;
}

}  // namespace Ostrelle::Tarvix::Testing
