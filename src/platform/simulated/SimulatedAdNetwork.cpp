/*
 * Plays the part of an ad network on the main-loop queue, with delays, fills, creatives and
 * payments drawn from one seeded generator. The network owns a Core, and the ads it creates refer
 * to it weakly. A full-screen ad is loaded, then shown: Show puts it into the Core, whose Step
 * runs once per tick to open the card, grant the reward and allow closing, until Close takes the
 * ad out again. A banner has no separate show step; a filled load displays it and starts its
 * refreshes.
 */
#include "platform/simulated/SimulatedAdNetwork.h"

#include <algorithm>
#include <type_traits>

#include "common/Log.h"

namespace Ostrelle::Platform {

using namespace Common;

namespace {
// Frame times added up may land just under a limit; this lets the limit count as reached on that
// frame.
constexpr double kEpsilon = 1e-6;
// Mixed into the seed, so a caller can pass a seed it also uses elsewhere and still get a
// different stream here.
constexpr std::uint64_t kStreamSalt = 0xAD5EED0F15C0FFEEull;
}  // namespace

// Shared by the network and (weakly) by every ad it made, so an ad outliving the network stays harmless.
struct SimulatedAdNetwork::Core : std::enable_shared_from_this<Core> {
    std::shared_ptr<MainLoopQueue> queue;
    SimulatedAdSettings settings;
    std::mt19937_64 rng;
    bool initRequested = false;
    bool initialised = false;
    bool mediation = false;
    bool consent = false;
    bool pauseOnBackground = false;
    // Neither screen is owned. Each must outlive its use here or be taken out by setting null; the
    // network's destructor may still call the card.
    IAdCardScreen* card = nullptr;
    IBannerScreen* bannerScreen = nullptr;

    // The full-screen ad on screen, and what its card shows.
    std::shared_ptr<FullScreenAd> showing;
    // showing has only the base type; this tells Step and Close which type to cast it back to.
    AdFormat showingFormat = AdFormat::Interstitial;
    bool opened = false;
    double shownAt = 0;
    bool earned = false;
    bool closable = false;
    std::function<void()> closeShowing;  // set by the ad on show (it knows its own type)

    // Kept so that a banner screen attached later can be given the current creative.
    bool bannerShown = false;
    std::uint32_t bannerCreative = 0;

    // [0, 1) from the top 53 bits: the same on every standard library.
    double Uniform() { return double(rng() >> 11) * 0x1.0p-53; }
    std::uint32_t Creative() { return std::uint32_t(rng() >> 32); }
    const SimulatedAdUnit& Unit(const std::string& id) const {
        auto it = settings.units.find(id);
        return it == settings.units.end() ? settings.defaultUnit : it->second;
    }
    // The delay and the outcome are drawn when the load starts, so the stream follows the game's calls.
    std::pair<double, bool> DrawLoad(const std::string& id) {
        const SimulatedAdUnit& unit = Unit(id);
        // The factor runs from 0.75 to just under 1.25, so a 2 s load takes 1.5 to 2.5 s. Uniform
        // stays below 1, so a fill rate of 1 always fills and 0 never does.
        const double delay = std::max(0.0, unit.loadSeconds) * (0.75 + 0.5 * Uniform());
        const bool fills = Uniform() < unit.fillRate;
        return {delay, fills};
    }
    // The shift leaves 10 bits, 0 to 1023, so the amount lies between 1000 and 2023.
    AdValue Paid() { return {std::int64_t(1000 + (rng() >> 54)), "USD"}; }

    void Step();
    void Close();
};

namespace {

// Moves from Loading to Loaded or Failed, and from Loaded through Showing to Shown. While on
// screen the Core holds the ad strongly, so the ad's own link to the Core is weak to avoid a
// cycle.
template <class Base>
class SimFullScreenAd final : public Base, public std::enable_shared_from_this<SimFullScreenAd<Base>> {
    static constexpr bool kRewarded = std::is_same_v<Base, RewardedAd>;

public:
    SimFullScreenAd(std::string id, std::weak_ptr<SimulatedAdNetwork::Core> core)
        : Base(std::move(id)), core_(std::move(core)) {}

