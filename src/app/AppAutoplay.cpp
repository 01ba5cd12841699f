#include <iostream>
#include <memory>

#include "app/AppServices.h"
#include "app/AutoplayBot.h"

namespace Ostrelle::Tarvix {

void InstallAutoplay(const AppOptions& options, AppHooks& hooks) {
    if (!options.autoplay) return;
    const std::uint64_t seed = options.seed ? *options.seed : 1;
    const BotSkill skill = options.bots.empty() ? BotSkill{} : options.bots.front();
    auto bot = std::make_shared<AutoplayBot>(seed, options.games, std::cout, options.firstGame, skill);
    if (options.turnStats) bot->SetStatsOut(&std::cout);
    bot->SetVolleySpeed(options.autoplaySpeed);
    AppHooks* h = &hooks;
    // A driver's own hook (a test watching the run) keeps running, before the bot's move.
    hooks.perFrameHook = [bot, h, before = std::move(hooks.perFrameHook)](Common::Scene& scene) {
        if (before) before(scene);
        if (h->shouldQuit) return;
        bot->Tick(scene);
        if (bot->Done()) {
            h->shouldQuit = true;
            h->gamesDone = bot->FinishedGames();
        }
    };
}

}  // namespace Ostrelle::Tarvix
