// A playfield like the game's: camera half-height 5 at 450 x 800 (9:16), walls and floor placed by the
// controller's own start-up, the pools, the swipe input, the launcher and the scene's templates.
// Rows come out empty by default so a test places exactly the bricks and pickups it needs.
#pragma once

#include <memory>
#include <vector>

#include "app/Templates.h"
#include "common/Physics2D.h"
#include "common/Random.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "common/Sprite.h"
#include "flow/Constants.h"
#include "flow/GameManager.h"
#include "flow/Recover.h"
#include "launcher/AddBall.h"
#include "launcher/Ball.h"
#include "launcher/Block.h"
#include "launcher/InputManager.h"
#include "launcher/Player.h"

namespace Ostrelle::Tarvix::Testing {

struct PlayfieldOptions {
    bool emptyRows = true;  // no bricks or pickups from row generation
    unsigned seed = 7;
};

class Playfield {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr double kStep = 0.02;  // one physics step per frame

    std::unique_ptr<Common::Scene> scenePtr;
    Common::Scene& scene;
    GameManager* gm = nullptr;
    Player* player = nullptr;
    InputManager* input = nullptr;
    Recover* recover = nullptr;

    explicit Playfield(PlayfieldOptions options = {})
        : scenePtr((Common::Services::Reset(), Common::Random::Seed(options.seed), std::make_unique<Common::Scene>())),
          scene(*scenePtr) {
        using namespace Common;
        scene.camera.orthographicSize = 5;
        scene.camera.Resize(450, 800);

        auto wall = [&](const char* name, const std::string& tag) {
            SceneObject* o = scene.CreateObject(name);
            o->tag = tag;
            return o->AddComponent<BoxCollider2D>();
        };
        BoxCollider2D* left = wall("LeftWall", "");
        BoxCollider2D* right = wall("RightWall", "");
        BoxCollider2D* top = wall("TopWall", "");
        BoxCollider2D* floor = wall("Floor", Constants::FLOOR_TAG);
        SceneObject* background = scene.CreateObject("Background");
        background->AddComponent<SpriteRenderer>()->color = Rgba::Hex(0x1E2233);
        SceneObject* grid = scene.CreateObject("Grid");

        SceneObject* pools = scene.CreateObject("Pools");
        recover = pools->AddComponent<Recover>();
        recover->AddBallsPool = scene.CreateObject("AddBallsPool", pools);
        recover->AddDiamondsPool = scene.CreateObject("AddDiamondsPool", pools);
        recover->BrickPools = scene.CreateObject("BrickPools", pools);
        SceneObject* holders[5];
        const char* holderNames[5] = {"SquarePool", "TrianglePool", "Triangle90Pool", "Triangle180Pool",
                                      "Triangle270Pool"};
        for (int i = 0; i < 5; ++i) holders[i] = scene.CreateObject(holderNames[i], recover->BrickPools);
        recover->SquarePool = holders[0];
        recover->TrianglePool = holders[1];
        recover->Triangle90Pool = holders[2];
        recover->Triangle180Pool = holders[3];
        recover->Triangle270Pool = holders[4];

        input = scene.CreateObject("InputManager")->AddComponent<InputManager>();
        player = MakeLauncher(scene);

        gm = scene.CreateObject("GameManager")->AddComponent<GameManager>();
        gm->cellColors = {Rgba::Hex(0x3FC1C9), Rgba::Hex(0x4E9BE8), Rgba::Hex(0x7B6CF6), Rgba::Hex(0xC45BE0),
                          Rgba::Hex(0xF0567A)};
        gm->brickProbabilities = {5, 1, 1, 1, 1};
        gm->brickTemplates = MakeBrickTemplates();
        gm->addBallTemplate = MakeAddBallTemplate();
        gm->addCoinTemplate = MakeAddDiamondTemplate();
        gm->player = player;
        gm->leftWall = left;
        gm->rightWall = right;
        gm->topWall = top;
        gm->bottomWall = floor;
        gm->background = background;
        gm->gridContainer = grid;
        if (options.emptyRows) {
            gm->brickProbability = 0;
            gm->powerUpProbability = 0;
        }

        scene.WakeAll();  // the controller's start-up runs here and starts a new game
        RunFor(0.55);     // the new game hands the launcher over after 0.5 s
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