    void LoadAd() override {
        auto core = core_.lock();
        if (!core) return;
        // Other states may load again. An ad that is already Loaded goes back to Loading and
        // cannot be shown until that ends.
        if (state_ == State::Loading || state_ == State::Showing) {
            Log::Warn("ads: {} is busy; the load request is ignored", this->AdUnitId());
            return;
        }
        state_ = State::Loading;
        const auto [delay, fills] = core->DrawLoad(this->AdUnitId());
        // The queue holds the ad until its load ends, whoever else still does.
        core->queue->Post([self = this->shared_from_this(), fills = fills] { self->EndLoad(fills); }, delay);
    }

    bool IsLoaded() const override { return state_ == State::Loaded; }

    void Show() override {
        auto core = core_.lock();
        if (!core) return;
        // One full-screen ad at a time. The failure is raised from the queue, not inside Show, and
        // the state is left alone: a loaded ad turned away by another one can be shown later.
        if (state_ != State::Loaded || core->showing) {
            core->queue->Post([self = this->shared_from_this()] { self->OnAdFailedToShow.Raise(*self); });
            return;
        }
        state_ = State::Showing;
        core->showing = this->shared_from_this();
        core->showingFormat = kRewarded ? AdFormat::Rewarded : AdFormat::Interstitial;
        core->opened = false;
        core->earned = false;
        core->closable = false;
        // The Core owns a share of the queue, so a strong capture in a queued call would have the
        // two keep each other alive.
        std::weak_ptr<SimulatedAdNetwork::Core> weak = core;
        core->queue->Post([weak] {
            if (auto c = weak.lock()) c->Step();
        });
    }

    void Earn() {
        // The branch is not instantiated for an interstitial, so that type needs no reward event.
        if constexpr (kRewarded) this->OnUserEarnedReward.Raise(*this, Reward{"Diamonds", 1});
    }
    void Opened(const AdValue& value) {
        this->OnAdOpening.Raise(*this);
        this->OnPaidEvent.Raise(*this, value);
    }
    void Closed() {
        // The state changes at once but the event waits for a later tick. By then showing has been
        // cleared, so a handler may load this ad again or show another.
        state_ = State::Shown;
        auto core = core_.lock();
        if (!core) return;
        core->queue->Post([self = this->shared_from_this()] { self->OnAdClosed.Raise(*self); });
    }

private:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Shown };

    void EndLoad(bool fills) {
        // With the network gone the load ends without raising an event.
        if (core_.expired()) {
            state_ = State::Failed;
            return;
        }
        // Set before the events, so a handler of OnAdLoaded already sees IsLoaded as true and may
        // call Show.
        state_ = fills ? State::Loaded : State::Failed;
        if (fills)
            this->OnAdLoaded.Raise(*this);
        else
            this->OnAdFailedToLoad.Raise(*this);
    }

    std::weak_ptr<SimulatedAdNetwork::Core> core_;
    State state_ = State::Idle;
};

// The casts are unchecked: Base must match the ad's real type, which Show records in
// showingFormat.
template <class Base>
SimFullScreenAd<Base>& AsSim(FullScreenAd& ad) {
    return static_cast<SimFullScreenAd<Base>&>(static_cast<Base&>(ad));
}

class SimBanner final : public BannerView, public std::enable_shared_from_this<SimBanner> {
public:
    SimBanner(std::string id, AdSize size, AdPosition pos, std::weak_ptr<SimulatedAdNetwork::Core> core)
        : BannerView(std::move(id), size, pos), core_(std::move(core)) {}

