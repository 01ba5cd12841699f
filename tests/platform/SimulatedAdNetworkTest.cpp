// The simulated ad network, ticked by hand: it answers only on later ticks, its draws are its own stream,
// fill rates and delays are per unit, a shown ad stops counting as loaded, and a rewarded ad pays only when
// watched to the end.

#include "platform/simulated/SimulatedAdNetwork.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Random.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Platform;

namespace {

// One tick of the queue, in seconds.
constexpr double kFrame = 1.0 / 60.0;

// Records what the network asks of the ad card: a log of openings and closings, plus the values of
// the latest UpdateCard. The close callback is kept so a test can press the close button itself.
// The -1 values stand until the first update.
struct Card : IAdCardScreen {
    std::vector<std::string> log;
    std::function<void()> close;
    float secondsLeft = -1, progress = -1;
    bool closable = false, earned = false;
    void OpenCard(AdFormat format, std::uint32_t, std::function<void()> c) override {
        log.push_back(format == AdFormat::Rewarded ? "open rewarded" : "open interstitial");
        close = std::move(c);
    }
    void UpdateCard(float left, float p, bool c, bool e) override {
        secondsLeft = left;
        progress = p;
        closable = c;
        earned = e;
    }
    void CloseCard() override { log.push_back("close"); }
};

// Counts how often the banner is shown, refreshes included.
struct Strip : IBannerScreen {
    int shown = 0;
    void ShowBanner(std::uint32_t) override { ++shown; }
};

// A network and the queue that drives it. Time passes only through Seconds, and the fixed default
// seed makes delays and fills repeat from run to run.
struct Net {
    explicit Net(SimulatedAdSettings s = Settings(), std::uint64_t seed = 7)
        : queue(std::make_shared<MainLoopQueue>()), net(queue, std::move(s), seed) {}
    static SimulatedAdSettings Settings() {
        SimulatedAdSettings s;
        s.initSeconds = 0.5;
        // Each unit is a load delay in seconds, then a fill rate from 0 to 1.
        s.units["never"] = {1.0, 0.0};
        s.units["always"] = {1.0, 1.0};
        s.units["slow"] = {3.0, 1.0};
        s.interstitialCloseAfter = 2;
        s.rewardedSeconds = 4;
        s.rewardedCloseAfter = 1;
        return s;
    }
    void Seconds(double s) {
        // Rounds to whole frames, so 1.3 s is 78 ticks and Seconds(kFrame) is exactly one.
        for (int i = 0; i < int(s / kFrame + 0.5); ++i) queue->Tick(kFrame);
    }
    // Declared before net because members are initialised in this order and net's constructor
    // takes the queue.
    std::shared_ptr<MainLoopQueue> queue;
    SimulatedAdNetwork net;
};

struct Counts {
    int loaded = 0, failed = 0, rewards = 0, closed = 0, opening = 0, paid = 0;
    void Loaded(FullScreenAd&) { ++loaded; }
    void Failed(FullScreenAd&) { ++failed; }
    void Earned(FullScreenAd&, const Reward&) { ++rewards; }
    void Closed(FullScreenAd&) { ++closed; }
    void Opening(FullScreenAd&) { ++opening; }
    void Paid(FullScreenAd&, const AdValue&) { ++paid; }
    // Handlers are bound to this object's address, so it must stay alive and in place while the ad
    // can still raise events. The reward event exists only on rewarded ads, hence the cast.
    void Watch(FullScreenAd& ad) {
        ad.OnAdLoaded.Add<&Counts::Loaded>(this);
        ad.OnAdFailedToLoad.Add<&Counts::Failed>(this);
        ad.OnAdClosed.Add<&Counts::Closed>(this);
        ad.OnAdOpening.Add<&Counts::Opening>(this);
        ad.OnPaidEvent.Add<&Counts::Paid>(this);
        if (auto* r = dynamic_cast<RewardedAd*>(&ad)) r->OnUserEarnedReward.Add<&Counts::Earned>(this);
    }
};

TEST(SimulatedAdNetwork, InitialisationCompletesAfterItsDelayNeverInsideTheCall) {
    Net n;
    int done = 0;
    n.net.Initialize([&] { ++done; });
    EXPECT_EQ(done, 0);
    // 27 ticks, short of the 30 that make up half a second; the next 6 go past it.
    n.Seconds(0.45);
    EXPECT_EQ(done, 0);
    n.Seconds(0.1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(n.net.Initialized());
}

TEST(SimulatedAdNetwork, LoadsEndAfterTheUnitsDelayAndFillAtTheUnitsRate) {
    Net n;
    auto never = n.net.CreateRewarded("never");
    auto always = n.net.CreateInterstitial("always");
    auto slow = n.net.CreateRewarded("slow");
    Counts c;
    // The casts give the list a single element type, since the ads are of two classes.
    for (FullScreenAd* ad :
         {(FullScreenAd*)never.get(), (FullScreenAd*)always.get(), (FullScreenAd*)slow.get()}) {
        c.Watch(*ad);
        ad->LoadAd();
    }
    EXPECT_EQ(c.loaded + c.failed, 0) << "nothing inside the call";
    n.Seconds(0.7);
    EXPECT_EQ(c.loaded + c.failed, 0) << "at least three quarters of the delay";
    // Now at 1.3 s, the two 1 s units have ended, one in failure. The slow unit cannot end before
    // 2.25 s, three quarters of its 3 s.
    n.Seconds(0.6);
    EXPECT_EQ(c.loaded, 1);
    EXPECT_EQ(c.failed, 1);
    EXPECT_TRUE(always->IsLoaded());
    EXPECT_FALSE(never->IsLoaded());
    EXPECT_FALSE(slow->IsLoaded());
    n.Seconds(3);
    EXPECT_TRUE(slow->IsLoaded());
}

TEST(SimulatedAdNetwork, AFillRateIsHeldOverManyLoads) {
    SimulatedAdSettings s;
    s.units["half"] = {0.1, 0.3};
    Net n(s);
    Counts c;
    std::vector<std::shared_ptr<RewardedAd>> ads;
    for (int i = 0; i < 400; ++i) {
        ads.push_back(n.net.CreateRewarded("half"));
        c.Watch(*ads.back());
        ads.back()->LoadAd();
    }
    n.Seconds(0.2);
    EXPECT_EQ(c.loaded + c.failed, 400);
    // With 400 loads at a rate of 0.3 the standard deviation is about 0.023, so 0.07 allows
    // roughly three of them.
    EXPECT_NEAR(c.loaded / 400.0, 0.3, 0.07);
}

// The same seed gives the same outcomes, and the game's own generator is never drawn from.
TEST(SimulatedAdNetwork, ItsDrawsAreItsOwnStreamFromTheSeed) {
    auto outcomes = [](std::uint64_t seed) {
        SimulatedAdSettings s;
        // The unit "u" has no entry of its own, so these settings apply to it. At a rate of 0.5,
        // the 32 loads give a string of ones and zeros that identifies the stream.
        s.defaultUnit = {1.0, 0.5};
        Net n(s, seed);
        std::vector<std::shared_ptr<RewardedAd>> ads;
        for (int i = 0; i < 32; ++i) {
            ads.push_back(n.net.CreateRewarded("u"));
            ads.back()->LoadAd();
        }
        n.Seconds(1.3);
        std::string bits;
        for (auto& a : ads) bits += a->IsLoaded() ? '1' : '0';
        return bits;
    };
    Random::Seed(11);
    const int before = Random::Range(0, 1 << 30);
    // Seeding again rewinds the game's generator. If the network drew from it, the next Range
    // would no longer return the first value.
    Random::Seed(11);
    const std::string a = outcomes(7);
    EXPECT_EQ(Random::Range(0, 1 << 30), before) << "the game's stream is untouched";
    EXPECT_EQ(outcomes(7), a);
    EXPECT_NE(outcomes(8), a);
}

TEST(SimulatedAdNetwork, ARewardedAdPaysOnlyWhenWatchedToTheEnd) {
    for (const bool early : {true, false}) {
        SCOPED_TRACE(early ? "closed early" : "watched to the end");
        Net n;
        Card card;
        n.net.SetCardScreen(&card);
        auto ad = n.net.CreateRewarded("always");
        Counts c;
        c.Watch(*ad);
        ad->LoadAd();
        n.Seconds(1.3);
        ASSERT_TRUE(ad->IsLoaded());
        ad->Show();
        EXPECT_FALSE(ad->IsLoaded()) << "a shown ad no longer counts as loaded";
        EXPECT_TRUE(card.log.empty()) << "the card opens on the next tick";
        n.Seconds(kFrame);
        ASSERT_EQ(card.log, std::vector<std::string>{"open rewarded"});
        EXPECT_EQ(c.opening, 1);
        EXPECT_EQ(c.paid, 1);
        EXPECT_FALSE(card.closable);
        card.close();  // not yet allowed: nothing happens
        EXPECT_EQ(card.log.size(), 1u);
        n.Seconds(early ? 1.2 : 4.1);
        EXPECT_TRUE(card.closable);
        EXPECT_EQ(card.earned, !early);
        EXPECT_EQ(c.rewards, early ? 0 : 1);
        card.close();
        EXPECT_EQ(card.log.back(), "close");
        EXPECT_EQ(c.closed, 0) << "the closed event comes on the next tick";
        n.Seconds(kFrame);
        EXPECT_EQ(c.closed, 1);
        // Runs the early case beyond the 4 s mark, to show that closing ended the countdown and no
        // reward arrives late. The full watch must not pay twice either.
        n.Seconds(5);
        EXPECT_EQ(c.rewards, early ? 0 : 1);
    }
}

TEST(SimulatedAdNetwork, AnInterstitialCountsDownToItsCloseButton) {
    Net n;
    Card card;
    n.net.SetCardScreen(&card);
    auto ad = n.net.CreateInterstitial("always");
    ad->LoadAd();
    n.Seconds(1.3);
    ad->Show();
    n.Seconds(0.5);
    // 2 s minus the 0.5 s elapsed, with room for the tick that opens the card.
    EXPECT_NEAR(card.secondsLeft, 1.5f, 0.05f);
    EXPECT_FALSE(card.closable);
    n.Seconds(1.6);
    EXPECT_TRUE(card.closable);
    EXPECT_TRUE(n.net.Showing());
    card.close();
    // Showing turns false within the close call itself, without waiting for another tick.
    EXPECT_FALSE(n.net.Showing());
    auto again = n.net.CreateInterstitial("always");
    again->Show();  // not loaded: nothing opens
    n.Seconds(0.1);
    EXPECT_EQ(card.log, (std::vector<std::string>{"open interstitial", "close"}));
}

TEST(SimulatedAdNetwork, WithNoCardToDrawItAShownAdEndsByItself) {
    Net n;
    auto ad = n.net.CreateRewarded("always");
    Counts c;
    c.Watch(*ad);
    ad->LoadAd();
    n.Seconds(1.3);
    ad->Show();
    // Just over the 4 s of a rewarded ad. Nobody calls close here, yet both the reward and the
    // closed event must arrive.
    n.Seconds(4.2);
    EXPECT_EQ(c.rewards, 1);
    EXPECT_EQ(c.closed, 1);
}

TEST(SimulatedAdNetwork, AnAdDroppedByItsOwnerStillEndsItsLoadSafely) {
    Net n;
    // Declared outside the block so that it is still there when the load ends, after the test's
    // own reference to the ad has gone.
    Counts c;
    {
        auto ad = n.net.CreateRewarded("always");
        c.Watch(*ad);
        ad->LoadAd();
    }
    n.Seconds(1.3);
    EXPECT_EQ(c.loaded, 1);
}

TEST(SimulatedAdNetwork, TheBannerShowsInItsStripOnceLoadedAndRefreshes) {
    SimulatedAdSettings s = Net::Settings();
    s.bannerRefreshSeconds = 10;
    Net n(s);
    Strip strip;
    n.net.SetBannerScreen(&strip);
    auto banner = n.net.CreateBanner("always", AdSize::SmartBanner(), AdPosition::Bottom);
    banner->LoadAd();
    EXPECT_EQ(strip.shown, 0);
    n.Seconds(1.3);
    EXPECT_EQ(strip.shown, 1);
    // The load ended by 1.3 s at the latest, so 10 more seconds hold exactly one refresh.
    n.Seconds(10);
    EXPECT_EQ(strip.shown, 2);
    Strip later;
    n.net.SetBannerScreen(&later);
    EXPECT_EQ(later.shown, 1) << "a strip set later shows the banner at once";
    // Both strips are destroyed before n, as locals go in reverse order, so the network must let
    // go of the pointer first.
    n.net.SetBannerScreen(nullptr);
}

}  // namespace
