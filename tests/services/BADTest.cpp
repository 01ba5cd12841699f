// The ad start-up: the banner does not wait for the initialisation; its completion starts the interstitial
// controller, then the rewarded one, then raises isStart; before it, game over offers no ad at all.

#include <gtest/gtest.h>

#include <algorithm>

#include "common/Random.h"
#include "flow/GameManager.h"
#include "screens/GameOverUIManager.h"
#include "support/AdsFixture.h"

using namespace Ostrelle;
using namespace Ostrelle::Common;
using Tarvix::GameOverUIManager;
using Testing::AdsFixture;

namespace {

// Finds the first match only. The -1 for an absent call makes the order checks fail too, since
// each later index must be greater than a mediation index of at least 0.
std::ptrdiff_t IndexOf(const std::vector<std::string>& calls, const std::string& call) {
    auto it = std::find(calls.begin(), calls.end(), call);
    return it == calls.end() ? -1 : it - calls.begin();
}

TEST(BADStartUp, TheBannerIsRequestedAtOnceWithoutWaitingForTheInitialisation) {
    AdsFixture f;
    const auto& calls = f.net->calls;
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "pause-on-background");
    EXPECT_EQ(calls[1], "initialize");
    // Third in line although StartAds was never called, so the banner request cannot be hanging on
    // the completion.
    EXPECT_EQ(calls[2], "banner " + f.settings().ads.bannerUnit);
    ASSERT_TRUE(f.net->banner);
    EXPECT_EQ(f.net->banner->loads, 1);
    EXPECT_EQ(f.net->banner->Position(), AdPosition::Bottom);
    EXPECT_EQ(f.net->banner->Size().width, AdSize::FullWidth);
    EXPECT_FALSE(f.bad().isStart);
    EXPECT_TRUE(f.net->rewarded.empty());
    EXPECT_TRUE(f.net->interstitials.empty());
}

TEST(BADStartUp, CompletionStartsTheInterstitialsThenTheRewardedThenRaisesIsStart) {
    AdsFixture f;
    // Drops the calls made at launch, so the indices below refer only to what the completion sets
    // off.
    f.net->calls.clear();
    // isStart as each controller makes its first ad, inside its start.
    std::vector<std::pair<std::string, bool>> seen;
    // Notes the flag at the moment of each call; a look at it after StartAds could not show that
    // it rose last.
    f.net->onCall = [&](const std::string& call) { seen.emplace_back(call, f.bad().isStart); };
    f.StartAds();
    const auto& calls = f.net->calls;
    const auto mediation = IndexOf(calls, "mediation");
    const auto interstitial = IndexOf(calls, "interstitial " + f.settings().ads.interstitialHigh);
    const auto rewarded = IndexOf(calls, "rewarded " + f.settings().ads.rewardedHigh);
    ASSERT_GE(mediation, 0);
    // The index is cast only after the assertion above has ruled out -1.
    EXPECT_EQ(calls[std::size_t(mediation) + 1], "consent");
    EXPECT_LT(mediation, interstitial);
    EXPECT_LT(interstitial, rewarded);
    EXPECT_EQ(f.net->Count("consent"), 3) << "the adapter, then each controller again";
    for (const auto& [call, started] : seen) EXPECT_FALSE(started) << call;
    EXPECT_TRUE(f.bad().isStart);
}

TEST(BADStartUp, AGameOverBeforeTheStartUpOffersNeitherAnInterstitialNorTheRewardButton) {
    AdsFixture f;
    // StartAds is left out on purpose, so the initialisation is still open when the game ends.
    f.game.gm().GameOver();
    EXPECT_TRUE(f.net->interstitials.empty());
    EXPECT_TRUE(f.net->shown.empty());
    EXPECT_FALSE(GameOverUIManager::instance->RewardButton->ActiveSelf());
}

TEST(BADStartUp, AfterTheStartUpGameOverTossesForAnInterstitialAndOffersALoadedVideo) {
    AdsFixture f;
    f.StartAds();
    // Both ads finish loading before the game ends, so whether they appear depends on the toss and
    // not on loading.
    f.High()[0]->FinishLoad();
    f.IHigh()[0]->FinishLoad();
    // The forced values are used in the order given, so the toss must come first. A new random
    // draw ahead of it in GameOver would shift both values.
    Random::ForceNext(0);  // the interstitial's coin toss: show
    Random::ForceNext(1);  // the panel is left alone
    f.game.gm().GameOver();
    EXPECT_TRUE(GameOverUIManager::instance->RewardButton->ActiveSelf());
    // Just one ad is shown, the interstitial; the loaded video is only offered through the button.
    ASSERT_EQ(f.net->shown.size(), 1u);
    EXPECT_EQ(f.net->shown[0], f.IHigh()[0]);
}

}  // namespace
