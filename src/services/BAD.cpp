/*
 * Two independent paths leave Start: the banner request, and the network initialisation, whose
 * callback leads to OnInitializationComplete. The interstitial and rewarded controllers are
 * reached through their static pointers, so they must have run Awake before that callback to be
 * started.
 */
#include "services/BAD.h"

#include "common/Log.h"
#include "common/Services.h"
#include "services/IAD.h"
#include "services/RAD.h"

namespace Ostrelle::Plus {

using namespace Common;

BAD::~BAD() {
    // The banner is shared and may outlive this object, so the handler bound to it is taken off.
    if (bannerView) bannerView->OnAdPaid.Remove<&BAD::HandleAdPaidEvent>(this);
    if (BADs == this) BADs = nullptr;
}

void BAD::Awake() { BADs = this; }

void BAD::Start() {
    IAdNetwork& ads = Services::Get<IAdNetwork>();
    ads.SetiOSAppPauseOnBackground(true);
    // The weak pointer is tested before this is used, since the component may already be
    // destroyed.
    ads.Initialize([alive = std::weak_ptr<int>(alive_), this] {
        if (!alive.expired()) OnInitializationComplete();
    });
    // Must be set before RequestBanner, which reads it.
    adSize = AdSize::SmartBanner();
    // The banner does not wait for the initialisation.
    RequestBanner();
}

void BAD::RequestBanner() {
    bannerView = Services::Get<IAdNetwork>().CreateBanner(adUnitId, adSize, AdPosition::Bottom);
    bannerView->OnAdPaid.Add<&BAD::HandleAdPaidEvent>(this);
    bannerView->LoadAd();
}

void BAD::HandleAdPaidEvent(BannerView&, const AdValue&) {}

void BAD::OnInitializationComplete() {
    IAdNetwork& ads = Services::Get<IAdNetwork>();
    ads.InitializeMediation();
    ads.SetMediationHasUserConsent(true);
    // Either controller may be absent; isStart is raised all the same.
    if (IAD::IADs) IAD::IADs->IADStart();
    if (RAD::RADs) RAD::RADs->RADStart();
    isStart = true;
}

}  // namespace Ostrelle::Plus
