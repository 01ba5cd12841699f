// The cross-promotion panel in the real game scene: the lock, the chance step with a forced random source,
// the link notice it opens, and that its taps never start a swipe.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/PackagedResources.h"
#include "common/Random.h"
#include "flow/GameManager.h"
#include "launcher/InputManager.h"
#include "services/AdCard.h"
#include "services/AppButton.h"
#include "services/LinkManager.h"
#include "services/RandomAppsManager.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"
#include "support/UiTap.h"

using namespace Ostrelle;
using namespace Ostrelle::Common;
using Plus::AppButton;
using Plus::LinkManager;
using Plus::RandomAppsManager;
using Tarvix::Testing::GameFixture;

namespace {

// Builds the real game scene around a private app list, a stored game-over count and a recording
// link opener, then forces random draws and looks at what the panel shows. Panel does the set-up:
// it registers the services, builds the game, which may itself run a chance step, and counts such
// steps by their log line. The link tests go on from a shown entry, whose tap opens the notice;
// the notice passes its address to the opener, and open dialogs pause the game and block the swipe
// input.
struct RecordingLinks : ILinkOpener {
    std::vector<std::string> opened;
    void OpenURL(const std::string& url) override { opened.push_back(url); }
};

// A list of its own, so the test does not hang on the packaged one.
// Each image it gives is a texture of that name, and it notes which were asked for.
struct ListOnly : AssetTextsOnly {
    std::optional<std::string> text;
    std::vector<std::string> decoded;
    std::optional<std::string> LoadText(std::string_view) override { return text; }
    std::shared_ptr<const Texture2D> LoadImage(std::string_view name) override {
        decoded.emplace_back(name);
        auto image = std::make_shared<Texture2D>();
        image->name = name;
        return image;
    }
};

// Positions count from 0 and ids from 1, so a mix-up would show: entry 2 is "Third" with id 3.
const std::string kList =
    "id\tname\ticon\tandroid\tios\n"
    "1\tFirst\tic_a\thttps://store.example/d?id=1\tios1\n"
    "2\tSecond\tic_b\thttps://store.example/d?id=2\tios2\n"
    "3\tThird\tic_c\thttps://store.example/d?id=3\tios3\n";

struct Panel {
    explicit Panel(int gameTime, std::optional<std::string> list = kList) {
        auto store = std::make_shared<MemoryKeyValueStore>();
        store->SetInt("GameTime", gameTime);
        resources = std::make_shared<ListOnly>();
        resources->text = std::move(list);
        links = std::make_shared<RecordingLinks>();
        TestSupport::LogCapture log;
        game = std::make_unique<GameFixture>(450, 800, store, Tarvix::GameSettings{}, true, [=, this] {
            Services::Set<IPackagedResources>(resources);
            Services::Set<ILinkOpener>(links);
        });
        stepsAtSetUp = log.Count("num:");
    }
    // A chance step with these draws.
    void Step(std::vector<double> draws) {
        for (double d : draws) Random::ForceNext(d);
        panel().RandomShowCtrl();
    }
    RandomAppsManager& panel() { return *RandomAppsManager::Instance; }
    bool Shown() { return panel().holder->ActiveSelf(); }
    int Visible() {
        int at = -1, n = 0;
        for (std::size_t i = 0; i < panel().uiList.size(); ++i)
            if (panel().uiList[i]->Object().ActiveSelf()) at = int(i), ++n;
        return n == 1 ? at : -1 - n;
    }

