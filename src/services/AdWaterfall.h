// What the interstitial and the rewarded controllers share: one ad kept loaded from three units tried high,
// middle, all (the middle one only when the high one has not loaded within 2 s, the all one only when
// neither has within 4 s), and the ad to show chosen high over middle over all. The controller makes the ads
// (with its own handlers subscribed) and says when a pass runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/AdNetwork.h"
#include "common/Component.h"

namespace Ostrelle::Plus {

template <class Ad>
class AdWaterfall : public Common::Component {
public:
    std::shared_ptr<Ad> H1;
    std::shared_ptr<Ad> M1;
    std::shared_ptr<Ad> A1;
    std::shared_ptr<Ad> AdToShow;  // one of the slots, or null
    std::string adUnitIdHigh;
    std::string adUnitIdMiddle;
    std::string adUnitIdAll;

    void RequestAds();
    void LoadH1();
    void LoadM1();
    void LoadA1();
    void SetAds();

protected:
    static bool Loaded(const std::shared_ptr<Ad>& ad) { return ad && ad->IsLoaded(); }
    // The mediation adapter is told the user consents, then the first pass runs.
    void StartLoading();
    // A fresh ad for the unit, the controller's handlers subscribed, its load started.
    virtual std::shared_ptr<Ad> Create(const std::string& adUnitId) = 0;
    virtual void Unsubscribe(Ad& ad) = 0;
    // An ad replaced in its slot may still end its load; its loaded event is then to be ignored.
    bool InASlot(const Common::FullScreenAd& ad) const;
    // For the controller's destructor: the network may outlive it and still hold ads that would call it.
    void UnsubscribeAll();

private:
    // A slot whose ad is not loaded gets a fresh one (logged by the slot's name), even while the old one is
    // still loading: the network holds that until its load ends. Then the ad to show is chosen again.
    void Refill(std::shared_ptr<Ad>& slot, const std::string& adUnitId, const char* name);

    std::vector<std::weak_ptr<Ad>> replaced_;  // to unsubscribe from when the controller goes
};

extern template class AdWaterfall<Common::InterstitialAd>;
extern template class AdWaterfall<Common::RewardedAd>;

}  // namespace Ostrelle::Plus
