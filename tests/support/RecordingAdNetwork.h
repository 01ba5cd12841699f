// An ad network for tests: it records every call and every ad it makes, and nothing happens until the test
// says so (the initialisation completes, a load ends, a reward is earned, an ad closes). Like a real network
// it keeps an ad alive while its load is pending and while it is on screen.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/AdNetwork.h"

namespace Ostrelle::Testing {

class RecordingAdNetwork : public Common::IAdNetwork {
public:
    template <class Base>
    class Ad final : public Base {
    public:
        Ad(std::string id, RecordingAdNetwork& net) : Base(std::move(id)), net_(&net) {}
        void LoadAd() override {
            ++loads;
            loading = true;
        }
        bool IsLoaded() const override { return loaded; }
        void Show() override {
            ++shows;
            if (!loaded) return;
            loaded = false;
            net_->shown.push_back(this);
        }
        // The pending load ends, as the network would report it in a later frame.
        void FinishLoad(bool fills = true) {
            loading = false;
            loaded = fills;
            if (fills)
                this->OnAdLoaded.Raise(*this);
            else
                this->OnAdFailedToLoad.Raise(*this);
        }
        void Earn() requires std::is_same_v<Base, Common::RewardedAd> {
            this->OnUserEarnedReward.Raise(*this, Common::Reward{"Diamonds", 1});
        }
        void Close() { this->OnAdClosed.Raise(*this); }

        int loads = 0;
        int shows = 0;
        bool loading = false;
        bool loaded = false;

    private:
        RecordingAdNetwork* net_;
    };
    using Rewarded = Ad<Common::RewardedAd>;
    using Interstitial = Ad<Common::InterstitialAd>;

    struct Banner final : Common::BannerView {
        using BannerView::BannerView;
        void LoadAd() override { ++loads; }
        int loads = 0;
    };

    void SetiOSAppPauseOnBackground(bool pause) override {
        Record(pause ? "pause-on-background" : "no-pause-on-background");
    }
    void Initialize(std::function<void()> onComplete) override {
        Record("initialize");
        onInit = std::move(onComplete);
    }
    void InitializeMediation() override { Record("mediation"); }
    void SetMediationHasUserConsent(bool consent) override { Record(consent ? "consent" : "no-consent"); }
    std::shared_ptr<Common::BannerView> CreateBanner(const std::string& id, Common::AdSize size,
                                                     Common::AdPosition pos) override {
        Record("banner " + id);
        banner = std::make_shared<Banner>(id, size, pos);
        return banner;
    }
    std::shared_ptr<Common::InterstitialAd> CreateInterstitial(const std::string& id) override {
        Record("interstitial " + id);
        auto ad = std::make_shared<Interstitial>(id, *this);
        interstitials.push_back(ad);
        return ad;
    }
    std::shared_ptr<Common::RewardedAd> CreateRewarded(const std::string& id) override {
        Record("rewarded " + id);
        auto ad = std::make_shared<Rewarded>(id, *this);
        rewarded.push_back(ad);
        return ad;
    }

    void Record(std::string call) {
        calls.push_back(call);
        if (onCall) onCall(call);
    }

    // The initialisation completes (the callback, as a later frame would deliver it).
    void CompleteInit() {
        if (onInit) onInit();
    }
    // The ads made for a unit, oldest first.
    template <class A>
    static std::vector<A*> ForUnit(const std::vector<std::shared_ptr<A>>& ads, const std::string& id) {
        std::vector<A*> out;
        for (const auto& a : ads)
            if (a->AdUnitId() == id) out.push_back(a.get());
        return out;
    }
    std::vector<Rewarded*> RewardedFor(const std::string& id) const { return ForUnit(rewarded, id); }
    std::vector<Interstitial*> InterstitialsFor(const std::string& id) const {
        return ForUnit(interstitials, id);
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }

    std::vector<std::string> calls;
    // Told of every call as it is recorded (a test looking at the game's state at that moment).
    std::function<void(const std::string&)> onCall;
    std::function<void()> onInit;
    std::shared_ptr<Banner> banner;
    // Every ad made, kept alive as a network keeps pending loads alive.
    std::vector<std::shared_ptr<Rewarded>> rewarded;
    std::vector<std::shared_ptr<Interstitial>> interstitials;
    std::vector<Common::FullScreenAd*> shown;
};

}  // namespace Ostrelle::Testing
