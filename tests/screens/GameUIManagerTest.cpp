// The HUD in the real game scene: what it shows, and the buy button through the pointer.
#include "screens/GameUIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/Physics2D.h"
#include "common/UiButton.h"
#include "flow/GameManager.h"
#include "flow/Recover.h"
#include "flow/Utils.h"
#include "launcher/AddDiamond.h"
#include "launcher/Ball.h"
#include "launcher/Player.h"
#include "common/UiLayout.h"
#include "screens/ScreenFx.h"
#include "screens/SettingManager.h"
#include "services/AdCard.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"
#include "support/UiTap.h"

using namespace Ostrelle::Tarvix;
using namespace Ostrelle::Common;
using Testing::GameFixture;

namespace {

// A new game, with the launcher handed over and the given diamonds in the records.
struct Hud {
    GameFixture f;
    GameUIManager& hud;
    explicit Hud(int coins) : hud(*GameUIManager::instance) {
        f.store().SetInt("COINS", coins);
        hud.ResetGameUI();
        EXPECT_TRUE(f.RunUntil([&] { return f.gm().canBuyBall; }, 60));
    }
    std::string Price() const { return hud.itemDiamondsTxt->Text(); }
    std::string Diamonds() const { return hud.DiamondsNum->Text(); }
    void TapBuy() { Testing::Tap(f.scene, hud.AddBallBtn); }
};

TEST(GameUIManager, ANewGameShowsScoreZeroPriceThreeTheRecordsAndTheBestLine) {
    auto store = std::make_shared<MemoryKeyValueStore>();
    store->SetInt("COINS", 42);
    store->SetInt("BEST_SCORE", 1234);
    GameFixture f(450, 800, store);
    const GameUIManager& hud = *GameUIManager::instance;
    EXPECT_EQ(hud.CurrentScoreTxt->Text(), "0");
    EXPECT_EQ(hud.itemDiamondsTxt->Text(), "3");
    EXPECT_EQ(hud.DiamondsNum->Text(), "42");
    EXPECT_EQ(hud.BestScoreTxt->Text(), "BEST 1234") << "plain decimal, no grouping";
    EXPECT_TRUE(hud.AddBallBtn->ActiveInHierarchy());
    EXPECT_FALSE(hud.FreeDiamondsBtn->ActiveInHierarchy()) << "no video has loaded";
}

// The button buys only from the hand-over until a swipe begins, and only with the price in diamonds.
TEST(GameUIManager, TheBuyButtonBuysOnlyWhileBuyingIsAllowed) {
    struct Case {
        const char* name;
        int coins;
        bool swipeFirst;  // a press in the playfield (released on the spot, so refused) before the tap
        bool buys;
    };
    const Case cases[] = {
        {"allowed, exactly the price", 3, false, true},
        {"allowed, one diamond short", 2, false, false},
        {"after a refused release", 50, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hud h(c.coins);
        Player& player = h.f.player();
        if (c.swipeFirst) {
            h.f.scene.input.PushDown({225, 250});
            h.f.scene.RunFrame(1.0 / 60.0);
            ASSERT_FALSE(h.f.gm().canBuyBall) << "closed while the swipe is held";
            h.f.scene.input.PushUp({225, 250});
            h.f.scene.RunFrame(1.0 / 60.0);
        }
        const std::size_t balls = player.balls.size();
        h.TapBuy();
        EXPECT_EQ(player.balls.size(), balls + (c.buys ? 1 : 0));
        EXPECT_EQ(Utils::GetCoins(), c.buys ? c.coins - 3 : c.coins);
        EXPECT_EQ(h.Diamonds(), std::to_string(Utils::GetCoins()));
        EXPECT_EQ(h.Price(), c.buys ? "6" : "3");
        EXPECT_EQ(h.f.gm().ballCost, c.buys ? 6 : 3);
    }
}

TEST(GameUIManager, ThePriceDoublesWithEachPurchaseAndANewGameResetsIt) {
    Hud h(3 + 6 + 5);
    h.TapBuy();
    EXPECT_EQ(h.Price(), "6");
    h.TapBuy();
    EXPECT_EQ(h.Price(), "12");
    EXPECT_EQ(h.Diamonds(), "5");
    h.TapBuy();  // 5 < 12
    EXPECT_EQ(h.Price(), "12");
    EXPECT_EQ(h.f.player().balls.size(), 3u);
    EXPECT_EQ(h.f.player().nRemainingBalls->text, "x3") << "a bought ball joins the launcher at once";

    h.f.gm().ReStartGame();
    EXPECT_EQ(h.Price(), "3");
    EXPECT_EQ(h.Diamonds(), "5");
}

// The buy button looks out of use exactly while the diamonds do not cover the price, through every way the
// two numbers change: a purchase, a diamond picked up, free diamonds, a new game.
TEST(GameUIManager, TheBuyButtonLooksDisabledWhileTheDiamondsDoNotCoverThePrice) {
    Hud h(5);
    const UiButton& buy = *h.hud.AddBallBtn->GetComponent<UiButton>();
    EXPECT_TRUE(buy.interactable) << "5 covers 3";
    h.TapBuy();
    EXPECT_EQ(h.Diamonds(), "2");
    EXPECT_FALSE(buy.interactable) << "2 does not cover 6";
    h.hud.FreeDiamonds(3);
    EXPECT_FALSE(buy.interactable) << "5 does not cover 6";
    Utils::AddCoins(1);
    h.hud.SetGameUIDiamonds(Utils::GetCoins());  // as a diamond pickup reports it
    EXPECT_TRUE(buy.interactable) << "6 covers 6";
    h.TapBuy();
    EXPECT_EQ(h.Diamonds(), "0");
    EXPECT_FALSE(buy.interactable);
    h.f.store().SetInt("COINS", 4);
    h.f.gm().ReStartGame();
    EXPECT_TRUE(buy.interactable) << "a new game's price is 3 again";
}

// While buying is shut (a swipe held, the volley in flight) the button is faded although the diamonds cover
// the price; it brightens with the next hand-over. A tap meanwhile is refused as before.
TEST(GameUIManager, TheBuyButtonLooksShutWhileBuyingIsNotAllowed) {
    Hud h(50);
    const UiButton& buy = *h.hud.AddBallBtn->GetComponent<UiButton>();
    ASSERT_TRUE(h.f.gm().canBuyBall);
    h.f.Frame();  // the look follows within the frame
    EXPECT_FALSE(buy.LooksDisabled()) << "bright at the hand-over";
    EXPECT_TRUE(buy.interactable);

    h.f.scene.input.PushDown({225, 400});
    h.f.scene.RunFrame(1.0 / 60.0);
    h.f.scene.input.PushMove({240, 250});
    h.f.scene.RunFrame(1.0 / 60.0);
    ASSERT_FALSE(h.f.gm().canBuyBall);
    h.f.scene.RunFrame(1.0 / 60.0);
    EXPECT_TRUE(buy.LooksDisabled()) << "faded while the swipe is held";
    h.f.scene.input.PushUp({240, 250});
    bool fadedInFlight = true;
    for (int i = 0; i < 30; ++i) {
        h.f.scene.RunFrame(1.0 / 60.0);
        fadedInFlight = fadedInFlight && (h.f.gm().canBuyBall || buy.LooksDisabled());
    }
    EXPECT_TRUE(fadedInFlight) << "faded through the volley";
    EXPECT_TRUE(buy.interactable) << "the diamonds still cover the price";
    const std::size_t balls = h.f.player().balls.size();
    if (!h.f.gm().canBuyBall) {
        h.TapBuy();
        EXPECT_EQ(h.f.player().balls.size(), balls) << "a tap while shut buys nothing";
        EXPECT_EQ(Utils::GetCoins(), 50);
    }

    ASSERT_TRUE(h.f.RunUntil([&] { return h.f.gm().canBuyBall; }, 60 * 60)) << "the next hand-over";
    h.f.scene.RunFrame(1.0 / 60.0);
    EXPECT_FALSE(buy.LooksDisabled()) << "bright again";
}

TEST(GameUIManager, TheBestLineKeepsTheBestFromTheStartWhileTheScorePassesIt) {
    auto store = std::make_shared<MemoryKeyValueStore>();
    store->SetInt("BEST_SCORE", 3);
    GameFixture f(450, 800, store);
    const GameUIManager& hud = *GameUIManager::instance;
    for (int i = 0; i < 5; ++i) f.gm().AddScore();
    f.RunUntil([&] { return hud.CurrentScoreTxt->Text() == "5"; }, 30);
    EXPECT_EQ(hud.CurrentScoreTxt->Text(), "5");
    EXPECT_EQ(hud.BestScoreTxt->Text(), "BEST 3");
    Utils::SetBestScore(5);  // as game over does; the HUD is not told
    EXPECT_EQ(hud.BestScoreTxt->Text(), "BEST 3");
    f.gm().ReStartGame();
    EXPECT_EQ(hud.BestScoreTxt->Text(), "BEST 5");
    EXPECT_EQ(hud.CurrentScoreTxt->Text(), "0");
}

// The score counts up to a new score within a quarter of a second, one frame at a time and never back;
// a new game shows 0 at once.
TEST(GameUIManager, TheScoreTicksUpQuicklyAndANewGameShowsZeroAtOnce) {
    GameFixture f(450, 800);
    const GameUIManager& hud = *GameUIManager::instance;
    ASSERT_EQ(hud.CurrentScoreTxt->Text(), "0");
    for (int i = 0; i < 40; ++i) f.gm().AddScore();
    EXPECT_EQ(hud.CurrentScoreTxt->Text(), "0") << "counted by the frames, not jumped";
    std::vector<int> shown;
    for (int frame = 0; frame < 16; ++frame) {
        f.scene.RunFrame(1.0 / 60.0);
        shown.push_back(std::stoi(hud.CurrentScoreTxt->Text()));
    }
    EXPECT_EQ(shown.back(), 40);
    EXPECT_GT(std::count_if(shown.begin(), shown.end(), [](int v) { return v > 0 && v < 40; }), 5)
        << "it ticks through the numbers in between";
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    f.gm().ReStartGame();
    EXPECT_EQ(hud.CurrentScoreTxt->Text(), "0");
}

// A reward is credited at once; its diamonds fly from the button to the count, which counts up as they land
// and ends on the stored count (not the old label plus the reward).
TEST(GameUIManager, FreeDiamondsFlyToTheCountWhichCountsUpToTheStoredCount) {
    Hud h(7);
    ScreenFx& fx = *ScreenFx::instance;
    h.hud.DiamondsNum->SetText("stale");
    h.hud.FreeDiamonds(10);
    EXPECT_EQ(Utils::GetCoins(), 17);
    EXPECT_EQ(h.Diamonds(), "7") << "held back while they fly";
    EXPECT_GT(fx.GemsInFlight(), 1);
    std::vector<int> shown;
    while (fx.GemsInFlight() > 0 && shown.size() < 120) {
        h.f.Frame();
        shown.push_back(std::stoi(h.Diamonds()));
    }
    EXPECT_EQ(h.Diamonds(), "17");
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GT(std::count_if(shown.begin(), shown.end(), [](int v) { return v > 7 && v < 17; }), 3)
        << "the count steps up as the gems land";
    EXPECT_LT(shown.size(), 70u) << "within about a second";

    h.hud.FreeDiamonds(20);
    h.f.RunUntil([&] { return fx.GemsInFlight() == 0; }, 120);
    EXPECT_EQ(h.Diamonds(), "37");
    // A purchase while gems fly takes its price off at once and the rest still lands.
    h.hud.FreeDiamonds(10);
    h.TapBuy();
    EXPECT_EQ(Utils::GetCoins(), 44);
    h.f.RunUntil([&] { return fx.GemsInFlight() == 0; }, 120);
    EXPECT_EQ(h.Diamonds(), "44");
}

// A rewarded video pays while its card is still open: the diamonds wait behind the card, the count held
// at the old number, and fly once it has closed.
TEST(GameUIManager, RewardDiamondsWaitForTheAdsCardToClose) {
    Hud h(5);
    ScreenFx& fx = *ScreenFx::instance;
    ASSERT_NE(Ostrelle::Plus::AdCard::instance, nullptr);
    Ostrelle::Plus::AdCard& card = *Ostrelle::Plus::AdCard::instance;
    card.OpenCard(AdFormat::Rewarded, 0, [&] { card.CloseCard(); });
    h.hud.FreeDiamonds(10);
    h.f.Frame(120);
    EXPECT_EQ(Utils::GetCoins(), 15) << "credited at once";
    EXPECT_EQ(h.Diamonds(), "5");
    EXPECT_GT(fx.GemsInFlight(), 1);
    card.Close();
    ASSERT_FALSE(card.IsOpen());
    h.f.Frame(2);
    EXPECT_EQ(h.Diamonds(), "5") << "the first gem is on its way";
    ASSERT_TRUE(h.f.RunUntil([&] { return fx.GemsInFlight() == 0; }, 120));
    EXPECT_EQ(h.Diamonds(), "15");
}

// Where the gems fly: from the button that asked for the video to the gem in the count.
TEST(GameUIManager, RewardDiamondsStartAtTheirButtonAndLandOnTheCount) {
    Hud h(0);
    ScreenFx& fx = *ScreenFx::instance;
    h.hud.ShowFreeDiamondsBtn();
    const FloatRect button = *UiLayout::ScreenRect(*h.hud.FreeDiamondsBtn);
    const FloatRect count = *UiLayout::ScreenRect(*h.hud.DiamondsGem);
    fx.NoteRewardSource(*h.hud.FreeDiamondsBtn);
    h.hud.FreeDiamonds(10);
    const SceneObject* first = nullptr;
    for (const auto& child : fx.Object().Children())
        if (child->name == "FlyingGem" && child->ActiveSelf()) first = child.get();
    ASSERT_NE(first, nullptr);
    const FloatRect start = *UiLayout::ScreenRect(*first);
    EXPECT_NEAR(start.x + start.width / 2, button.x + button.width / 2, button.height);
    EXPECT_NEAR(start.y + start.height / 2, button.y + button.height / 2, button.height);
    FloatRect last = start;
    h.f.RunUntil([&] {
        if (first->ActiveSelf()) last = *UiLayout::ScreenRect(*first);
        return !first->ActiveSelf();
    }, 120);
    EXPECT_NEAR(last.x + last.width / 2, count.x + count.width / 2, count.width);
    EXPECT_NEAR(last.y + last.height / 2, count.y + count.height / 2, count.height);
}

// No rewarded-video service yet: the button hides, says so, and pays nothing.
TEST(GameUIManager, TheFreeDiamondsButtonHidesAndCreditsNothingWithoutALoadedVideo) {
    Hud h(4);
    TestSupport::LogCapture log;
    h.hud.ShowFreeDiamondsBtn();  // as if a video had loaded
    Testing::Tap(h.f.scene, h.hud.FreeDiamondsBtn);
    EXPECT_FALSE(h.hud.FreeDiamondsBtn->ActiveSelf());
    EXPECT_EQ(Utils::GetCoins(), 4);
    EXPECT_EQ(h.Diamonds(), "4");
    EXPECT_TRUE(log.Contains("Reward based video ad is not ready yet")) << log.Text();
    // The settings button opens the settings panel.
    Testing::Tap(h.f.scene, Testing::FindBelow(&h.hud.Object(), "SettingBtn"));
    EXPECT_TRUE(Ostrelle::Plus::SettingManager::instance->SettingUI->ActiveSelf());
}

TEST(GameUIManager, ADiamondPickupShowsTheNewCount) {
    Hud h(2);
    SceneObject* gem = h.f.gm().GetAddDiamondFromPool();
    Ball* ball = h.f.player().balls.at(0);
    gem->GetComponent<AddDiamond>()->OnTriggerEnter(*ball->Object().GetComponent<Collider2D>());
    EXPECT_EQ(Utils::GetCoins(), 3);
    EXPECT_EQ(h.Diamonds(), "2") << "until the diamond has flown to the count";
    EXPECT_EQ(ScreenFx::instance->GemsInFlight(), 1);
    h.f.RunUntil([] { return ScreenFx::instance->GemsInFlight() == 0; }, 120);
    EXPECT_EQ(h.Diamonds(), "3");
}

}  // namespace
