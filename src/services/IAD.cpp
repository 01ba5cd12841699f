/*
 * Connects each interstitial it creates to this controller and may show one at a game over. LoadAd
 * subscribes the handlers before it starts the load, so even a load that ends at once is heard. A
 * finished load reaches SetAds only while its ad still holds a slot.
 */
#include "services/IAD.h"

#include "common/Log.h"
#include "common/Random.h"
#include "common/Services.h"
#include "services/AdSettings.h"
#include "services/RandomAppsManager.h"

namespace Ostrelle::Plus {

using namespace Common;

IAD::~IAD() {
    UnsubscribeAll();
    // A newer controller may already have taken the pointer; it is then left alone.
    if (IADs == this) IADs = nullptr;
}

void IAD::Awake() { IADs = this; }

void IAD::IADStart() { StartLoading(); }

std::shared_ptr<InterstitialAd> IAD::LoadAd(const std::string& IDToLoad) {
    std::shared_ptr<InterstitialAd> ad = Services::Get<IAdNetwork>().CreateInterstitial(IDToLoad);
    ad->OnAdLoaded.Add<&IAD::HandleOnAdLoaded>(this);
    ad->OnPaidEvent.Add<&IAD::HandleAdPaidEvent>(this);
    ad->LoadAd();
    return ad;
}

void IAD::Unsubscribe(InterstitialAd& ad) {
    ad.OnAdLoaded.Remove<&IAD::HandleOnAdLoaded>(this);
    ad.OnPaidEvent.Remove<&IAD::HandleAdPaidEvent>(this);
}

void IAD::ShowInterstitialAd() {
    // A losing draw returns before RequestAds too, so it neither shows an ad nor asks for one.
    if (Random::Range(0, kInterstitialOneGameOverIn) != 0) return;
    if (Loaded(AdToShow)) {
        AdToShow->Show();
        if (RandomAppsManager::Instance) RandomAppsManager::Instance->RandomAppsHide();
    }
    RequestAds();
}

void IAD::HandleOnAdLoaded(FullScreenAd& sender) {
    if (!InASlot(sender)) {
        Log::Debug("a replaced interstitial ({}) finished loading; ignored", sender.AdUnitId());
        return;
    }
    Log::Debug("HandleAdLoaded event received");
    SetAds();
}

void IAD::HandleAdPaidEvent(FullScreenAd&, const AdValue&) {}

}  // namespace Ostrelle::Plus