    void LoadAd() override {
        auto core = core_.lock();
        // A request during a running load is dropped without an event. EndLoad clears the flag
        // before raising anything, so a handler may start the next load.
        if (!core || loading_) return;
        loading_ = true;
        const auto [delay, fills] = core->DrawLoad(AdUnitId());
        core->queue->Post([self = shared_from_this(), fills = fills] { self->EndLoad(fills); }, delay);
    }

private:
    void EndLoad(bool fills) {
        loading_ = false;
        auto core = core_.lock();
        if (!core) return;
        if (!fills) {
            OnBannerAdLoadFailed.Raise(*this);
            return;
        }
        // The creative is up and the payment reported before the loaded event goes out.
        ShowNext(*core);
        OnBannerAdLoaded.Raise(*this);
        ScheduleRefresh(*core);
    }
    void ShowNext(SimulatedAdNetwork::Core& core) {
        core.bannerShown = true;
        core.bannerCreative = core.Creative();
        if (core.bannerScreen) core.bannerScreen->ShowBanner(core.bannerCreative);
        OnAdPaid.Raise(*this, core.Paid());
    }
    void ScheduleRefresh(SimulatedAdNetwork::Core& core) {
        // Zero or less turns refreshing off; the banner then keeps its first creative until
        // another load.
        if (core.settings.bannerRefreshSeconds <= 0) return;
        // Weak, unlike the capture in LoadAd: a pending refresh must not keep a dropped banner
        // alive, and the chain ends with the banner.
        std::weak_ptr<SimBanner> weak = shared_from_this();
        core.queue->Post(
            [weak] {
                auto self = weak.lock();
                if (!self) return;
                auto c = self->core_.lock();
                if (!c) return;
                self->ShowNext(*c);
                self->ScheduleRefresh(*c);
            },
            core.settings.bannerRefreshSeconds);
    }

    std::weak_ptr<SimulatedAdNetwork::Core> core_;
    bool loading_ = false;
};

}  // namespace

// Queues itself again at the end. The queue holds a call posted during a tick for a later one, so
// this advances once per frame; returning early ends the chain.
void SimulatedAdNetwork::Core::Step() {
    if (!showing) return;
    const bool rewarded = showingFormat == AdFormat::Rewarded;
    if (!opened) {
        opened = true;
        shownAt = queue->Now();
        // Both are drawn even when no card is attached, so the random stream does not depend on
        // there being a screen.
        const AdValue value = Paid();
        const std::uint32_t creative = Creative();
        std::weak_ptr<Core> weak = weak_from_this();
        if (card)
            card->OpenCard(showingFormat, creative, [weak] {
                if (auto c = weak.lock()) c->Close();
            });
        if (rewarded)
            AsSim<RewardedAd>(*showing).Opened(value);
        else
            AsSim<InterstitialAd>(*showing).Opened(value);
        if (!showing) return;
    }
    const double elapsed = queue->Now() - shownAt;
    const double closeAfter = rewarded ? settings.rewardedCloseAfter : settings.interstitialCloseAfter;
    // A rewarded ad has two separate limits. With 30 s of length and closing after 5 s, leaving at
    // 10 s brings no reward, because Step then stops before the ad is earned. For an interstitial
    // the two are the same.
    const double length = rewarded ? std::max(settings.rewardedSeconds, 0.0) : closeAfter;
    if (rewarded && !earned && elapsed + kEpsilon >= length) {
        // Marked before the event so the reward is given once. The local copy keeps the ad alive
        // if a handler closes it and showing lets go.
        earned = true;
        std::shared_ptr<FullScreenAd> ad = showing;
        AsSim<RewardedAd>(*ad).Earn();
        if (!showing) return;
    }
    closable = elapsed + kEpsilon >= closeAfter;
    // A length of zero counts as complete, which also avoids dividing by it.
    const float progress = length > 0 ? float(std::min(1.0, elapsed / length)) : 1.0f;
    if (card) {
        card->UpdateCard(float(std::max(0.0, closeAfter - elapsed)), progress, closable, earned);
    } else if (elapsed + kEpsilon >= std::max(length, closeAfter)) {
        // Nothing draws the card, so nobody can close it: it closes itself once it has run its length.
        Close();
        return;
    }
    std::weak_ptr<Core> weak = weak_from_this();
    queue->Post([weak] {
        if (auto c = weak.lock()) c->Step();
    });
}

