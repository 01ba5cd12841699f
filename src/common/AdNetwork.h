// The ad network with its mediation adapter: initialisation with a completion callback, user consent, a
// banner at the bottom, and interstitial and rewarded ad objects per ad unit id.
//
// Contract every implementation keeps, because the game's handlers touch the HUD and the store:
// - every callback and event runs on the main loop, in a later frame than the call that caused it, never
//   inside that call;
// - the network holds an ad object while its load is pending and while it is on screen, so an ad that its
//   owner has dropped meanwhile still ends its load or its showing safely;
// - a shown ad no longer counts as loaded.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "common/Event.h"

namespace Ostrelle::Common {

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class AdPosition { Top, Bottom };

// A banner size in density-independent points; the smart size fills the screen's width at the height the
// network picks.
struct AdSize {
    static constexpr int FullWidth = -1;
    static constexpr int AutoHeight = -2;
    int width = 320;
    int height = 50;
    static AdSize SmartBanner() { return {FullWidth, AutoHeight}; }
};

// What a paid event reports (ad revenue); the game ignores it.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
};

// What a rewarded ad attaches to its reward; the game ignores it.
struct Reward {
    std::string type;
    double amount = 0;
};

// One full-screen ad (interstitial or rewarded) for one ad unit. Load with a request that carries no options.
class FullScreenAd {
public:
    explicit FullScreenAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    const std::string& AdUnitId() const { return adUnitId_; }
    virtual void LoadAd() = 0;
    virtual bool IsLoaded() const = 0;
    // Shows it if it is loaded; otherwise nothing happens.
    virtual void Show() = 0;

    Event<FullScreenAd&> OnAdLoaded;
    Event<FullScreenAd&> OnAdFailedToLoad;
    Event<FullScreenAd&> OnAdOpening;
    Event<FullScreenAd&> OnAdFailedToShow;
    Event<FullScreenAd&> OnAdClosed;
    Event<FullScreenAd&, const AdValue&> OnPaidEvent;

private:
    std::string adUnitId_;
};

class InterstitialAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
};

class RewardedAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    // Raised when the user has watched enough to earn the reward, before the ad is closed.
    Event<FullScreenAd&, const Reward&> OnUserEarnedReward;
};

class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position)
        : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}
    virtual ~BannerView() = default;
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    const std::string& AdUnitId() const { return adUnitId_; }
    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }
    virtual void LoadAd() = 0;

    Event<BannerView&> OnBannerAdLoaded;
    Event<BannerView&> OnBannerAdLoadFailed;
    Event<BannerView&, const AdValue&> OnAdPaid;

private:
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
};

// Where a network that has the game draw its ads (the simulated one) puts them. A phone SDK draws its own
// and never calls these.
class IAdCardScreen {
public:
    virtual ~IAdCardScreen() = default;
    // Opens the full-screen card over everything; close is what the card's close button calls. creative picks
    // the house ad shown.
    virtual void OpenCard(AdFormat format, std::uint32_t creative, std::function<void()> close) = 0;
    // Every frame while open: seconds until the close button may be used, how much of the ad has run (0 to
    // 1), whether it may be closed now and whether the reward has been earned.
    virtual void UpdateCard(float secondsLeft, float progress, bool closable, bool rewardEarned) = 0;
    virtual void CloseCard() = 0;
};

class IBannerScreen {
public:
    virtual ~IBannerScreen() = default;
    virtual void ShowBanner(std::uint32_t creative) = 0;
};

class NoAdNetwork;

class IAdNetwork {
public:
    using Silent = NoAdNetwork;
    virtual ~IAdNetwork() = default;

    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    // Returns at once; onComplete runs later on the main loop (the status it would carry is not read).
    virtual void Initialize(std::function<void()> onComplete) = 0;
    // The mediation adapter of the second network.
    virtual void InitializeMediation() = 0;
    virtual void SetMediationHasUserConsent(bool consent) = 0;

    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) = 0;

    // The screens that draw the ads; nullptr takes one away. The owner keeps it alive while it is set.
    virtual void SetCardScreen(IAdCardScreen*) {}
    virtual void SetBannerScreen(IBannerScreen*) {}
};

// No ad network on this platform: initialisation never completes and nothing ever loads.
class NoAdNetwork final : public IAdNetwork {
    template <class Base>
    struct Never final : Base {
        using Base::Base;
        void LoadAd() override {}
        bool IsLoaded() const override { return false; }
        void Show() override {}
    };
    struct NeverBanner final : BannerView {
        using BannerView::BannerView;
        void LoadAd() override {}
    };

public:
    void SetiOSAppPauseOnBackground(bool) override {}
    void Initialize(std::function<void()>) override {}
    void InitializeMediation() override {}
    void SetMediationHasUserConsent(bool) override {}
    std::shared_ptr<BannerView> CreateBanner(const std::string& id, AdSize size, AdPosition pos) override {
        return std::make_shared<NeverBanner>(id, size, pos);
    }
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& id) override {
        return std::make_shared<Never<InterstitialAd>>(id);
    }
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& id) override {
        return std::make_shared<Never<RewardedAd>>(id);
    }
};

}  // namespace Ostrelle::Common
