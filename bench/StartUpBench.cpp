// Start-up to the first frame, headless, as `tarvix --headless --frames 1` does it after parsing its
// options: the SDL surface, the store (in memory here), the game scene with its screens and sounds (on the
// silent device), and one frame. The whole process, SDL's own start included, is timed from outside with
//   /usr/bin/time -v ./build-rel/tarvix --headless --frames 1
//
//   ./build-rel/tarvix_bench --benchmark_filter=StartUp
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchGame.h"

namespace {

using namespace Ostrelle;

void StartUpToFirstFrame(benchmark::State& state) {
    // The first pass is the cold one (fonts, language tables and SDL's own start); later ones find them
    // in the process already, as a second scene in the same run would.
    double coldMs = -1;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto game = Bench::BenchGame::Open();
        if (!game) {
            state.SkipWithError("no SDL surface");
            return;
        }
        game->GetScene().RunFrame(1.0 / 60);
        benchmark::DoNotOptimize(game->GetScene().Roots().size());
        if (coldMs < 0)
            coldMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["cold_ms"] = coldMs;
}
BENCHMARK(StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