void SimulatedAdNetwork::Core::Close() {
    // A close request before closeAfter has passed is ignored, and the ad stays up.
    if (!showing || !closable) return;
    // Emptied before the card is told, so a CloseCard that calls back into Close finds nothing
    // left to do.
    std::shared_ptr<FullScreenAd> ad = std::move(showing);
    showing.reset();
    if (card) card->CloseCard();
    if (showingFormat == AdFormat::Rewarded)
        AsSim<RewardedAd>(*ad).Closed();
    else
        AsSim<InterstitialAd>(*ad).Closed();
}

SimulatedAdNetwork::SimulatedAdNetwork(std::shared_ptr<MainLoopQueue> queue, SimulatedAdSettings settings,
                                       std::uint64_t seed)
    : core_(std::make_shared<Core>()) {
    core_->queue = std::move(queue);
    core_->settings = std::move(settings);
    core_->rng.seed(seed ^ kStreamSalt);
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // Only the card is taken down; the ad on show gets no closed event.
    if (core_->card && core_->showing) core_->card->CloseCard();
}

void SimulatedAdNetwork::SetiOSAppPauseOnBackground(bool pause) { core_->pauseOnBackground = pause; }

void SimulatedAdNetwork::Initialize(std::function<void()> onComplete) {
    // The flag is never reset, so a later call is dropped along with its callback, even once
    // initialising has finished.
    if (core_->initRequested) {
        Log::Warn("ads: the network is already initialising");
        return;
    }
    core_->initRequested = true;
    // If the network is destroyed before the delay is over, onComplete is not called.
    std::weak_ptr<Core> weak = core_;
    core_->queue->Post(
        [weak, done = std::move(onComplete)] {
            auto c = weak.lock();
            if (!c) return;
            c->initialised = true;
            if (done) done();
        },
        core_->settings.initSeconds);
}

void SimulatedAdNetwork::InitializeMediation() { core_->mediation = true; }
void SimulatedAdNetwork::SetMediationHasUserConsent(bool consent) { core_->consent = consent; }

std::shared_ptr<BannerView> SimulatedAdNetwork::CreateBanner(const std::string& adUnitId, AdSize size,
                                                             AdPosition position) {
    return std::make_shared<SimBanner>(adUnitId, size, position, core_);
}

std::shared_ptr<InterstitialAd> SimulatedAdNetwork::CreateInterstitial(const std::string& adUnitId) {
    return std::make_shared<SimFullScreenAd<InterstitialAd>>(adUnitId, core_);
}

std::shared_ptr<RewardedAd> SimulatedAdNetwork::CreateRewarded(const std::string& adUnitId) {
    return std::make_shared<SimFullScreenAd<RewardedAd>>(adUnitId, core_);
}

void SimulatedAdNetwork::SetCardScreen(IAdCardScreen* screen) { core_->card = screen; }

void SimulatedAdNetwork::SetBannerScreen(IBannerScreen* screen) {
    core_->bannerScreen = screen;
    // A screen attached after a banner was shown catches up at once instead of waiting for the
    // next refresh.
    if (screen && core_->bannerShown) screen->ShowBanner(core_->bannerCreative);
}

bool SimulatedAdNetwork::Initialized() const { return core_->initialised; }
// Consent counts only together with mediation; the two setters may be called in either order.
bool SimulatedAdNetwork::MediationConsent() const { return core_->mediation && core_->consent; }
bool SimulatedAdNetwork::Showing() const { return static_cast<bool>(core_->showing); }

}  // namespace Ostrelle::Platform
