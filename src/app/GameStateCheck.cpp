/*
 * Condenses the running game into a small record with a hash, so that two runs can be compared
 * frame by frame, and words a result line for each finished game. It reads the live game through
 * the global instances and changes nothing there; a missing instance gives an almost empty result
 * and not an error. The watch keeps the little state there is, and turns repeated polling into one
 * line per opening of the game-over screen.
 */
#include "app/GameStateCheck.h"

#include <fmt/format.h>

#include <cstring>
#include <iterator>
#include <ostream>

#include "flow/GameState.h"
#include "launcher/Ball.h"
#include "launcher/Block.h"
#include "launcher/Player.h"
#include "screens/GameOverUIManager.h"

namespace Ostrelle::Tarvix {

namespace {
template <class T>
std::uint64_t Mix(std::uint64_t h, const T& v) {
    // Hashes the raw bytes, so the smallest float difference changes the result. Pass plain
    // numbers only: padding bytes in a struct would make it unpredictable.
    return Fnv1a(&v, sizeof v, h);
}
std::uint64_t MixPosition(std::uint64_t h, const Common::SceneObject& o) {
    const Common::Vec3 p = o.WorldPosition();
    return Mix(Mix(h, p.x), p.y);
}
}  // namespace

ReplayCheck GameStateCheck::Take(std::uint64_t frame) {
    ReplayCheck c;
    c.frame = frame;
    const GameState* gm = GameState::instance;
    if (!gm) return c;
    c.turn = gm->nTurn;
    c.score = gm->nScore;
    c.grid = int(gm->gameObjsList.size());
    std::uint64_t h = Fnv1a(nullptr, 0);
    h = Mix(Mix(Mix(h, gm->nTurn), gm->nScore), gm->ballCost);
    // The order of the list is part of the hash. Null entries are skipped here but still counted
    // in grid.
    for (const Common::SceneObject* o : gm->gameObjsList) {
        if (!o) continue;
        h = MixPosition(h, *o);
        if (const Block* b = o->GetComponent<Block>()) h = Mix(h, b->_count);
    }
    if (gm->player) {
        c.balls = int(gm->player->balls.size());
        h = MixPosition(h, gm->player->Object());
        for (const Ball* b : gm->player->balls)
            if (b) h = MixPosition(h, b->Object());
    }
    c.hash = h;
    return c;
}

void GameStateCheck::WriteGameLine(std::ostream& out, int number) {
    fmt::memory_buffer line;
    const GameState* gm = GameState::instance;
    if (!gm || !gm->player)
        fmt::format_to(std::back_inserter(line), "game {}:", number);
    else
        fmt::format_to(std::back_inserter(line), "game {}: turns={} score={} balls={}", number, gm->nTurn,
                       gm->nScore, gm->player->balls.size());
    out.write(line.data(), std::streamsize(line.size()));
}

// Gives the same text as WriteGameLine; change both together.
std::string GameStateCheck::GameLine(int number) {
    const GameState* gm = GameState::instance;
    if (!gm || !gm->player) return fmt::format("game {}:", number);
    return fmt::format("game {}: turns={} score={} balls={}", number, gm->nTurn, gm->nScore,
                       gm->player->balls.size());
}

bool GameStateCheck::GameOverShown() {
    const GameOverUIManager* screen = GameOverUIManager::instance;
    return screen && screen->UI && screen->UI->ActiveInHierarchy();
}

std::optional<std::string> GameOverWatch::Poll() {
    const bool shown = GameStateCheck::GameOverShown();
    // True only on the poll where the screen goes from hidden to shown. Closing and reopening
    // between two polls goes unnoticed, so poll regularly.
    const bool opened = shown && !shown_;
    shown_ = shown;
    if (!opened) return std::nullopt;
    return GameStateCheck::GameLine(next_++);
}

}  // namespace Ostrelle::Tarvix
