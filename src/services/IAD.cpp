#include "services/IAD.h"

#include "common/Log.h"
#include "common/Random.h"
#include "common/Services.h"
#include "services/RandomAppsManager.h"

namespace Ostrelle::Plus {

using namespace Common;

namespace {
bool Loaded(const std::shared_ptr<InterstitialAd>& ad) { return ad && ad->IsLoaded(); }
}  // namespace

IAD::~IAD() {
    for (auto* slot : {&H1, &M1, &A1, &AdToShow})
        if (*slot) Unsubscribe(**slot);
    for (auto& weak : replaced_)
        if (auto ad = weak.lock()) Unsubscribe(*ad);
    if (IADs == this) IADs = nullptr;
}

void IAD::Awake() { IADs = this; }

void IAD::IADStart() {
    Services::Get<IAdNetwork>().SetMediationHasUserConsent(true);
    RequestAds();
}

void IAD::RequestAds() {
    LoadH1();
    Invoke<&IAD::LoadM1>(this, 2.0f);
    Invoke<&IAD::LoadA1>(this, 4.0f);
}

void IAD::LoadH1() {
    if (!Loaded(H1)) {
        Replace(H1, adUnitIdHigh);
        Log::Debug("H1");
        SetAds();
    }
    SetAds();
}

void IAD::LoadM1() {
    if (Loaded(H1)) return;
    if (!Loaded(M1)) {
        Replace(M1, adUnitIdMiddle);
        Log::Debug("M1");
        SetAds();
    }
    SetAds();
}

void IAD::LoadA1() {
    if (Loaded(H1) || Loaded(M1)) return;
    if (!Loaded(A1)) {
        Replace(A1, adUnitIdAll);
        Log::Debug("A1");
        SetAds();
    }
    SetAds();
}

void IAD::SetAds() {
    if (Loaded(A1)) AdToShow = A1;
    if (Loaded(M1)) AdToShow = M1;
    if (Loaded(H1)) AdToShow = H1;
}

std::shared_ptr<InterstitialAd> IAD::LoadAd(const std::string& IDToLoad) {
    std::shared_ptr<InterstitialAd> ad = Services::Get<IAdNetwork>().CreateInterstitial(IDToLoad);
    ad->OnAdLoaded.Add<&IAD::HandleOnAdLoaded>(this);
    ad->OnPaidEvent.Add<&IAD::HandleAdPaidEvent>(this);
    ad->LoadAd();
    return ad;
}

void IAD::Replace(std::shared_ptr<InterstitialAd>& slot, const std::string& adUnitId) {
    std::erase_if(replaced_, [](const std::weak_ptr<InterstitialAd>& w) { return w.expired(); });
    if (slot) replaced_.push_back(slot);
    slot = LoadAd(adUnitId);
}

bool IAD::InASlot(const FullScreenAd& ad) const {
    return &ad == H1.get() || &ad == M1.get() || &ad == A1.get();
}

void IAD::Unsubscribe(InterstitialAd& ad) {
    ad.OnAdLoaded.Remove<&IAD::HandleOnAdLoaded>(this);
    ad.OnPaidEvent.Remove<&IAD::HandleAdPaidEvent>(this);
}

void IAD::ShowInterstitialAd() {
    if (Random::Range(0, 2) == 1) return;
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
