// The interstitial controller: keeps an interstitial loaded through the waterfall it shares with the
// rewarded controller and, at a game over, shows it at one game over in kInterstitialOneGameOverIn
// (AdSettings.h).
#pragma once

#include <memory>
#include <string>

#include "common/AdNetwork.h"
#include "services/AdWaterfall.h"

namespace Ostrelle::Plus {

class IAD : public AdWaterfall<Common::InterstitialAd> {
public:
    static inline IAD* IADs = nullptr;

    ~IAD() override;
    void Awake() override;

    void IADStart();
    std::shared_ptr<Common::InterstitialAd> LoadAd(const std::string& IDToLoad);
    // At a game over, once the ads have started: a draw of one in kInterstitialOneGameOverIn, then the ad if
    // one is loaded.
    void ShowInterstitialAd();
    void HandleOnAdLoaded(Common::FullScreenAd& sender);
    void HandleAdPaidEvent(Common::FullScreenAd& sender, const Common::AdValue& args);

private:
    std::shared_ptr<Common::InterstitialAd> Create(const std::string& adUnitId) override {
        return LoadAd(adUnitId);
    }
    void Unsubscribe(Common::InterstitialAd& ad) override;
};

}  // namespace Ostrelle::Plus
