/*
 * Fills three slots in order of preference and picks the ad to show. A pass tries the high unit at
 * once and the others after a delay, each only if no better slot has loaded by then. Refill
 * replaces an ad that is not loaded and remembers the old one, so that UnsubscribeAll can still
 * reach it.
 */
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
    Refill(H1, adUnitIdHigh, "H1");
}

template <class Ad>
void AdWaterfall<Ad>::LoadM1() {
    if (Loaded(H1)) return;
    Refill(M1, adUnitIdMiddle, "M1");
}

template <class Ad>
void AdWaterfall<Ad>::LoadA1() {
    // Checked when the call runs, 4 s into the pass, so an ad that loaded meanwhile saves this
    // request.
    if (Loaded(H1) || Loaded(M1)) return;
    Refill(A1, adUnitIdAll, "A1");
}

template <class Ad>
void AdWaterfall<Ad>::SetAds() {
    // Later lines win: high over middle over all.
    if (Loaded(A1)) AdToShow = A1;
    if (Loaded(M1)) AdToShow = M1;
    if (Loaded(H1)) AdToShow = H1;
}

template <class Ad>
void AdWaterfall<Ad>::Refill(std::shared_ptr<Ad>& slot, const std::string& adUnitId, const char* name) {
    if (!Loaded(slot)) {
        std::erase_if(replaced_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
        // Held weakly, so the list does not prolong the ad's life; expired entries are dropped at
        // the next replacement.
        if (slot) replaced_.push_back(slot);
        slot = Create(adUnitId);
        Log::Debug("{}", name);
        SetAds();
    }
    SetAds();
}

template <class Ad>
bool AdWaterfall<Ad>::InASlot(const FullScreenAd& ad) const {
    return &ad == H1.get() || &ad == M1.get() || &ad == A1.get();
}

template <class Ad>
void AdWaterfall<Ad>::UnsubscribeAll() {
    // AdToShow is included because it can still hold an ad that has left its slot.
    for (auto* slot : {&H1, &M1, &A1, &AdToShow})
        if (*slot) Unsubscribe(**slot);
    for (auto& weak : replaced_)
        if (auto ad = weak.lock()) Unsubscribe(*ad);
}

// The template's bodies are in this file, so another ad type needs its own instantiation here.
template class AdWaterfall<InterstitialAd>;
template class AdWaterfall<RewardedAd>;

}  // namespace Ostrelle::Plus
