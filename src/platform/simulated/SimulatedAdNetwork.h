// A stand-in for a mediation ad SDK that behaves like one where the game can tell: initialisation completes
// after a delay; each load completes or fails after a per-unit delay with a per-unit fill rate; a shown ad
// is a house-ad card the game draws over everything, with a countdown before it may be closed; a rewarded ad
// pays only when watched to the end; a shown ad no longer counts as loaded; the banner shows a house ad in
// the band the layout keeps for it. Every callback and event arrives through the main-loop queue, a frame
// or more after the call that caused it.
//
// Its randomness (fill, latency, which house ad) is its own stream, seeded from the run's seed, so ads
// never shift the game's own draws.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "common/AdNetwork.h"
#include "platform/simulated/MainLoopQueue.h"

namespace Ostrelle::Platform {

struct SimulatedAdUnit {
    double loadSeconds = 1.0;  // each load takes this, give or take a quarter
    double fillRate = 0.9;     // the chance that a load fills
};

struct SimulatedAdSettings {
    double initSeconds = 1.0;
    // By ad unit id; a unit not listed behaves as defaultUnit.
    std::map<std::string, SimulatedAdUnit> units;
    SimulatedAdUnit defaultUnit;
    double interstitialCloseAfter = 3.0;  // seconds before an interstitial may be closed
    double rewardedSeconds = 6.0;         // a rewarded video's length: the reward needs all of it
    double rewardedCloseAfter = 3.0;      // it may be closed (without reward) from here on
    double bannerRefreshSeconds = 30.0;   // a loaded banner shows another house ad this often
};

class SimulatedAdNetwork final : public Common::IAdNetwork {
public:
    SimulatedAdNetwork(std::shared_ptr<MainLoopQueue> queue, SimulatedAdSettings settings,
                       std::uint64_t seed);
    ~SimulatedAdNetwork() override;

    void SetiOSAppPauseOnBackground(bool pause) override;
    void Initialize(std::function<void()> onComplete) override;
    void InitializeMediation() override;
    void SetMediationHasUserConsent(bool consent) override;
    std::shared_ptr<Common::BannerView> CreateBanner(const std::string& adUnitId, Common::AdSize size,
                                                     Common::AdPosition position) override;
    std::shared_ptr<Common::InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<Common::RewardedAd> CreateRewarded(const std::string& adUnitId) override;
    void SetCardScreen(Common::IAdCardScreen* screen) override;
    void SetBannerScreen(Common::IBannerScreen* screen) override;

    // What tests and the log look at.
    bool Initialized() const;
    bool MediationConsent() const;
    bool Showing() const;  // a full-screen ad is on screen

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace Ostrelle::Platform
