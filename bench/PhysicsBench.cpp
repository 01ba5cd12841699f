// The physics step with many balls in flight over a full grid: 7 columns x 8 rows of bricks whose counts
// never run out. Reports the time per ball per step and the heap allocations per step once the flight has
// settled. The floor is retagged as a plain wall here, so balls bounce off it and the flight never ends.
// BallsOverFloor runs the same flight side by side with bare Box2D ray casts over the same shapes and with
// a bare grid cast of the same segments (FloorFlight.h), and reports the game's cost per ball per step as a
// multiple of each floor: ratio over Box2D's, grid_ratio over the grid's.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release && ninja -C build-rel tarvix_bench
//   ./build-rel/tarvix_bench --benchmark_filter='BallsInFlight|BallsOverFloor'
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>

#include "Allocations.h"
#include "FloorFlight.h"
#include "app/Templates.h"
#include "common/Physics2D.h"
#include "common/Random.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "flow/GameManager.h"
#include "flow/Recover.h"
#include "launcher/Ball.h"
#include "launcher/Block.h"
#include "launcher/InputManager.h"
#include "launcher/Player.h"

namespace {

using namespace Ostrelle::Common;
using namespace Ostrelle::Tarvix;

constexpr double kStep = 0.02;  // one physics step per frame

struct Field {
    std::unique_ptr<Scene> scene;
    GameManager* gm = nullptr;
    Player* player = nullptr;

    explicit Field(int balls) {
        Services::Reset();
        Random::Seed(3);
        scene = std::make_unique<Scene>();
        Scene& s = *scene;
        s.camera.orthographicSize = 5;
        s.camera.Resize(450, 800);

        auto wall = [&](const char* name) {
            auto* box = s.CreateObject(name)->AddComponent<BoxCollider2D>();
            box->triggers = false;
            return box;
        };
        BoxCollider2D* left = wall("LeftWall");
        BoxCollider2D* right = wall("RightWall");
        BoxCollider2D* top = wall("TopWall");
        BoxCollider2D* floor = wall("Floor");  // no "Floor" tag: a fourth wall for this flight
        floor->bodyType = BodyType::Dynamic;   // as in the game: the one body the balls' contacts need
        floor->triggers = true;

        SceneObject* pools = s.CreateObject("Pools");
        auto* recover = pools->AddComponent<Recover>();
        recover->AddBallsPool = s.CreateObject("AddBallsPool", pools);
        recover->AddDiamondsPool = s.CreateObject("AddDiamondsPool", pools);
        recover->BrickPools = s.CreateObject("BrickPools", pools);
        recover->SquarePool = s.CreateObject("SquarePool", recover->BrickPools);
        recover->TrianglePool = s.CreateObject("TrianglePool", recover->BrickPools);
        recover->Triangle90Pool = s.CreateObject("Triangle90Pool", recover->BrickPools);
        recover->Triangle180Pool = s.CreateObject("Triangle180Pool", recover->BrickPools);
        recover->Triangle270Pool = s.CreateObject("Triangle270Pool", recover->BrickPools);

        s.CreateObject("InputManager")->AddComponent<InputManager>();
        player = MakeLauncher(s);
        gm = s.CreateObject("GameManager")->AddComponent<GameManager>();
        gm->cellColors = {Rgba::Hex(0x3FC1C9), Rgba::Hex(0x4E9BE8), Rgba::Hex(0x7B6CF6)};
        gm->brickProbabilities = {5, 1, 1, 1, 1};
        gm->brickTemplates = MakeBrickTemplates();
        gm->addBallTemplate = MakeAddBallTemplate();
        gm->addCoinTemplate = MakeAddDiamondTemplate();
        gm->brickProbability = 0;  // the grid is laid out below, not drawn
        gm->powerUpProbability = 0;
        gm->player = player;
        gm->leftWall = left;
        gm->rightWall = right;
        gm->topWall = top;
        gm->bottomWall = floor;
        gm->background = s.CreateObject("Background");
        gm->gridContainer = s.CreateObject("Grid");
        s.WakeAll();
        for (int i = 0; i < 40; ++i) s.RunFrame(1.0 / 60);  // the new game hands the launcher over

        // Every cell of rows 0..7, shapes in turn, counts that never reach zero.
        for (int row = 0; row < gm->numberOfRow; ++row) {
            for (int col = 0; col < gm->numberOfColumn; ++col) {
                const int type = (row * gm->numberOfColumn + col) % 5;
                SceneObject* brick = gm->GetBlockFromPool(type);
                brick->SetParent(gm->gridContainer, true);
                brick->SetLocalScale(Vec3::Scale(brick->LocalScale(), {gm->stepX, gm->stepX, gm->stepX}));
                brick->SetLocalPosition(gm->GetPositionFromModel(col, row));
                gm->gameObjsList.push_back(brick);
                Block* b = brick->GetComponent<Block>();
                b->_count = 1'000'000'000;
                b->SetCount(b->_count);
                b->SetColors(gm->cellColors, gm->colorStep);
            }
        }

        // The balls start in the free band above the launcher line and in the channel right of the grid.
        while (int(player->balls.size()) < balls) player->AddBall();
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> unit(0, 1);
        const float lineY = gm->bottomLimit.y;
        const float lx = left->Object().WorldPosition().x + 0.15f;
        const float rx = right->Object().WorldPosition().x - 0.15f;
        for (Ball* ball : player->balls) {
            const bool channel = unit(rng) < 0.3f;
            const float x = channel ? rx - unit(rng) * 0.5f : lx + (rx - lx) * unit(rng);
            const float y = channel ? lineY + unit(rng) * 5 : lineY + unit(rng) * gm->stepX * 0.9f;
            const float a = unit(rng) * 2 * kPi;
            ball->Object().SetWorldPosition({x, y, 0});
            ball->Object().SetActive(true);
            ball->Direction = {std::cos(a), std::sin(a), 0};
            ball->Speed = gm->speed;
        }
        // Let the flight settle: contacts made, vectors grown, punches under way.
        for (int i = 0; i < 600; ++i) s.RunFrame(kStep);
    }

