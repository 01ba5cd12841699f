// The game-over screen in the real game scene: what game over shows, the per-run count, replay and the links.
#include "screens/GameOverUIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/Services.h"
#include "flow/GameDataManager.h"
#include "flow/GameManager.h"
#include "flow/Utils.h"
#include "screens/GameUIManager.h"
#include "screens/ScreenFx.h"
#include "services/AdCard.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"
#include "support/UiTap.h"

using namespace Ostrelle::Tarvix;
using namespace Ostrelle::Common;
using Testing::GameFixture;

namespace {

// Takes the place of the link opener in Services and keeps each URL in call order, so a test sees
// what would have been opened without leaving the game.
struct RecordingLinks : ILinkOpener {
    std::vector<std::string> opened;
    void OpenURL(const std::string& url) override { opened.push_back(url); }
};

// Looks the instance up on each call, because the tests build a new scene per case and a kept
// reference would outlive its own.
GameOverUIManager& Screen() { return *GameOverUIManager::instance; }

// Ends the running game with this score, as the turn routine's delayed call does.
void LoseWith(GameFixture& f, int score) {
    // The score has to be in place first, since GameOver takes the final score and the new best
    // from it.
    f.gm().nScore = score;
    f.gm().GameOver();
}

TEST(GameOverUIManager, GameOverShowsTheFinalScoreAndTheUpdatedBest) {
    struct Case {
        int oldBest, final;
        const char* finalText;
        const char* bestText;
        bool newBest;
    };
    const Case cases[] = {
        {50, 20, "20", "BEST 50", false},  // lower: the stored best
        {50, 80, "80", "BEST 80", true},   // higher: both lines show the new best
        {50, 50, "50", "BEST 50", false},  // equal is not beating it
        {1, 0, "0", "BEST 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.final);
        auto store = std::make_shared<MemoryKeyValueStore>();
        store->SetInt("BEST_SCORE", c.oldBest);
        GameFixture f(450, 800, store);
        EXPECT_FALSE(Screen().UI->ActiveSelf()) << "hidden until game over";
        LoseWith(f, c.final);
        EXPECT_TRUE(Screen().UI->ActiveInHierarchy());
        EXPECT_EQ(Screen().Celebrating(), c.newBest);
        EXPECT_EQ(Screen().BestScoreTxt->Text(), c.bestText);
        EXPECT_EQ(GameUIManager::instance->BestScoreTxt->Text(), c.bestText) << "the HUD beneath is current";
        EXPECT_EQ(Screen().NewBestBadge->ActiveInHierarchy(), c.newBest);
        EXPECT_EQ(Screen().ScoreTitle->ActiveInHierarchy(), !c.newBest)
            << "the badge takes the caption's place";
        EXPECT_TRUE(Screen().ShareBtnAndroid->ActiveSelf());
        EXPECT_FALSE(Screen().ShareBtniOS->ActiveSelf());
        EXPECT_FALSE(Screen().RewardButton->ActiveSelf()) << "no ad start-up, so never a reward button";
        EXPECT_EQ(store->GetString(GameDataManager::kDataName, "absent"), "");
        EXPECT_FALSE(f.player().Object().ActiveSelf());
        // A new best counts up to it first.
        ASSERT_TRUE(f.RunUntil([] { return !Screen().Celebrating(); }, 120));
        EXPECT_EQ(Screen().CurrentScoreTxt->Text(), c.finalText);
    }
}

// The badge belongs to one game over: after replay a game that does not beat the new best shows none.
TEST(GameOverUIManager, NewBestShowsOnlyForTheGameThatBeatTheBest) {
    auto store = std::make_shared<MemoryKeyValueStore>();
    store->SetInt("BEST_SCORE", 10);
    GameFixture f(450, 800, store);
    LoseWith(f, 12);
    EXPECT_TRUE(Screen().NewBestBadge->ActiveInHierarchy());
    EXPECT_EQ(Testing::FindBelow(Screen().NewBestBadge, "Text")->GetComponent<UiText>()->Text(), "NEW BEST");
    ASSERT_TRUE(Testing::Tap(f.scene, Testing::FindBelow(Screen().UI, "Repaly")));
    EXPECT_FALSE(Screen().UI->ActiveSelf());
    EXPECT_EQ(GameUIManager::instance->BestScoreTxt->Text(), "BEST 12");
    // 11 beats the 10 the test began with but not the 12 just set, so a badge here would mean the
    // comparison used an outdated best.
    LoseWith(f, 11);
    EXPECT_FALSE(Screen().NewBestBadge->ActiveInHierarchy());
    EXPECT_TRUE(Screen().ScoreTitle->ActiveInHierarchy());
    EXPECT_EQ(Screen().BestScoreTxt->Text(), "BEST 12");
}

// A new best is celebrated once: the score counts up from zero to the final number, never back, with sparks
// flying from the badge and again from the score as it lands; the next game over that does not beat it shows
// the number at once, and no sparks.
TEST(GameOverUIManager, ANewBestCountsItsScoreUpWithABurstOnce) {
    auto store = std::make_shared<MemoryKeyValueStore>();
    store->SetInt("BEST_SCORE", 100);
    GameFixture f(450, 800, store);
    ScreenFx& fx = *ScreenFx::instance;
    LoseWith(f, 345);
    ASSERT_TRUE(Screen().Celebrating());
    EXPECT_EQ(Screen().CurrentScoreTxt->Text(), "0") << "from zero";
    EXPECT_GT(fx.LiveSparks(), 0) << "a burst at the badge";
    std::vector<int> shown;
    int landingSparks = 0;
    while (Screen().Celebrating() && shown.size() < 200) {
        f.Frame();
        shown.push_back(std::stoi(Screen().CurrentScoreTxt->Text()));
        if (!Screen().Celebrating()) landingSparks = fx.LiveSparks();
    }
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GT(std::count_if(shown.begin(), shown.end(), [](int v) { return v > 0 && v < 345; }), 20)
        << "it ticks through the numbers in between";
    EXPECT_EQ(shown.back(), 345);
    EXPECT_NEAR(double(shown.size()) / 60, Screen().celebrationTime, 0.05);
    EXPECT_GT(landingSparks, 0) << "a burst as the number lands";
    EXPECT_EQ(Screen().CurrentScoreTxt->Object().LocalScale(), Vec3::One()) << "drawn at one size throughout";

    ASSERT_TRUE(Testing::Tap(f.scene, Testing::FindBelow(Screen().UI, "Repaly")));
    f.RunUntil([&] { return fx.LiveSparks() == 0; }, 120);
    LoseWith(f, 200);
    EXPECT_FALSE(Screen().Celebrating());
    EXPECT_EQ(Screen().CurrentScoreTxt->Text(), "200");
    EXPECT_EQ(fx.LiveSparks(), 0);
}

// The interstitial of a game over opens over the screen a frame after it: the record's moment waits behind
// it, from zero, and plays in full, badge sparks first, once the ad has closed.
TEST(GameOverUIManager, ANewBestWaitsForTheAdOverItToClose) {
    auto store = std::make_shared<MemoryKeyValueStore>();
    store->SetInt("BEST_SCORE", 10);
    GameFixture f(450, 800, store);
    ScreenFx& fx = *ScreenFx::instance;
    ASSERT_NE(Ostrelle::Plus::AdCard::instance, nullptr);
    Ostrelle::Plus::AdCard& card = *Ostrelle::Plus::AdCard::instance;
    LoseWith(f, 90);
    f.Frame();
    card.OpenCard(AdFormat::Interstitial, 0, [&] { card.CloseCard(); });
    f.Frame(3 * 60);  // three times the count-up
    EXPECT_TRUE(Screen().Celebrating()) << "held while the ad is open";
    EXPECT_EQ(Screen().CurrentScoreTxt->Text(), "0");
    ASSERT_TRUE(f.RunUntil([&] { return fx.LiveSparks() == 0; }, 120)) << "the first sparks die under the ad";

    card.Close();
    ASSERT_FALSE(card.IsOpen());
    f.Frame();
    EXPECT_GT(fx.LiveSparks(), 0) << "the badge's burst, now seen";
    std::vector<int> shown{std::stoi(Screen().CurrentScoreTxt->Text())};
    while (Screen().Celebrating() && shown.size() < 200) {
        f.Frame();
        shown.push_back(std::stoi(Screen().CurrentScoreTxt->Text()));
    }
    EXPECT_LT(shown.front(), 10) << "from the start";
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_NEAR(double(shown.size()) / 60, Screen().celebrationTime, 0.05) << "the whole count-up";
    EXPECT_EQ(shown.back(), 90);
}

TEST(GameOverUIManager, GameTimeCountsTheGameOversOfThisRunOnly) {
    auto store = std::make_shared<MemoryKeyValueStore>();
    store->SetInt("GameTime", 41);  // from an earlier run
    GameFixture f(450, 800, store);
    LoseWith(f, 3);
    // The stored 41 is dropped when the game starts, so the first loss gives 1 and not 42.
    EXPECT_EQ(store->GetInt("GameTime"), 1);

    ASSERT_TRUE(Testing::Tap(f.scene, Testing::FindBelow(Screen().UI, "Repaly")));
    EXPECT_FALSE(Screen().UI->ActiveSelf());
    EXPECT_EQ(f.gm().nTurn, 1) << "replay starts a new game";
    EXPECT_EQ(f.gm().nScore, 0);
    EXPECT_TRUE(f.player().Object().ActiveSelf());
    EXPECT_EQ(GameUIManager::instance->CurrentScoreTxt->Text(), "0");
    // Lets the new game run for some frames before it is lost too.
    f.Frame(40);
    LoseWith(f, 5);
    // Replay stays within the same run, so the count goes on from 1 instead of starting over.
    EXPECT_EQ(store->GetInt("GameTime"), 2);
}

// The page comes from the settings, and its scheme decides: an https address reaches the opener, a
// javascript one does not.
TEST(GameOverUIManager, MoreOpensTheMakersPageOnlyWhenItIsAWebLink) {
    struct Case {
        const char* page;
        bool opens;
    };
    for (const Case c : {Case{"https://example.org/studio", true}, Case{"javascript:alert(1)", false}}) {
        SCOPED_TRACE(c.page);
        GameSettings settings;
        settings.makerPage = c.page;
        GameFixture f(450, 800, nullptr, settings);
        auto links = std::make_shared<RecordingLinks>();
        // Set after the fixture is built, so that nothing the fixture registers can replace the
        // recorder.
        Services::Set<Ostrelle::Common::ILinkOpener>(links);
        LoseWith(f, 1);
        // The tap's own result is left unchecked, since only what reaches the opener counts.
        Testing::Tap(f.scene, Testing::FindBelow(Screen().UI, "More"));
        // For a refused page the list must stay empty: the opener is not called at all, not even
        // with a blank address.
        EXPECT_EQ(links->opened, c.opens ? std::vector<std::string>{c.page} : std::vector<std::string>{});
    }
}

TEST(GameOverUIManager, TheRewardAndShareButtonsPayNothingWithoutAVideoOrAShareService) {
    GameFixture f;
    // A balance other than zero shows a wrong payment as well as a wrong reset.
    f.store().SetInt("COINS", 5);
    LoseWith(f, 1);
    // Capturing starts after the loss, so the messages checked below come from the taps and not
    // from game over itself.
    TestSupport::LogCapture log;
    // Game over leaves this button hidden here, and a hidden button could not take the tap.
    Screen().RewardButton->SetActive(true);  // as a loaded video would have it
    ASSERT_TRUE(Testing::Tap(f.scene, Screen().RewardButton));
    // The button goes away even though no video played, and the unchanged 5 coins show that the
    // tap alone earns nothing.
    EXPECT_FALSE(Screen().RewardButton->ActiveSelf());
    EXPECT_EQ(Utils::GetCoins(), 5);
    EXPECT_TRUE(log.Contains("Reward based video ad is not ready yet")) << log.Text();
    // No off-screen target in this scene, so the loss left no picture to share.
    ASSERT_TRUE(Testing::Tap(f.scene, Screen().ShareBtnAndroid));
    EXPECT_TRUE(log.Contains("no screenshot to share yet")) << log.Text();
    EXPECT_TRUE(Screen().UI->ActiveSelf()) << "only replay closes the screen";
}

}  // namespace
