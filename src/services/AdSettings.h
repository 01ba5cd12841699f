// The ad units of the publisher's account: the banner, and three rewarded and three interstitial units tried
// high, middle, all. Settings; these defaults name the simulated network's units.
#pragma once

#include <string>

namespace Ostrelle::Plus {

struct AdSettings {
    std::string bannerUnit = "ostrelle-tarvix/banner";
    std::string rewardedHigh = "ostrelle-tarvix/rewarded-high";
    std::string rewardedMiddle = "ostrelle-tarvix/rewarded-middle";
    std::string rewardedAll = "ostrelle-tarvix/rewarded-all";
    std::string interstitialHigh = "ostrelle-tarvix/interstitial-high";
    std::string interstitialMiddle = "ostrelle-tarvix/interstitial-middle";
    std::string interstitialAll = "ostrelle-tarvix/interstitial-all";
};

}  // namespace Ostrelle::Plus
