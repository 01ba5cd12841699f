// The simulated network's behaviour as a settings file gives it: per tier (high, middle, all, banner) a load
// time and a fill rate. The defaults make the waterfall show: the high units fill less often than the middle
// ones, the all units nearly always.
#pragma once

#include <array>
#include <string>

#include "platform/simulated/SimulatedAdNetwork.h"

namespace Ostrelle::Platform {

struct SimulatedAdTiers {
    double initSeconds = 1.5;
    SimulatedAdUnit high{1.6, 0.35};
    SimulatedAdUnit middle{1.2, 0.7};
    SimulatedAdUnit all{0.8, 0.97};
    SimulatedAdUnit banner{1.0, 0.95};
    double interstitialCloseAfter = 3.0;
    double rewardedSeconds = 5.0;
    double rewardedCloseAfter = 2.0;

    // The network's settings with these tiers given to the named units; each list is high, middle, all.
    SimulatedAdSettings For(const std::string& bannerUnit, const std::array<std::string, 3>& rewarded,
                            const std::array<std::string, 3>& interstitial) const {
        SimulatedAdSettings s;
        s.initSeconds = initSeconds;
        s.defaultUnit = all;
        s.units[bannerUnit] = banner;
        const SimulatedAdUnit tiers[3] = {high, middle, all};
        for (std::size_t i = 0; i < 3; ++i) {
            s.units[rewarded[i]] = tiers[i];
            s.units[interstitial[i]] = tiers[i];
        }
        s.interstitialCloseAfter = interstitialCloseAfter;
        s.rewardedSeconds = rewardedSeconds;
        s.rewardedCloseAfter = rewardedCloseAfter;
        return s;
    }
};

}  // namespace Ostrelle::Platform
