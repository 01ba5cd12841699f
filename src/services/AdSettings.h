// The ad units of the publisher's account: the banner, and three rewarded and three interstitial units tried
// high, middle, all. Settings; these defaults name the simulated network's units. Beside them, the ads'
// game rules, fixed by design: what a rewarded video pays and how often an interstitial shows.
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

// Diamonds a rewarded video pays, by the button that asked for it. The network's own reward amount is
// ignored on purpose: the game pays by where the player asked.
inline constexpr int kRewardDiamondsFromHud = 10;       // the HUD's free-diamonds button
inline constexpr int kRewardDiamondsFromGameOver = 20;  // the game-over screen's reward button

// An interstitial is offered at one game over in this many, by a draw of the game's random source.
inline constexpr int kInterstitialOneGameOverIn = 2;

}  // namespace Ostrelle::Plus
