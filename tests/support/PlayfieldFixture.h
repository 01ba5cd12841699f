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
#include "flow/GameState.h"
#include "flow/Recover.h"
#include "launcher/AddBall.h"
#include "launcher/Ball.h"
#include "launcher/Block.h"
#include "launcher/InputManager.h"
#include "launcher/Player.h"
#include "support/RecordingAudio.h"

namespace Ostrelle::Tarvix {
class GameManager;
}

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
    GameManager* gm = nullptr;   // the controller: include flow/GameManager.h to use it
    GameState* state = nullptr;  // the same object, as the state other folders read
    Player* player = nullptr;
    InputManager* input = nullptr;
    Recover* recover = nullptr;

    explicit Playfield(PlayfieldOptions options = {});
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

    float Step() const { return state->stepX; }
    Common::Vec3 CellCentre(int column, int row) const;
    Common::Vec3 LauncherPosition() const { return player->Object().WorldPosition(); }
    float LeftWallX() const { return state->leftWall->Object().WorldPosition().x; }
    float RightWallX() const { return state->rightWall->Object().WorldPosition().x; }

    // As row generation does it, with a chosen count.
    Block* PlaceBrick(int column, int row, int count, int type = 0);
    Common::SceneObject* PlacePickup(bool extraBall, int column, int row);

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
