#include <iostream>
#include <memory>

#include "app/AppServices.h"
#include "app/AutoplayBot.h"
#include "screens/GameOverUIManager.h"
#include "screens/ScreenFx.h"
#include "services/AdCard.h"

namespace Ostrelle::Tarvix {

namespace {

// A run someone looks at (a window, or the picture saved at its end) stays on the last game-over screen until
// the bot has closed an interstitial over it and a new best has counted up and its sparks are gone: at most
// this many frames, should something keep them up.
constexpr int kMostSettleFrames = 600;

bool GameOverSettled() {
    const GameOverUIManager* screen = GameOverUIManager::instance;
    const ScreenFx* fx = ScreenFx::instance;
    const Plus::AdCard* ad = Plus::AdCard::instance;
    return !(ad && ad->IsOpen()) && !(screen && screen->Celebrating()) && !(fx && (fx->LiveSparks() > 0 || fx->GemsInFlight() > 0));
}

}  // namespace

void InstallAutoplay(const AppOptions& options, AppHooks& hooks) {
    if (!options.autoplay) return;
    const std::uint64_t seed = options.seed ? *options.seed : 1;
    const BotSkill skill = options.bots.empty() ? BotSkill{} : options.bots.front();
    auto bot = std::make_shared<AutoplayBot>(seed, options.games, std::cout, options.firstGame, skill);
    if (options.turnStats) bot->SetStatsOut(&std::cout);
    bot->SetVolleySpeed(options.autoplaySpeed);
    AppHooks* h = &hooks;
    const bool watched = !options.headless || !options.screenshot.empty();
    // A driver's own hook (a test watching the run) keeps running, before the bot's move.
    hooks.perFrameHook = [bot, h, watched, settling = 0,
                          before = std::move(hooks.perFrameHook)](Common::Scene& scene) mutable {
        if (before) before(scene);
        if (h->shouldQuit) return;
        bot->Tick(scene);
        if (!bot->Done()) return;
        h->gamesDone = bot->FinishedGames();
        if (!watched || GameOverSettled() || ++settling > kMostSettleFrames) h->shouldQuit = true;
    };
}

}  // namespace Ostrelle::Tarvix
