/*
 * Shows rewarded ads and turns an earned reward into diamonds. A PlayMode method stores the mode
 * and then shows the ad in AdToShow; HandleUserEarnedReward reads that mode later, so it has to be
 * set before the show. Reward and close events both call RequestAds, while a finished load reaches
 * SetAds only if its ad still holds a slot.
 */
#include "services/RAD.h"

#include <limits>

#include "common/Log.h"
#include "common/Services.h"
#include "screens/GameUIManager.h"
#include "services/DataManager.h"

namespace Ostrelle::Plus {

using namespace Common;
using Tarvix::GameUIManager;

RAD::~RAD() {
    UnsubscribeAll();
    if (RADs == this) RADs = nullptr;
}

void RAD::Awake() { RADs = this; }

void RAD::RADStart() { StartLoading(); }

std::shared_ptr<RewardedAd> RAD::CreateAndLoadRewardedAd(const std::string& adUnitId) {
    std::shared_ptr<RewardedAd> ad = Services::Get<IAdNetwork>().CreateRewarded(adUnitId);
    ad->OnAdLoaded.Add<&RAD::HandleRewardedAdLoaded>(this);
    ad->OnUserEarnedReward.Add<&RAD::HandleUserEarnedReward>(this);
    ad->OnAdClosed.Add<&RAD::HandleRewardedAdClosed>(this);
    ad->OnPaidEvent.Add<&RAD::HandleAdPaidEvent>(this);
    // Comes after the subscriptions, so a load that ends at once still reaches its handler.
    ad->LoadAd();
    return ad;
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
    // Set even when no ad is loaded; the next PlayMode call overwrites it.
    mode = RewardMode::HudDiamonds;
    ShowRewardBasedVideo();
}

void RAD::PlayMode1Video() {
    mode = RewardMode::GameOverDiamonds;
    ShowRewardBasedVideo();
}

void RAD::PlayMode2Video() {
    mode = RewardMode::NoReward;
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
    if (mode == RewardMode::HudDiamonds && hud) hud->FreeDiamonds(kRewardDiamondsFromHud);
    if (mode == RewardMode::GameOverDiamonds && hud) hud->FreeDiamonds(kRewardDiamondsFromGameOver);
    // Matches neither test above, so another reward event without a new PlayMode call adds no
    // diamonds.
    mode = RewardMode::Paid;
    NewEvent();
    RequestAds();
}

void RAD::HandleRewardedAdClosed(FullScreenAd&) {
    Log::Debug("HandleRewardedAdClosed event received");
    RequestAds();
}

void RAD::HandleAdPaidEvent(FullScreenAd&, const AdValue&) {}

void RAD::NewEvent() {
    // The name takes the count before it rises: the first reward sends RAdsShow0, the second
    // RAdsShow1. At the int maximum the count stays put, since signed overflow is undefined.
    const std::string name = "RAdsShow" + std::to_string(eventTimes);
    if (eventTimes < std::numeric_limits<int>::max()) ++eventTimes;
    if (DataManager::instance) DataManager::instance->DataUpload(name);
}

}  // namespace Ostrelle::Plus
