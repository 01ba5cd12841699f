// Heap allocations per frame of the real game over scripted volleys: the autoplay bot presses, drags and
// releases the pointer to shoot, and taps the HUD's buy button between volleys (it is given the diamonds
// for that). Headless without drawing, and drawing every frame with the SDL software renderer (the
// world and the screen layout), as the window does. After a warm-up of whole turns, every frame of the
// measured ones is counted, turn ends (the saved game is rewritten) included.
//
// Besides the totals, the counts are split by what a frame did: a turn change (from the frame a volley
// ends, through the row's slide, to the hand-over and its save half a second later; a lost game's screen
// a second after the volley) may make the objects a new row or ball needs; a frame in which SDL_ttf renders
// a new text line mallocs its picture (lines of shaped scripts: localised labels; the others come from the
// glyph atlas). Every other frame is a plain one (aiming, dragging, balls in flight, HUD taps).
//
// A steady frame is any frame after the warm-up: none should call operator new. Bricks and pickups come
// from copies made ahead at start-up (a grid's worth of each kind), balls from spares the launcher makes at
// a hand-over in chunks that double its capacity (64 at start-up; this game stays within them). What may
// still allocate is a session's first time for something: its first game-over screen writes new keys to
// the in-memory store and lays out (and draws) that screen for the first time.
//
//   ./build-rel/tarvix_bench --benchmark_filter=FrameAllocations
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ostream>

#include "Allocations.h"
#include "BenchGame.h"
#include "app/AutoplayBot.h"
#include "flow/GameState.h"
#include "flow/Utils.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

using namespace Ostrelle;
using Ostrelle::Bench::Allocations;

void FrameAllocations(benchmark::State& state) {
    auto game = Bench::BenchGame::Open();
    if (!game) {
        state.SkipWithError("no SDL surface");
        return;
    }
    if (state.range(0) != 0) game->DrawEveryFrame();
    Common::Scene& scene = game->GetScene();
    std::ostream discard(nullptr);  // the bot's result lines are not wanted (and would allocate here)
    Tarvix::AutoplayBot bot(7, 0, discard);
    // Enough diamonds that the bot buys a ball (a HUD tap) before every volley.
    Tarvix::Utils::AddCoins(1'000'000);
    auto frame = [&] {
        bot.Tick(scene);
        scene.RunFrame(1.0 / 60);
    };
    for (int i = 0; i < 3000; ++i) frame();

    // A volley's end to the hand-over is 30 frames at 60 per second; a lost game's screen comes 60 after it.
    constexpr int kTurnChangeFrames = 70;
    const Platform::SdlText& text = game->App().Renderer().Text();
    const std::size_t linesBefore = text.LinesMade(), renderedBefore = text.LinesRendered();
    long long frames = 0, framesWithNew = 0, framesWithMalloc = 0, worstNew = 0, turnChanges = 0;
    long long sinceTurnChange = kTurnChangeFrames;
    Allocations total, plain;
    for (auto _ : state) {
        const int turn = Tarvix::GameState::instance->nTurn;
        const std::size_t rendered = text.LinesRendered();
        const Allocations before = Allocations::Now();
        frame();
        const Allocations d = Allocations::Now() - before;
        ++frames;
        total.news += d.news;
        total.mallocs += d.mallocs;
        framesWithNew += d.news > 0;
        framesWithMalloc += d.mallocs > 0;
        worstNew = std::max(worstNew, d.news);
        if (Tarvix::GameState::instance->nTurn != turn) {
            ++turnChanges;
            sinceTurnChange = 0;
        }
        if (sinceTurnChange++ >= kTurnChangeFrames) {
            plain.news += d.news;
            if (text.LinesRendered() == rendered) plain.mallocs += d.mallocs;
        }
    }
    state.counters["new_per_frame"] = double(total.news) / double(frames);
    state.counters["frames_with_new"] = double(framesWithNew);
    state.counters["worst_frame_new"] = double(worstNew);
    state.counters["turn_changes"] = double(turnChanges);
    state.counters["new_in_plain_frames"] = double(plain.news);
    if (Allocations::MallocCounted()) {
        state.counters["malloc_per_frame"] = double(total.mallocs) / double(frames);
        state.counters["frames_with_malloc"] = double(framesWithMalloc);
        state.counters["malloc_in_plain_frames"] = double(plain.mallocs);  // and no line rendered by SDL_ttf
    }
    state.counters["bought"] = bot.BallsBought();
    // Texts laid out anew (a brick's count going down, a new score): a cache miss, drawn from the atlas...
    state.counters["text_lines_made"] = double(text.LinesMade() - linesBefore);
    // ...or rendered into a texture by SDL_ttf, which mallocs (shaped scripts, a glyph with no room).
    state.counters["text_lines_rendered"] = double(text.LinesRendered() - renderedBefore);
    // What the atlas holds by the end: glyph pictures made since the start, and its pages (1 MiB each; the
    // software renderer keeps a texture of a page per kind of colour drawn from it).
    state.counters["atlas_glyphs"] = double(text.Atlas().GlyphsMade());
    state.counters["atlas_pages"] = double(text.Atlas().Pages());
}
BENCHMARK(FrameAllocations)
    ->ArgName("rendered")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(6000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
