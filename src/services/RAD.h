// The rewarded-video controller: keeps a rewarded ad loaded through the waterfall it shares with the
// interstitial controller, shows one when the player asks, and pays the reward in diamonds through the HUD:
// kRewardDiamondsFromHud from the HUD's button, kRewardDiamondsFromGameOver from the game-over screen
// (AdSettings.h), by the reward mode the button set.
#pragma once

#include <memory>
#include <string>

#include "common/AdNetwork.h"
#include "services/AdSettings.h"
#include "services/AdWaterfall.h"

namespace Ostrelle::Plus {

class RAD : public AdWaterfall<Common::RewardedAd> {
public:
    static inline RAD* RADs = nullptr;

    // What the next earned reward pays; `mode` holds one of these. It is neither stored nor logged.
    struct RewardMode {
        enum : int {
            HudDiamonds = 0,       // PlayMode0Video: the HUD's free-diamonds button
            GameOverDiamonds = 1,  // PlayMode1Video: the game-over screen's reward button
            NoReward = 2,          // PlayMode2Video: no caller; a control in the scene may bind it
            Paid = 5,              // set once a reward is paid: nothing pending
        };
    };

    int mode = RewardMode::HudDiamonds;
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
