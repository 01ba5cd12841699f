// A real game scene with the recording ad network and analytics installed, and the scene's clock as the
// script: Seconds(s) runs s seconds of 1/60 s frames.
#pragma once

#include <cmath>
#include <memory>

#include "services/BAD.h"
#include "services/IAD.h"
#include "services/RAD.h"
#include "support/GameFixture.h"
#include "support/RecordingAdNetwork.h"
#include "support/RecordingAnalytics.h"

namespace Ostrelle::Testing {

// The recorders are declared before game because members are built in order: the constructor of
// game calls the lambda, which reads net and analytics, after resetting the services and before
// building the scene. One frame has already run once the fixture is built.
struct AdsFixture {
    std::shared_ptr<RecordingAdNetwork> net = std::make_shared<RecordingAdNetwork>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    Tarvix::Testing::GameFixture game{450, 800, nullptr, Tarvix::GameSettings{}, true, [this] {
                                          Common::Services::Set<Common::IAdNetwork>(net);
                                          Common::Services::Set<Common::IAnalytics>(analytics);
                                      }};

    Plus::RAD& rad() { return *Plus::RAD::RADs; }
    Plus::IAD& iad() { return *Plus::IAD::IADs; }
    Plus::BAD& bad() { return *Plus::BAD::BADs; }
    const Tarvix::GameSettings& settings() const { return settings_; }

    // Rounds to the nearest whole frame: 0.5 gives 30 frames, 0.02 gives 1 (from 1.2), and less
    // than half a frame gives none.
    void Seconds(double s) { game.Frame(int(std::lround(s * 60))); }
    // The ad start-up completes, as the network's callback would deliver it.
    void StartAds() { net->CompleteInit(); }

    // The pointers belong to net, which keeps the ads it made. The list is a snapshot, so call
    // again after the game creates more.
    std::vector<RecordingAdNetwork::Rewarded*> High() const {
        return net->RewardedFor(settings_.ads.rewardedHigh);
    }
    std::vector<RecordingAdNetwork::Rewarded*> Middle() const {
        return net->RewardedFor(settings_.ads.rewardedMiddle);
    }
    std::vector<RecordingAdNetwork::Rewarded*> All() const {
        return net->RewardedFor(settings_.ads.rewardedAll);
    }
    std::vector<RecordingAdNetwork::Interstitial*> IHigh() const {
        return net->InterstitialsFor(settings_.ads.interstitialHigh);
    }
    std::vector<RecordingAdNetwork::Interstitial*> IMiddle() const {
        return net->InterstitialsFor(settings_.ads.interstitialMiddle);
    }
    std::vector<RecordingAdNetwork::Interstitial*> IAll() const {
        return net->InterstitialsFor(settings_.ads.interstitialAll);
    }

private:
    // Default values, like those passed to game, so the unit ids looked up here match the ones the
    // scene was built with.
    Tarvix::GameSettings settings_;
};

}  // namespace Ostrelle::Testing
