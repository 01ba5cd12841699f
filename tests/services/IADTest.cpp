// The interstitial controller: its waterfall, and the coin toss at game over with the cross-promotion panel
// hidden one time in three after a shown ad.

#include <gtest/gtest.h>

#include "common/Random.h"
#include "services/RandomAppsManager.h"
#include "support/AdsFixture.h"

using namespace Ostrelle;
using namespace Ostrelle::Common;
using Plus::RandomAppsManager;
using Testing::AdsFixture;

namespace {

// Starting the ads runs a first request pass, so each test begins with one high ad pending as
// IHigh()[0].
struct Started : AdsFixture {
    Started() { StartAds(); }
};

TEST(IADWaterfall, HighFirstThenMiddleThenAllAsTheRewardedOnes) {
    {
        Started f;
        ASSERT_EQ(f.IHigh().size(), 1u);
        f.IHigh()[0]->FinishLoad();
        // 4.1 s is past both waits of the waterfall, so a middle or all request that was still due
        // would have been made by now.
        f.Seconds(4.1);
        EXPECT_TRUE(f.IMiddle().empty());
        EXPECT_TRUE(f.IAll().empty());
    }
    {
        Started f;
        f.Seconds(4.1);
        ASSERT_EQ(f.IMiddle().size(), 1u);
        ASSERT_EQ(f.IAll().size(), 1u);
        // The all ad ends first, so the choice has to move to the high ad when that one loads
        // late.
        f.IAll()[0]->FinishLoad();
        f.IHigh()[0]->FinishLoad();
        EXPECT_EQ(f.iad().AdToShow.get(), f.IHigh()[0]) << "high and all loaded: the high one shows";
    }
}

TEST(IADGameOver, ACoinTossOfOneShowsNothingAndRequestsNothing) {
    Started f;
    // Counted after the start's own pass, so an equal count later means the call made no request.
    const std::size_t made = f.net->interstitials.size();
    Random::ForceNext(1);
    f.iad().ShowInterstitialAd();
    EXPECT_TRUE(f.net->shown.empty());
    EXPECT_EQ(f.net->interstitials.size(), made);

    // With an ad ready, the toss alone can hold the show back; the first forced 1 is used up, so
    // another is queued.
    f.IHigh()[0]->FinishLoad();
    Random::ForceNext(1);
    f.iad().ShowInterstitialAd();
    EXPECT_TRUE(f.net->shown.empty()) << "not even with an ad loaded";
}

TEST(IADGameOver, ACoinTossOfZeroShowsTheLoadedAdAndRequestsAgain) {
    Started f;
    f.IHigh()[0]->FinishLoad();
    Random::ForceNext(0);  // the toss
    Random::ForceNext(1);  // the panel's one-in-three: left alone
    f.iad().ShowInterstitialAd();
    ASSERT_EQ(f.net->shown.size(), 1u);
    EXPECT_EQ(f.net->shown[0], f.IHigh()[0]);
    EXPECT_EQ(f.IHigh().size(), 2u) << "the pass after the show replaces the shown ad";
}

TEST(IADGameOver, ACoinTossOfZeroWithNothingLoadedLeavesThePanelAndRequests) {
    Started f;
    RandomAppsManager& panel = *RandomAppsManager::Instance;
    panel.holder->SetActive(true);
    Random::ForceNext(0);
    Random::ForceNext(0);  // would hide the panel, were it drawn
    f.iad().ShowInterstitialAd();
    EXPECT_TRUE(f.net->shown.empty());
    EXPECT_TRUE(panel.holder->ActiveSelf());
    // One high ad comes from the start and one from the pass this failed show runs.
    EXPECT_EQ(f.IHigh().size(), 2u);
    Random::Seed(7);  // the unused forced draw
}

TEST(IADGameOver, AShownAdHidesThePanelInOneCaseOutOfThree) {
    for (const int draw : {0, 1, 2}) {
        SCOPED_TRACE(draw);
        Started f;
        RandomAppsManager& panel = *RandomAppsManager::Instance;
        panel.holder->SetActive(true);
        f.IHigh()[0]->FinishLoad();
        Random::ForceNext(0);
        // Forced draws are taken in order: the 0 above passes the toss, then this one decides the
        // panel, where 0 hides it and 1 or 2 leaves it.
        Random::ForceNext(draw);
        f.iad().ShowInterstitialAd();
        EXPECT_EQ(panel.holder->ActiveSelf(), draw != 0);
    }
}

// Unforced draws: an ad that is ready shows after about one game over in two.
TEST(IADGameOver, SeededTossesShowAnAdAfterAboutHalfTheGameOvers) {
    Started f;
    Random::Seed(20270102);
    constexpr int kGameOvers = 400;
    for (int i = 0; i < kGameOvers; ++i) {
        // A show puts a new pending ad at the back, which is loaded here; after a toss that shows
        // nothing, the loaded one is still there and is not finished twice.
        if (!f.IHigh().back()->IsLoaded()) f.IHigh().back()->FinishLoad();
        f.iad().ShowInterstitialAd();
    }
    const int shown = int(f.net->shown.size());
    // For 400 game overs the bounds are 160 and 240 around an expected 200, and the fixed seed
    // keeps the count repeatable.
    EXPECT_GT(shown, kGameOvers * 2 / 5);
    EXPECT_LT(shown, kGameOvers * 3 / 5);
}

}  // namespace
