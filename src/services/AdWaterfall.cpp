#include "services/AdWaterfall.h"

#include "common/Log.h"
#include "common/Services.h"

namespace Ostrelle::Plus {

using namespace Common;

template <class Ad>
void AdWaterfall<Ad>::StartLoading() {
    Services::Get<IAdNetwork>().SetMediationHasUserConsent(true);
    RequestAds();
}

template <class Ad>
void AdWaterfall<Ad>::RequestAds() {
    LoadH1();
    // Never merged or cancelled: each pending call checks the slots again when it runs.
    Invoke<&AdWaterfall::LoadM1>(this, 2.0f);
    Invoke<&AdWaterfall::LoadA1>(this, 4.0f);
}

template <class Ad>
void AdWaterfall<Ad>::LoadH1() {
    if (!Loaded(H1)) {
        Replace(H1, adUnitIdHigh);
        Log::Debug("H1");
        SetAds();
    }
    SetAds();
}

template <class Ad>
void AdWaterfall<Ad>::LoadM1() {
    if (Loaded(H1)) return;
    if (!Loaded(M1)) {
        Replace(M1, adUnitIdMiddle);
        Log::Debug("M1");
        SetAds();
    }
    SetAds();
}

template <class Ad>
void AdWaterfall<Ad>::LoadA1() {
    if (Loaded(H1) || Loaded(M1)) return;
    if (!Loaded(A1)) {
        Replace(A1, adUnitIdAll);
        Log::Debug("A1");
        SetAds();
    }
    SetAds();
}

template <class Ad>
void AdWaterfall<Ad>::SetAds() {
    // Later lines win: high over middle over all.
    if (Loaded(A1)) AdToShow = A1;
    if (Loaded(M1)) AdToShow = M1;
    if (Loaded(H1)) AdToShow = H1;
}

template <class Ad>
void AdWaterfall<Ad>::Replace(std::shared_ptr<Ad>& slot, const std::string& adUnitId) {
    std::erase_if(replaced_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
    if (slot) replaced_.push_back(slot);
    slot = Create(adUnitId);
}

template <class Ad>
bool AdWaterfall<Ad>::InASlot(const FullScreenAd& ad) const {
    return &ad == H1.get() || &ad == M1.get() || &ad == A1.get();
}

template <class Ad>
void AdWaterfall<Ad>::UnsubscribeAll() {
    for (auto* slot : {&H1, &M1, &A1, &AdToShow})
        if (*slot) Unsubscribe(**slot);
    for (auto& weak : replaced_)
        if (auto ad = weak.lock()) Unsubscribe(*ad);
}

template class AdWaterfall<InterstitialAd>;
template class AdWaterfall<RewardedAd>;

}  // namespace Ostrelle::Plus
