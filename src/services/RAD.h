// The rewarded-video controller: keeps a rewarded ad loaded from three units tried high, middle, all (the
// middle one only when the high one has not loaded within 2 s, the all one only when neither has within
// 4 s), shows one when the player asks, and pays the reward in diamonds through the HUD: 10 from the HUD's
// button (mode 0), 20 from the game-over screen (mode 1), nothing in modes 2 and 5.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/AdNetwork.h"
#include "common/Component.h"

namespace Ostrelle::Plus {

class RAD : public Common::Component {
public:
    static inline RAD* RADs = nullptr;

    std::shared_ptr<Common::RewardedAd> H1;
    std::shared_ptr<Common::RewardedAd> M1;
    std::shared_ptr<Common::RewardedAd> A1;
    std::shared_ptr<Common::RewardedAd> AdToShow;  // one of the slots, or null
    int mode = 0;
    int eventTimes = 0;  // rewards earned since the app started
    std::string adUnitIdHigh;
    std::string adUnitIdMiddle;
    std::string adUnitIdAll;

    ~RAD() override;
    void Awake() override;

    void RADStart();
    void RequestAds();
    void LoadH1();
    void LoadM1();
    void LoadA1();
    void SetAds();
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
    // Puts a fresh ad for the unit in the slot. The ad it replaces may still be loading: the network holds
    // it until its load ends, and its loaded event is ignored (it is in no slot any more).
    void Replace(std::shared_ptr<Common::RewardedAd>& slot, const std::string& adUnitId);
    bool InASlot(const Common::FullScreenAd& ad) const;
    void Unsubscribe(Common::RewardedAd& ad);

    std::vector<std::weak_ptr<Common::RewardedAd>> replaced_;  // to unsubscribe from when we go
};

}  // namespace Ostrelle::Plus
