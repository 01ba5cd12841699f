// The game's own heap at its peak over a rendered session, as the window plays it: the bot plays 6,000
// frames (games, their game-over screens and the next ones), every frame drawn with the SDL software renderer
// (world and screen layout, so every text line and picture is a texture in this heap), and the sound bank
// made and played as with a sound card (SDL's dummy audio driver). Bytes are counted by the bench's allocator
// (each block as malloc_usable_size gives it), from what the process held when the bench started, so the
// sound bank counts in every run, made in it or not. peak_MB is the whole session's peak (in the first run it
// includes the music's synthesis on its worker), play_peak_MB the peak after the first 600 frames, once
// the music is made. What a GPU driver would hold in a window is not in here.
//
//   ./build-rel/tarvix_bench --benchmark_filter=PeakHeap
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ostream>

#include "Allocations.h"
#include "BenchGame.h"
#include "app/AutoplayBot.h"
#include "common/Services.h"
#include "screens/SoundBank.h"

namespace {

using namespace Ostrelle;
using Ostrelle::Bench::Allocations;

// What the bench program held before any benchmark ran.
const long long gAtStart = Allocations::LiveBytes();

double Megabytes(long long bytes) { return double(bytes) / 1e6; }

long long ClipBytes() {
    long long n = 0;
    auto add = [&](const std::shared_ptr<const Common::AudioClip>& c) {
        if (c && c->Ready()) n += (long long)(c->samples.size() * sizeof(std::int16_t));
    };
    add(Tarvix::SoundBank::Hit());
    add(Tarvix::SoundBank::Coin());
    add(Tarvix::SoundBank::Over());
    for (const auto& t : Tarvix::SoundBank::TracksInBackground()) add(t);
    return n;
}

void PeakHeap(benchmark::State& state) {
    if (!Allocations::MallocCounted()) {
        state.SkipWithError("malloc is not counted in this build (a sanitizer owns it)");
        return;
    }
    for (auto _ : state) {
        Allocations::ResetPeak();
        auto game = Bench::BenchGame::Open(int(state.range(0)), int(state.range(1)), true);
        if (!game) {
            state.SkipWithError("no SDL surface");
            return;
        }
        game->DrawEveryFrame();
        Common::Scene& scene = game->GetScene();
        std::ostream discard(nullptr);
        Tarvix::AutoplayBot bot(7, 0, discard);
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                bot.Tick(scene);
                Common::Services::Audio().Pump();  // starts the music once it is made, as the app does
                scene.RunFrame(1.0 / 60);
            }
        };
        frames(600);
        for (const auto& t : Tarvix::SoundBank::TracksInBackground())
            if (t->rendering.valid()) t->rendering.wait();  // the music is made
        const long long startPeak = Allocations::PeakBytes();
        Allocations::ResetPeak();
        frames(5400);
        const long long playPeak = Allocations::PeakBytes();
        state.counters["peak_MB"] = Megabytes(std::max(startPeak, playPeak) - gAtStart);
        state.counters["play_peak_MB"] = Megabytes(playPeak - gAtStart);
        state.counters["end_MB"] = Megabytes(Allocations::LiveBytes() - gAtStart);
        state.counters["clips_MB"] = Megabytes(ClipBytes());
        state.counters["mixer_copies_MB"] =
            game->Audio() ? Megabytes((long long)game->Audio()->CopiedBytes()) : 0.0;
        state.counters["sound_open"] = game->Audio() && game->Audio()->IsOpen() ? 1 : 0;
        state.counters["games"] = double(bot.FinishedGames());
    }
}
BENCHMARK(PeakHeap)
    ->ArgNames({"width", "height"})
    ->Args({450, 800})
    ->Args({768, 1024})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
