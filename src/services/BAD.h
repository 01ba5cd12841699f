// The ad start-up and the banner: initialises the ad network, requests the banner at once, and when the
// network reports that it has initialised starts the mediation adapter, the interstitial and the rewarded
// controllers, and raises isStart.
#pragma once

#include <memory>
#include <string>

#include "common/AdNetwork.h"
#include "common/Component.h"

namespace Ostrelle::Plus {

class BAD : public Common::Component {
public:
    static inline BAD* BADs = nullptr;

    std::string adUnitId;  // the banner unit (a setting)
    std::shared_ptr<Common::BannerView> bannerView;
    Common::AdSize adSize;
    // True once the network has initialised and both full-screen controllers have been started.
    bool isStart = false;

    ~BAD() override;
    void Awake() override;
    void Start() override;

    void RequestBanner();
    void HandleAdPaidEvent(Common::BannerView& sender, const Common::AdValue& args);
    // The network's initialisation-complete callback.
    void OnInitializationComplete();

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // a late callback finds it gone
};

}  // namespace Ostrelle::Plus
