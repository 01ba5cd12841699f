// The rewarded-video controller: keeps a rewarded ad loaded through the waterfall it shares with the
// interstitial controller, shows one when the player asks, and pays the reward in diamonds through the HUD:
// 10 from the HUD's button (mode 0), 20 from the game-over screen (mode 1), nothing in modes 2 and 5.
#pragma once

#include <memory>
#include <string>

#include "common/AdNetwork.h"
#include "services/AdWaterfall.h"

namespace Ostrelle::Plus {

class RAD : public AdWaterfall<Common::RewardedAd> {
public:
    static inline RAD* RADs = nullptr;

    int mode = 0;
    int eventTimes = 0;  // rewards earned since the app started

    ~RAD() override;
    void Awake() override;

    void RADStart();
    std::shared_ptr<Common::RewardedAd> CreateAndLoadRewardedAd(const std::string& adUnitId);
    bool readyToShow() const;
    void ShowRewardBasedVideo();
    void PlayMode0Video();
    void PlayMode1Video();
    void PlayMode2Video();

    void HandleRewardedAdLoaded(Common::FullScreenAd& sender);
    void HandleUserEarnedReward(Common::FullScreenAd& sender, const Common::Reward& reward);
    void HandleRewardedAdClosed(Common::FullScreenAd& sender);
    void HandleAdPaidEvent(Common::FullScreenAd& sender, const Common::AdValue& args);
    void NewEvent();

private:
    std::shared_ptr<Common::RewardedAd> Create(const std::string& adUnitId) override {
        return CreateAndLoadRewardedAd(adUnitId);
    }
    void Unsubscribe(Common::RewardedAd& ad) override;
};

}  // namespace Ostrelle::Plus