    std::shared_ptr<ListOnly> resources;
    std::shared_ptr<RecordingLinks> links;
    std::unique_ptr<GameFixture> game;
    int stepsAtSetUp = 0;
};

TEST(RandomAppsManager, BelowSixGameOversThePanelStaysLockedForTheRun) {
    Panel p(5);
    EXPECT_TRUE(p.panel().Locked);
    EXPECT_EQ(p.stepsAtSetUp, 0);
    EXPECT_EQ(p.panel().uiList.size(), 3u) << "the entries exist, hidden";
    // Nine would be enough to open the panel in a new run, but the lock was settled at set-up.
    Services::Store().SetInt("GameTime", 9);  // later game overs of this run change nothing
    for (int i = 0; i < 20; ++i) {
        // A draw of 0 would show the panel if it were taken. Seeding afterwards clears it, so
        // unused draws do not pile up over the rounds.
        Random::ForceNext(0);
        p.panel().RandomShowCtrl();
        Random::Seed(1);  // the forced draw was not taken
    }
    EXPECT_FALSE(p.Shown());
}

TEST(RandomAppsManager, FromSixGameOnsTheFirstChanceStepRunsAtSetUp) {
    Panel p(6);
    EXPECT_FALSE(p.panel().Locked);
    EXPECT_EQ(p.stepsAtSetUp, 1);
    // The draws of the set-up step were not forced, so whether the panel shows is checked only
    // after this one.
    p.Step({0, 2});  // n = 0: show, with entry 2
    EXPECT_TRUE(p.Shown());
    EXPECT_EQ(p.Visible(), 2);
    EXPECT_EQ(p.panel().uiList[2]->text->Text(), "Third");
}

TEST(RandomAppsManager, TheChanceStepShowsAFreshPickHidesOneInThreeOrLeavesIt) {
    struct Case {
        const char* what;
        std::vector<double> draws;
        bool shown;
        int visible;
    };
    // With {3, 0} the first draw is not 0, so the second is the hide draw and hides the holder;
    // entry 0 keeps its own flag, which is why visible stays 0. With {7, 1} the hide draw is 1 and
    // nothing changes.
    const Case cases[] = {
        {"n = 0 shows entry k", {0, 1}, true, 1},
        {"n = 3, hide draw 0: hidden", {3, 0}, false, 0},
        {"n = 7, hide draw 1: unchanged", {7, 1}, true, 0},
        {"n = 1, hide draw 2: unchanged", {1, 2}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panel p(6);
        // Gives every case the same start, since neither hiding nor leaving alone could be told
        // apart on a hidden panel.
        p.Step({0, 0});  // shown with entry 0
        p.Step(c.draws);
        EXPECT_EQ(p.Shown(), c.shown);
        EXPECT_EQ(p.Visible(), c.visible);
    }
}

// Unforced draws: over many steps every entry of the list is picked, the last one too.
TEST(RandomAppsManager, SeededDrawsPickEveryEntryOfTheList) {
    Panel p(6);
    Random::Seed(20270102);
    std::vector<int> picked(p.panel().uiList.size());
    for (int i = 0; i < 300; ++i) {
        p.panel().RandomAppsShow();
        const int at = p.Visible();
        ASSERT_GE(at, 0);
        ++picked[std::size_t(at)];
    }
    for (std::size_t i = 0; i < picked.size(); ++i) EXPECT_GT(picked[i], 50) << "entry " << i;
}

TEST(RandomAppsManager, AListWithNoEntriesGivesAPanelThatNeverShows) {
    for (const std::optional<std::string>& list :
         {std::optional<std::string>{}, std::optional<std::string>{"id\tname\n"}}) {
        Panel p(6, list);
        // A 0 asks for the panel to be shown, which has to come to nothing when there is no entry
        // to pick.
        p.Step({0});
        EXPECT_TRUE(p.panel().uiList.empty());
        EXPECT_FALSE(p.Shown());
    }
}

TEST(RandomAppsManager, AnEndedTurnRunsTheChanceStep) {
    Panel p(6);
    // Created after the panel, so the chance step of the set-up is not counted.
    TestSupport::LogCapture log;
    p.game->gm().OnTurnEnded();
    EXPECT_EQ(log.Count("num:"), 1);
}

// Decoding every icon of the list made up much of a short session's start; only a shown entry needs one.
TEST(RandomAppsManager, AnEntryDecodesItsIconWhenItIsFirstShown) {
    Panel p(6);
    ASSERT_EQ(p.panel().uiList.size(), 3u);
    for (const AppButton* entry : p.panel().uiList) EXPECT_FALSE(entry->img->texture);
    p.Step({0, 1});
    ASSERT_EQ(p.Visible(), 1);
    ASSERT_TRUE(p.panel().uiList[1]->img->texture);
    EXPECT_EQ(p.panel().uiList[1]->img->texture->name, "ic_b");
    EXPECT_FALSE(p.panel().uiList[0]->img->texture);
    EXPECT_FALSE(p.panel().uiList[2]->img->texture);
    const auto asked = std::count(p.resources->decoded.begin(), p.resources->decoded.end(), "ic_b");
    p.panel().uiList[1]->Object().SetActive(false);
    p.panel().uiList[1]->Object().SetActive(true);
    EXPECT_EQ(std::count(p.resources->decoded.begin(), p.resources->decoded.end(), "ic_b"), asked)
        << "shown again, not decoded again";
}

TEST(LinkManager, AnEntryOpensTheNoticeWhichPausesTheGameAndOpensTheStoreLink) {
    Panel p(6);
    p.Step({0, 1});
    Scene& scene = p.game->scene;
    LinkManager& notice = *LinkManager::instance;
    AppButton& entry = *p.panel().uiList[1];
    ASSERT_TRUE(Tarvix::Testing::Tap(scene, &entry.Object()));
    EXPECT_TRUE(notice.UI->ActiveSelf());
    EXPECT_TRUE(scene.dialogs.Pausing());
    // The address is the android link of the second entry with the suffix the list reader adds,
    // not the bare link from the text.
    EXPECT_EQ(notice.Address, "https://store.example/d?id=2&utm_source=rp_plinthcarver");
    EXPECT_EQ(notice.iconimg->texture, entry.img->texture);

    ASSERT_TRUE(Tarvix::Testing::Tap(scene, Tarvix::Testing::FindBelow(notice.UI, "Open")));
    EXPECT_EQ(p.links->opened, std::vector<std::string>{notice.Address});
    EXPECT_TRUE(notice.UI->ActiveSelf()) << "the notice stays after opening the link";
    ASSERT_TRUE(Tarvix::Testing::Tap(scene, Tarvix::Testing::FindBelow(notice.UI, "Close")));
    EXPECT_FALSE(notice.UI->ActiveSelf());
    // Closing must also take the notice off the dialog stack, or the game would stay paused behind
    // a hidden notice.
    EXPECT_TRUE(scene.dialogs.Empty());
}

TEST(LinkManager, ALinkThatIsNotOursIsNeverOpened) {
    Panel p(6);
    LinkManager& notice = *LinkManager::instance;
    // Sets the address directly, past the list reader, so the refusal has to come from the notice
    // itself.
    notice.SetLink("javascript:alert(1)");
    notice.OpenLink();
    EXPECT_TRUE(p.links->opened.empty());

    // The refused link is logged with what it carries for a terminal escaped.
    TestSupport::LogCapture log;
    // The capture begins after the first refusal, so the exact text holds this one only. The
    // scheme is an accepted one here; it is the rest of the link that gets it refused.
    notice.SetLink("https://a.example/\x1b]0;owned\x07\r\nnext");
    notice.OpenLink();
    EXPECT_TRUE(p.links->opened.empty());
    EXPECT_EQ(log.Text(),
              "warning link notice: \"https://a.example/\\x1b]0;owned\\x07\\r\\nnext\" is not a link we "
              "open\n");
}

// Taps on the panel and the notice never reach the swipe input, and closing the notice under an open ad
// card leaves the game paused and its input blocked.
TEST(LinkManager, TapsNeverSwipeAndClosingOneDialogKeepsTheOtherBlocking) {
    Panel p(6);
    p.Step({0, 0});
    Scene& scene = p.game->scene;
    int swipes = 0;
    struct Counter {
        int* n;
        void Started(Vec3) { ++*n; }
    } counter{&swipes};
    auto& input = *Tarvix::InputManager::Instance;
    input.OnSwipeStarted.Add<&Counter::Started>(&counter);
    ASSERT_TRUE(Tarvix::Testing::Tap(scene, &p.panel().uiList[0]->Object()));
    LinkManager& notice = *LinkManager::instance;
    ASSERT_TRUE(notice.UI->ActiveSelf());
    EXPECT_EQ(swipes, 0);
    // A tap on the notice's card (not a button) is a press too, and starts nothing.
    Tarvix::Testing::TapAt(scene, {225, 300});
    EXPECT_EQ(swipes, 0);

    Plus::AdCard& card = *Plus::AdCard::instance;
    card.OpenCard(AdFormat::Interstitial, 0, [] {});
    // Closes the notice while the card is still open: the pause and the block belong to all open
    // dialogs together, so they end only with CloseCard.
    notice.UIHide();
    EXPECT_TRUE(input.Blocked());
    EXPECT_TRUE(scene.dialogs.Pausing());
    Tarvix::Testing::TapAt(scene, {225, 300});
    EXPECT_EQ(swipes, 0);
    card.CloseCard();
    EXPECT_FALSE(input.Blocked());
    // The counter is destroyed before the scene, so it must leave the event first or the event
    // would keep a dangling pointer.
    input.OnSwipeStarted.Remove<&Counter::Started>(&counter);
}

}  // namespace
