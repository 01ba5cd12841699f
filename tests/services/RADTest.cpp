// The rewarded-video controller in a real game scene, with the recording ad network and the scene's clock
// as the script: the three-unit waterfall, the rewards of each mode, the analytics numbering, and an ad
// replaced in its slot while its load is pending.

#include <gtest/gtest.h>

#include "flow/Utils.h"
#include "screens/GameOverUIManager.h"
#include "screens/GameUIManager.h"
#include "support/AdsFixture.h"
#include "support/LogCapture.h"

using namespace Ostrelle;
using namespace Ostrelle::Common;
using Ostrelle::Plus::RAD;
using Ostrelle::Tarvix::GameUIManager;
using Ostrelle::Tarvix::Utils;
using Testing::AdsFixture;

namespace {

// Ads loaded, and the reward numbering fresh.
struct Started : AdsFixture {
    Started() {
        analytics->Resolve(DependencyStatus::Available);
        StartAds();
    }
};

TEST(RADWaterfall, AHighAdLoadedWithinTwoSecondsKeepsTheOtherUnitsUnasked) {
    Started f;
    ASSERT_EQ(f.High().size(), 1u);
    f.Seconds(1.5);
    f.High()[0]->FinishLoad();
    f.Seconds(3);
    EXPECT_TRUE(f.Middle().empty());
    EXPECT_TRUE(f.All().empty());
    EXPECT_EQ(f.rad().AdToShow.get(), f.High()[0]);
    EXPECT_TRUE(f.rad().readyToShow());
}

TEST(RADWaterfall, TheMiddleUnitLoadedByFourSecondsKeepsTheAllUnitUnasked) {
    Started f;
    f.Seconds(2.1);
    ASSERT_EQ(f.Middle().size(), 1u) << "the high ad had not loaded within 2 s";
    f.Seconds(1);
    f.Middle()[0]->FinishLoad();
    f.Seconds(2);
    EXPECT_TRUE(f.All().empty());
    EXPECT_EQ(f.rad().AdToShow.get(), f.Middle()[0]);
}

TEST(RADWaterfall, NothingLoadedByFourSecondsAsksTheAllUnit) {
    Started f;
    f.Seconds(3.9);
    EXPECT_TRUE(f.All().empty());
    f.Seconds(0.2);
    ASSERT_EQ(f.All().size(), 1u);
    EXPECT_EQ(f.rad().AdToShow, nullptr);
    EXPECT_FALSE(f.rad().readyToShow());
}

TEST(RADWaterfall, TheHighAdIsPreferredAndALateOneTakesOverFromTheAllAd) {
    Started f;
    f.Seconds(4.1);
    ASSERT_EQ(f.All().size(), 1u);
    f.All()[0]->FinishLoad();
    EXPECT_EQ(f.rad().AdToShow.get(), f.All()[0]);
    // The high ad of this pass loads late: its loaded event moves the choice.
    f.High()[0]->FinishLoad();
    EXPECT_EQ(f.rad().AdToShow.get(), f.High()[0]);
}

// Two passes within 2 s leave two pending middle loads; the second finds the middle ad still loading and
// replaces it. The replaced one is kept alive by the network, and when its load ends it changes nothing.
TEST(RADWaterfall, ASecondPassReplacesALoadingMiddleAdWhoseLateLoadDoesNothing) {
    Started f;
    f.Seconds(1);
    f.rad().RequestAds();  // the second pass, 1 s after the first
    f.Seconds(1.1);
    ASSERT_EQ(f.Middle().size(), 1u);
    f.Seconds(1);
    ASSERT_EQ(f.Middle().size(), 2u);
    EXPECT_EQ(f.rad().M1.get(), f.Middle()[1]);

    GameUIManager& hud = *GameUIManager::instance;
    hud.HideFreeDiamondsBtn();
    hud.HideAddBallBtn();
    TestSupport::LogCapture log;
    f.Middle()[0]->FinishLoad();
    EXPECT_EQ(f.rad().AdToShow, nullptr);
    EXPECT_FALSE(hud.FreeDiamondsBtn->ActiveSelf());
    EXPECT_FALSE(hud.AddBallBtn->ActiveSelf());
    EXPECT_FALSE(log.Contains("HandleRewardedAdLoaded event received"));

    f.Middle()[1]->FinishLoad();
    EXPECT_EQ(f.rad().AdToShow.get(), f.Middle()[1]);
    EXPECT_TRUE(hud.FreeDiamondsBtn->ActiveSelf());
    EXPECT_TRUE(hud.AddBallBtn->ActiveSelf());
}

// The controller may go (the scene ends) while a replaced ad is still loading; its end must not reach it.
TEST(RADWaterfall, AReplacedAdEndingAfterTheControllerHasGoneIsHarmless) {
    std::shared_ptr<Testing::RecordingAdNetwork> net;
    {
        Started f;
        net = f.net;
        f.rad().RequestAds();
        f.Seconds(2.1);
        ASSERT_GE(f.High().size(), 2u);
    }
    for (const auto& ad : net->rewarded) ad->FinishLoad();
    SUCCEED();
}

struct Reward {
    const char* name;
    void (RAD::*play)();
    int diamonds;
};

TEST(RADRewards, EachModePaysItsDiamondsOnceAndEveryRewardIsReported) {
    const Reward cases[] = {{"HUD video (mode 0)", &RAD::PlayMode0Video, 10},
                            {"game-over video (mode 1)", &RAD::PlayMode1Video, 20},
                            {"scene video (mode 2)", &RAD::PlayMode2Video, 0}};
    for (const Reward& c : cases) {
        SCOPED_TRACE(c.name);
        Started f;
        f.High()[0]->FinishLoad();
        const int before = Utils::GetCoins();
        (f.rad().*c.play)();
        ASSERT_EQ(f.net->shown.size(), 1u);
        EXPECT_FALSE(f.rad().readyToShow()) << "a shown ad no longer counts as loaded";
        f.High()[0]->Earn();
        EXPECT_EQ(Utils::GetCoins(), before + c.diamonds);
        f.Seconds(1.5);  // the diamonds fly to the count
        EXPECT_EQ(GameUIManager::instance->DiamondsNum->Text(), std::to_string(before + c.diamonds));
        EXPECT_EQ(f.rad().mode, RAD::RewardMode::Paid);
        // A second reward event for the same video pays nothing but is still reported.
        f.High()[0]->Earn();
        EXPECT_EQ(Utils::GetCoins(), before + c.diamonds);
        // The first new game's event was dropped: the dependency check had not finished.
        EXPECT_EQ(f.analytics->Names(), (std::vector<std::string>{"RAdsShow0", "RAdsShow1"}));
    }
}

TEST(RADRewards, AVideoAskedForBeforeAnyHasLoadedLogsAndRequestsAgain) {
    Started f;
    const std::size_t high = f.High().size();
    TestSupport::LogCapture log;
    f.rad().PlayMode0Video();
    EXPECT_TRUE(log.Contains("Reward based video ad is not ready yet"));
    EXPECT_EQ(f.High().size(), high + 1) << "a request pass replaces the high ad that has not loaded";
    EXPECT_EQ(f.rad().mode, RAD::RewardMode::HudDiamonds);
    EXPECT_TRUE(f.net->shown.empty());
}

TEST(RADRewards, ShowingClosingAndEarningEachRunARequestPass) {
    Started f;
    f.High()[0]->FinishLoad();
    f.rad().PlayMode0Video();
    EXPECT_EQ(f.High().size(), 2u) << "the show request's pass replaces the shown ad";
    f.High()[0]->Earn();
    EXPECT_EQ(f.High().size(), 3u);
    f.High()[0]->Close();
    EXPECT_EQ(f.High().size(), 4u);
}

// The HUD's button: the video pays 10 and the button hides until the next loaded video.
TEST(RADRewards, TheHudButtonPlaysAModeZeroVideoAndHides) {
    Started f;
    f.High()[0]->FinishLoad();
    GameUIManager& hud = *GameUIManager::instance;
    ASSERT_TRUE(hud.FreeDiamondsBtn->ActiveSelf());
    const int before = Utils::GetCoins();
    hud.PlayFreeDiamondsVideo();
    EXPECT_FALSE(hud.FreeDiamondsBtn->ActiveSelf());
    f.High()[0]->Earn();
    EXPECT_EQ(Utils::GetCoins(), before + 10);
}

}  // namespace
