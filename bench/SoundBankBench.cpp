// Start-up cost of the synthesised sounds: the game renders all of them once when it starts.
#include <benchmark/benchmark.h>

#include "screens/SoundBank.h"

using Ostrelle::Tarvix::SoundBank;

static void BM_SoundBankEffects(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(SoundBank::MakeHit());
        benchmark::DoNotOptimize(SoundBank::MakeCoin());
        benchmark::DoNotOptimize(SoundBank::MakeOver());
    }
}
BENCHMARK(BM_SoundBankEffects)->Unit(benchmark::kMillisecond);

static void BM_SoundBankTracks(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SoundBank::MakeTracks());
}
BENCHMARK(BM_SoundBankTracks)->Unit(benchmark::kMillisecond);
