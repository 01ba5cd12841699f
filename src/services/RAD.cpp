#include "services/RAD.h"

#include "common/Log.h"
#include "common/Services.h"
#include "screens/GameUIManager.h"
#include "services/DataManager.h"

namespace Ostrelle::Plus {

using namespace Common;
using Tarvix::GameUIManager;

namespace {
bool Loaded(const std::shared_ptr<RewardedAd>& ad) { return ad && ad->IsLoaded(); }
}  // namespace

RAD::~RAD() {
    for (auto* slot : {&H1, &M1, &A1, &AdToShow})
        if (*slot) Unsubscribe(**slot);
    for (auto& weak : replaced_)
        if (auto ad = weak.lock()) Unsubscribe(*ad);
    if (RADs == this) RADs = nullptr;
}

void RAD::Awake() { RADs = this; }

void RAD::RADStart() {
    Services::Get<IAdNetwork>().SetMediationHasUserConsent(true);
    RequestAds();
}

void RAD::RequestAds() {
    LoadH1();
    // Never merged or cancelled: each pending call checks the slots again when it runs.
    Invoke<&RAD::LoadM1>(this, 2.0f);
    Invoke<&RAD::LoadA1>(this, 4.0f);
}

void RAD::LoadH1() {
    if (!Loaded(H1)) {
        Replace(H1, adUnitIdHigh);
        Log::Debug("H1");
        SetAds();
    }
    SetAds();
}

void RAD::LoadM1() {
    if (Loaded(H1)) return;
    if (!Loaded(M1)) {
        Replace(M1, adUnitIdMiddle);
        Log::Debug("M1");
        SetAds();
    }
    SetAds();
}

void RAD::LoadA1() {
    if (Loaded(H1) || Loaded(M1)) return;
    if (!Loaded(A1)) {
        Replace(A1, adUnitIdAll);
        Log::Debug("A1");
        SetAds();
    }
    SetAds();
}

void RAD::SetAds() {
    // Later lines win: high over middle over all.
    if (Loaded(A1)) AdToShow = A1;
    if (Loaded(M1)) AdToShow = M1;
    if (Loaded(H1)) AdToShow = H1;
}

std::shared_ptr<RewardedAd> RAD::CreateAndLoadRewardedAd(const std::string& adUnitId) {
    std::shared_ptr<RewardedAd> ad = Services::Get<IAdNetwork>().CreateRewarded(adUnitId);
    ad->OnAdLoaded.Add<&RAD::HandleRewardedAdLoaded>(this);
    ad->OnUserEarnedReward.Add<&RAD::HandleUserEarnedReward>(this);
    ad->OnAdClosed.Add<&RAD::HandleRewardedAdClosed>(this);
    ad->OnPaidEvent.Add<&RAD::HandleAdPaidEvent>(this);
    ad->LoadAd();
    return ad;
}

void RAD::Replace(std::shared_ptr<RewardedAd>& slot, const std::string& adUnitId) {
    std::erase_if(replaced_, [](const std::weak_ptr<RewardedAd>& w) { return w.expired(); });
    if (slot) replaced_.push_back(slot);
    slot = CreateAndLoadRewardedAd(adUnitId);
}

bool RAD::InASlot(const FullScreenAd& ad) const {
    return &ad == H1.get() || &ad == M1.get() || &ad == A1.get();
}

void RAD::Unsubscribe(RewardedAd& ad) {
    ad.OnAdLoaded.Remove<&RAD::HandleRewardedAdLoaded>(this);
    ad.OnUserEarnedReward.Remove<&RAD::HandleUserEarnedReward>(this);
    ad.OnAdClosed.Remove<&RAD::HandleRewardedAdClosed>(this);
    ad.OnPaidEvent.Remove<&RAD::HandleAdPaidEvent>(this);
}

bool RAD::readyToShow() const { return Loaded(AdToShow); }

void RAD::ShowRewardBasedVideo() {
    if (Loaded(AdToShow))
        AdToShow->Show();
    else
        Log::Debug("Reward based video ad is not ready yet");
    RequestAds();
}

void RAD::PlayMode0Video() {
    mode = 0;
    ShowRewardBasedVideo();
}

void RAD::PlayMode1Video() {
    mode = 1;
    ShowRewardBasedVideo();
}

void RAD::PlayMode2Video() {
    mode = 2;
    ShowRewardBasedVideo();
}

void RAD::HandleRewardedAdLoaded(FullScreenAd& sender) {
    if (!InASlot(sender)) {
        Log::Debug("a replaced rewarded ad ({}) finished loading; ignored", sender.AdUnitId());
        return;
    }
    Log::Debug("HandleRewardedAdLoaded event received");
    if (GameUIManager* hud = GameUIManager::instance) {
        hud->ShowAddBallBtn();
        hud->ShowFreeDiamondsBtn();
    }
    SetAds();
}

void RAD::HandleUserEarnedReward(FullScreenAd&, const Reward&) {
    Log::Debug("========HandleRewardBasedVideoRewarded========");
    GameUIManager* hud = GameUIManager::instance;
    if (mode == 0 && hud) hud->FreeDiamonds(10);
    if (mode == 1 && hud) hud->FreeDiamonds(20);
    mode = 5;
    NewEvent();
    RequestAds();
}

void RAD::HandleRewardedAdClosed(FullScreenAd&) {
    Log::Debug("HandleRewardedAdClosed event received");
    RequestAds();
}

void RAD::HandleAdPaidEvent(FullScreenAd&, const AdValue&) {}

void RAD::NewEvent() {
    const std::string name = "RAdsShow" + std::to_string(eventTimes);
    eventTimes = eventTimes + 1;
    if (DataManager::instance) DataManager::instance->DataUpload(name);
}

}  // namespace Ostrelle::Plus
