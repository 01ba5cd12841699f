#include <iostream>
#include <memory>

#include "app/AppServices.h"
#include "app/AutoplayBot.h"

namespace Ostrelle::Tarvix {

void InstallAutoplay(const AppOptions& options, AppHooks& hooks) {
    if (!options.autoplay) return;
    const std::uint64_t seed = options.seed ? *options.seed : 1;
    auto bot = std::make_shared<AutoplayBot>(seed, options.games, std::cout);
    AppHooks* h = &hooks;
    hooks.perFrameHook = [bot, h](Common::Scene& scene) {
        bot->Tick(scene);
        if (bot->Done()) h->shouldQuit = true;
    };
}

}  // namespace Ostrelle::Tarvix
