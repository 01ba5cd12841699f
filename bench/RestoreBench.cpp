// Resuming a saved game with many balls, then letting them go with a new game: both must cost time in step
// with the number of balls (letting them go once grew with its square: 100,000 balls took minutes).
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>

#include "app/GameScene.h"
#include "common/KeyValueStore.h"
#include "common/Random.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "flow/GameManager.h"
#include "launcher/Player.h"

namespace {

using namespace Ostrelle;

std::string SaveWithBalls(int extraBalls) {
    return "<resources>\n"
           "  <GameScore Score=\"40\" />\n"
           "  <GameTurn Turn=\"12\" />\n"
           "  <BallCost Cost=\"3\" />\n"
           "  <ObjCount objCount=\"0\" />\n"
           "  <PlayerBallCount playerBallCount=\"" +
           std::to_string(extraBalls) +
           "\" />\n"
           "  <MinCellCount currentMinCellCount=\"3\" />\n"
           "  <MaxCellCount currentMaxCellCount=\"9\" />\n"
           "</resources>\n";
}

void BM_ResumeWithBalls(benchmark::State& state) {
    const int balls = int(state.range(0));
    spdlog::set_level(spdlog::level::err);
    for (auto _ : state) {
        state.PauseTiming();
        Common::Services::Reset();
        auto store = std::make_shared<Common::MemoryKeyValueStore>();
        store->SetString("Tarvix_GameData", SaveWithBalls(balls));
        Common::Services::Set<Common::IKeyValueStore>(store);
        Common::Random::Seed(7);
        auto scene = std::make_unique<Common::Scene>();
        scene->camera.Resize(450, 800);
        Tarvix::BuildGameScene(*scene);
        scene->RunFrame(1.0 / 60.0);  // the resume prompt is up
        state.ResumeTiming();

        Tarvix::GameManager::instance->ResetGameFromData();
        // Through the resume routine to the hand-over, where the launcher takes the balls.
        for (int i = 0; i < 40; ++i) scene->RunFrame(1.0 / 60.0);
        const bool restored = Tarvix::GameManager::instance->player->balls.size() == std::size_t(balls) + 1;
        // A new game lets all of them go at once (this was the quadratic part).
        Tarvix::GameManager::instance->ReStartGame();
        scene->RunFrame(1.0 / 60.0);

        state.PauseTiming();
        if (!restored) state.SkipWithError("the balls were not restored");
        scene.reset();
        Common::Services::Reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(balls);
    state.counters["us_per_ball"] = benchmark::Counter(
        double(balls), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumeWithBalls)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
