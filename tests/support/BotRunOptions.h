// The options of a bot run a test plays in its own process: headless, fixed steps, seed 7, silent.
#pragma once

#include <filesystem>

#include "app/AppOptions.h"

namespace Ostrelle::Tarvix::Testing {

inline AppOptions QuietBotRun(const std::filesystem::path& dir, int games) {
    AppOptions o;
    o.headless = o.autoplay = o.fixedStep = true;
    o.games = games;
    o.seed = 7;
    o.dataDir = dir.string();
    o.logLevel = "off";
    o.logLevelGiven = true;
    return o;
}

// No ad ever fills: a watched video's reward is stored at once, apart from any save, and would blur the
// pairs of balance and saved game the kill tests compare.
inline void NoAdFills(AppOptions& o) {
    for (Platform::SimulatedAdUnit* tier :
         {&o.settings.simulatedAds.high, &o.settings.simulatedAds.middle, &o.settings.simulatedAds.all})
        tier->fillRate = 0;
}

}  // namespace Ostrelle::Tarvix::Testing
