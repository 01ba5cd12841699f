// Frames of the real game scene with many balls in flight, headless with SDL's software renderer: the
// milliseconds per shown frame (mean, 99th percentile and worst) with nothing drawn and with the world and
// the screen layout drawn, at 450 x 800 and 1080 x 2340, at normal speed and sped up (three whole game
// frames per shown frame, only the last drawn, as a sped-up volley runs). The floor is retagged as a plain
// wall, so balls bounce off it and the flight never ends. With BALLS_DRAWN_PNG set to a folder, each drawn
// case leaves its last frame there as a PNG, to compare the pictures of two builds pixel by pixel.
//
//   ./build-release/tarvix_bench --benchmark_filter=BallsDrawn
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "common/Physics2D.h"
#include "common/SceneObject.h"
#include "flow/GameManager.h"
#include "launcher/Ball.h"
#include "launcher/Player.h"
#include "platform/sdl/PngFile.h"

namespace {

using namespace Ostrelle;
using Clock = std::chrono::steady_clock;

// Frames per case: the 99th percentile is then the 6th worst frame.
constexpr int kFrames = 600;

void BallsDrawn(benchmark::State& state) {
    const int balls = int(state.range(0));
    const int width = int(state.range(1)), height = int(state.range(2));
    const int speed = int(state.range(3));
    const bool drawn = state.range(4) != 0;
    auto game = Bench::BenchGame::Open(width, height);
    if (!game) {
        state.SkipWithError("no SDL surface");
        return;
    }
    Common::Scene& scene = game->GetScene();
    bool drawThis = false;
    if (drawn) {
        game->DrawEveryFrame();
        scene.SetRenderHook([&] {
            if (drawThis) game->App().Render(scene);
        });
    }
    for (int i = 0; i < 60; ++i) scene.RunFrame(1.0 / 60);  // the new game hands the launcher over
    Tarvix::GameManager* gm = Tarvix::GameManager::instance;
    Tarvix::Player* player = gm->player;
    gm->bottomWall->Object().tag = "";
    while (int(player->balls.size()) < balls) player->AddBall();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0, 1);
    const float lx = gm->leftWall->Object().WorldPosition().x + 0.15f;
    const float rx = gm->rightWall->Object().WorldPosition().x - 0.15f;
    const float y0 = gm->bottomLimit.y + 0.3f, y1 = gm->topWall->Object().WorldPosition().y - 0.3f;
    for (Tarvix::Ball* ball : player->balls) {
        const float a = unit(rng) * 2 * Common::kPi;
        ball->Object().SetWorldPosition({lx + (rx - lx) * unit(rng), y0 + (y1 - y0) * unit(rng), 0});
        ball->Object().SetActive(true);
        ball->Direction = {std::cos(a), std::sin(a), 0};
        ball->Speed = gm->speed;
    }
    auto shown = [&] {
        for (int k = 0; k < speed; ++k) {
            drawThis = k + 1 == speed;
            scene.RunFrame(1.0 / 60);
        }
    };
    for (int i = 0; i < 60; ++i) shown();

    std::vector<double> ms;
    ms.reserve(std::size_t(kFrames));
    for (auto _ : state) {
        const auto t0 = Clock::now();
        shown();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    double sum = 0;
    for (double m : ms) sum += m;
    std::sort(ms.begin(), ms.end());
    state.counters["mean_ms"] = sum / double(ms.size());
    state.counters["p99_ms"] =
        ms[std::min(ms.size() - 1, std::size_t(std::ceil(double(ms.size()) * 0.99)) - 1)];
    state.counters["worst_ms"] = ms.back();
    int flying = 0;
    for (Tarvix::Ball* b : player->balls) flying += b->Object().ActiveSelf() ? 1 : 0;
    state.counters["in_flight"] = flying;
    if (const char* dir = std::getenv("BALLS_DRAWN_PNG"); dir && drawn) {
        const Platform::RgbaImage frame = game->App().ReadFrame();
        const std::string path = std::string(dir) + "/balls" + std::to_string(balls) + "-" +
                                 std::to_string(width) + "x" + std::to_string(height) + "-" +
                                 std::to_string(speed) + "x.png";
        Platform::PngFile::Write(path, frame.width, frame.height, frame.pixels.data(), frame.width * 4, true);
    }
}

void Cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"balls", "w", "h", "speed", "drawn"});
    for (int balls : {1000, 5000})
        for (auto [w, h] : {std::pair{450, 800}, std::pair{1080, 2340}})
            for (int speed : {1, 3})
                for (int drawn : {0, 1}) b->Args({balls, w, h, speed, drawn});
}
BENCHMARK(BallsDrawn)->Apply(Cases)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace
