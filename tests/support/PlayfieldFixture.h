// The game's own scene (BuildGameScene) at 450 x 800 by default (9:16, camera half-height 5): walls and floor
// placed by the controller's start-up, the pools, the swipe input, the launcher, the sounds and the
// templates, with an in-memory store and a recording audio device. Rows come out empty by default so a test
// places exactly the bricks and pickups it needs.
#pragma once

#include <memory>
#include <vector>

#include "app/GameScene.h"
#include "app/GameSettings.h"
#include "common/Physics2D.h"
#include "common/Random.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "flow/Constants.h"
#include "flow/GameManager.h"
#include "flow/Recover.h"
#include "launcher/AddBall.h"
#include "launcher/Ball.h"
#include "launcher/Block.h"
#include "launcher/InputManager.h"
#include "launcher/Player.h"
#include "support/RecordingAudio.h"

namespace Ostrelle::Tarvix::Testing {

struct PlayfieldOptions {
    bool emptyRows = true;  // no bricks or pickups from row generation
    unsigned seed = 7;
    int width = 450, height = 800;  // the screen in pixels
};

class Playfield {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr double kStep = 0.02;  // one physics step per frame

    std::shared_ptr<Ostrelle::Testing::RecordingAudio> audio =
        std::make_shared<Ostrelle::Testing::RecordingAudio>();
    std::unique_ptr<Common::Scene> scenePtr;
    Common::Scene& scene;
    GameManager* gm = nullptr;
    Player* player = nullptr;
    InputManager* input = nullptr;
    Recover* recover = nullptr;

    explicit Playfield(PlayfieldOptions options = {})
        : scenePtr((Common::Services::Reset(), Common::Services::Set<Ostrelle::Common::IAudioDevice>(audio),
                    Common::Random::Seed(options.seed), std::make_unique<Common::Scene>())),
          scene(*scenePtr) {
        scene.camera.Resize(options.width, options.height);
        GameSettings settings;
        if (options.emptyRows) {
            settings.brickProbability = 0;
            settings.powerUpProbability = 0;
        }
        BuildGameScene(scene, settings);
        scene.WakeAll();  // the controller's start-up runs here and starts a new game
        gm = GameManager::instance;
        player = gm->player;
        input = InputManager::Instance;
        recover = Recover::Instance;
        RunFor(0.55);  // the new game hands the launcher over after 0.5 s
    }
    ~Playfield() {
        scenePtr.reset();
        Common::Services::Reset();
    }

    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) scene.RunFrame(dt);
    }
    void RunFor(double seconds, double dt = kFrame) {
        const int n = int(seconds / dt + 0.5);
        Frames(n, dt);
    }
    // Physics steps, one per frame.
    void Steps(int n) { Frames(n, kStep); }
    template <class Pred>
    bool StepUntil(Pred done, int maxSteps = 2000) {
        for (int i = 0; i < maxSteps; ++i) {
            if (done()) return true;
            scene.RunFrame(kStep);
        }
        return done();
    }

    float Step() const { return gm->stepX; }
    Common::Vec3 CellCentre(int column, int row) const {
        return gm->gridContainer->TransformPoint(gm->GetPositionFromModel(column, row));
    }
    Common::Vec3 LauncherPosition() const { return player->Object().WorldPosition(); }
    float LeftWallX() const { return gm->leftWall->Object().WorldPosition().x; }
    float RightWallX() const { return gm->rightWall->Object().WorldPosition().x; }

    // As row generation does it, with a chosen count.
    Block* PlaceBrick(int column, int row, int count, int type = 0) {
        Common::SceneObject* brick = gm->GetBlockFromPool(type);
        brick->SetParent(gm->gridContainer, true);
        brick->localScale = Common::Vec3::Scale(brick->localScale, {Step(), Step(), Step()});
        brick->localPosition = gm->GetPositionFromModel(column, row);
        brick->SetActive(true);
        gm->gameObjsList.push_back(brick);
        Block* block = brick->GetComponent<Block>();
        block->_count = count;
        block->SetCount(count);
        block->SetColors(gm->cellColors, gm->colorStep);
        return block;
    }
    Common::SceneObject* PlacePickup(bool extraBall, int column, int row) {
        Common::SceneObject* pickup = extraBall ? gm->GetAddBallFromPool() : gm->GetAddDiamondFromPool();
        pickup->SetParent(gm->gridContainer, true);
        pickup->localPosition = gm->GetPositionFromModel(column, row);
        pickup->localScale = Common::Vec3::Scale(pickup->localScale, {Step(), Step(), Step()});
        gm->gameObjsList.push_back(pickup);
        return pickup;
    }

    // Sends one ball flying from a point, outside any volley.
    Ball* Launch(Common::Vec3 from, Common::Vec3 direction, std::size_t index = 0) {
        Ball* ball = player->balls.at(index);
        ball->Object().SetWorldPosition(from);
        ball->Object().SetActive(true);
        ball->Direction = direction;
        ball->Speed = player->Speed;
        return ball;
    }

    // Screen pixels of a world point.
    Common::Vec2 Screen(Common::Vec3 world) const { return scene.camera.WorldToScreenPoint(world); }
    bool Listening() const { return InputManager::OnSwipeEnded.Contains<&Player::EndFiring>(player); }
    bool Fired() const { return !Listening() && !player->spriteRenderer->enabled; }
    int ActiveBalls() const {
        int n = 0;
        for (Ball* b : player->balls) n += b->Object().ActiveSelf() ? 1 : 0;
        return n;
    }
};

}  // namespace Ostrelle::Tarvix::Testing
