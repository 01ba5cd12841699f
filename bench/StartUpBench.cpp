// Start-up to the first frame, headless, as `tarvix --headless --frames 1` does it after parsing its
// options: the SDL surface, the store (in memory here), the game scene with its screens and sounds (on the
// silent device), and one frame. The whole process, SDL's own start included, is timed from outside with
//   /usr/bin/time -v ./build-rel/tarvix --headless --frames 1
//
//   ./build-rel/tarvix_bench --benchmark_filter=StartUp
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/GameScene.h"
#include "common/KeyValueStore.h"
#include "common/Random.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlUiPainter.h"

namespace {

using namespace Ostrelle;
using namespace Ostrelle::Common;

void StartUpToFirstFrame(benchmark::State& state) {
    // The first pass is the cold one (fonts, language tables and SDL's own start); later ones find them
    // in the process already, as a second scene in the same run would.
    double coldMs = -1;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Services::Reset();
        Services::Set<IKeyValueStore>(std::make_shared<MemoryKeyValueStore>());
        Random::Seed(7);
        Platform::SdlAppConfig config;
        config.headless = true;
        auto app = Platform::SdlApp::Open(config);
        if (!app) {
            state.SkipWithError("no SDL surface");
            return;
        }
        {
            Scene scene;
            scene.camera.Resize(app->Width(), app->Height());
            Tarvix::BuildGameScene(scene, {});
            Platform::SdlUiPainter painter(app->Renderer());
            scene.RunFrame(1.0 / 60);
            benchmark::DoNotOptimize(scene.Roots().size());
        }
        if (coldMs < 0)
            coldMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        app.reset();
    }
    Services::Reset();
    state.counters["cold_ms"] = coldMs;
}
BENCHMARK(StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
