// The interstitial controller: keeps an interstitial loaded from three units tried high, middle, all (as
// the rewarded controller does) and, at a game over, shows it in one case out of two.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/AdNetwork.h"
#include "common/Component.h"

namespace Ostrelle::Plus {

class IAD : public Common::Component {
public:
    static inline IAD* IADs = nullptr;

    std::shared_ptr<Common::InterstitialAd> H1;
    std::shared_ptr<Common::InterstitialAd> M1;
    std::shared_ptr<Common::InterstitialAd> A1;
    std::shared_ptr<Common::InterstitialAd> AdToShow;  // one of the slots, or null
    std::string adUnitIdHigh;
    std::string adUnitIdMiddle;
    std::string adUnitIdAll;

    ~IAD() override;
    void Awake() override;

    void IADStart();
    void RequestAds();
    void LoadH1();
    void LoadM1();
    void LoadA1();
    void SetAds();
    std::shared_ptr<Common::InterstitialAd> LoadAd(const std::string& IDToLoad);
    // At a game over, once the ads have started: a coin toss, then the ad if one is loaded.
    void ShowInterstitialAd();
    void HandleOnAdLoaded(Common::FullScreenAd& sender);
    void HandleAdPaidEvent(Common::FullScreenAd& sender, const Common::AdValue& args);

private:
    // As in the rewarded controller: a replaced ad still loading is ignored when it ends.
    void Replace(std::shared_ptr<Common::InterstitialAd>& slot, const std::string& adUnitId);
    bool InASlot(const Common::FullScreenAd& ad) const;
    void Unsubscribe(Common::InterstitialAd& ad);

    std::vector<std::weak_ptr<Common::InterstitialAd>> replaced_;
};

}  // namespace Ostrelle::Plus