    int InFlight() const {
        int n = 0;
        for (Ball* b : player->balls) n += b->Object().ActiveSelf() ? 1 : 0;
        return n;
    }
};

void BallsInFlight(benchmark::State& state) {
    const int balls = int(state.range(0));
    Field field(balls);
    const long long before = Ostrelle::Bench::Allocations::Now().news;
    for (auto _ : state) field.scene->RunFrame(kStep);
    const long long allocations = Ostrelle::Bench::Allocations::Now().news - before;
    const double steps = double(state.iterations());
    state.counters["per_ball_step"] =
        benchmark::Counter(steps * balls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] = double(allocations) / steps;
    state.counters["in_flight"] = field.InFlight();
    state.counters["score"] = field.gm->nScore;
}
BENCHMARK(BallsInFlight)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One iteration: a step of the game and a step of the floor, each timed on its own, in turn, so that a
// change in the machine's speed touches both alike.
void BallsOverFloor(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int balls = int(state.range(0));
    Field field(balls);
    Ostrelle::Bench::FloorFlight floor(*field.scene, field.player->balls, float(kStep));
    Ostrelle::Bench::GridFloorFlight gridFloor(*field.scene, field.player->balls, float(kStep));
    for (int i = 0; i < 200; ++i) {
        floor.Step();
        gridFloor.Step();
    }
    Clock::duration game{}, bare{}, grid{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        field.scene->RunFrame(kStep);
        const auto t1 = Clock::now();
        floor.Step();
        const auto t2 = Clock::now();
        gridFloor.Step();
        const auto t3 = Clock::now();
        game += t1 - t0;
        bare += t2 - t1;
        grid += t3 - t2;
    }
    const double perBallStep = double(state.iterations()) * balls;
    auto ns = [](Clock::duration d) {
        return double(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
    };
    const double gameNs = ns(game), bareNs = ns(bare), gridNs = ns(grid);
    state.counters["game_ns"] = gameNs / perBallStep;
    state.counters["floor_ns"] = bareNs / perBallStep;
    state.counters["grid_floor_ns"] = gridNs / perBallStep;
    state.counters["ratio"] = bareNs > 0 ? gameNs / bareNs : 0;
    state.counters["grid_ratio"] = gridNs > 0 ? gameNs / gridNs : 0;
    state.counters["in_flight"] = field.InFlight();
    state.counters["floor_bodies"] = double(floor.Bodies());
    state.counters["grid_shapes"] = double(gridFloor.Shapes());
}
BENCHMARK(BallsOverFloor)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
