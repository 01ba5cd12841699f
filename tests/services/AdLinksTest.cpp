// The simulated network's house ads lead to their games' store pages, as a phone's ads do: DOWNLOAD on the
// ad card and a tap on the banner open the shown game's store link through the game's link handler; with no
// link to open, one line says so.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Services.h"
#include "screens/GameUIManager.h"
#include "services/AdCard.h"
#include "services/BannerStrip.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"
#include "support/RecordingLinks.h"
#include "support/UiTap.h"

using namespace Ostrelle;
using namespace Ostrelle::Common;
using Plus::AdCard;
using Plus::BannerStrip;
using Tarvix::Testing::FindBelow;
using Tarvix::Testing::GameFixture;

namespace {

// Members are initialised in the order they are declared, and that order matters: links must exist
// before f, whose last argument registers it as the link opener, and card and banner are looked up
// in the game that f has built.
struct Ads {
    std::shared_ptr<Testing::RecordingLinks> links = std::make_shared<Testing::RecordingLinks>();
    GameFixture f{450, 800, nullptr, {}, true, [this] { Services::Set<ILinkOpener>(links); }};
    AdCard& card = *AdCard::instance;
    BannerStrip& banner = *FindBelow(Tarvix::GameUIManager::instance->Object().Parent(), "BannerBand")
                               ->GetComponent<BannerStrip>();
};

TEST(AdLinks, DownloadOnTheCardOpensTheShownGamesStoreLink) {
    for (const AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded})
        for (const std::uint32_t creative : {0u, 2u, 9u}) {
            SCOPED_TRACE(creative);
            Ads a;
            ASSERT_GE(a.card.houseAds.size(), 2u);
            a.card.OpenCard(format, creative, [] {});
            a.f.Frame();
            ASSERT_TRUE(Tarvix::Testing::Tap(a.f.scene, FindBelow(a.card.UI, "Download")));
            // The creative number wraps around the list, so a number past its end still picks an
            // ad: with four ads, 9 gives index 1.
            const std::string& want = a.card.houseAds[creative % a.card.houseAds.size()].aaddres;
            EXPECT_EQ(a.links->opened, std::vector<std::string>{want});
            // Searching backwards from position 0 can only match at the very start, so this tests
            // for a prefix.
            EXPECT_EQ(want.rfind("https://play.google.com/", 0), 0u) << want;
        }
}

TEST(AdLinks, ATapOnTheBannerOpensTheShownGamesStoreLink) {
    Ads a;
    // The test uses the ads at index 1 and 2, so it needs at least three.
    ASSERT_GE(a.banner.houseAds.size(), 3u);
    a.banner.ShowBanner(1);
    a.f.Frame();
    ASSERT_TRUE(Tarvix::Testing::Tap(a.f.scene, a.banner.strip));
    a.banner.ShowBanner(2);
    a.f.Frame();
    ASSERT_TRUE(Tarvix::Testing::Tap(a.f.scene, a.banner.strip));
    // The second link shows that a tap follows the ad now on the strip and not the one shown
    // first.
    EXPECT_EQ(a.links->opened,
              (std::vector<std::string>{a.banner.houseAds[1].aaddres, a.banner.houseAds[2].aaddres}));
}

// Back to the first house ad after another: its name and icon come back with its link.
TEST(AdLinks, TheBannerShowsTheNameAndIconOfTheAdItsTapOpens) {
    Ads a;
    ASSERT_GE(a.banner.houseAds.size(), 2u);
    ASSERT_NE(a.banner.houseAds[0].name, a.banner.houseAds[1].name);
    for (const std::uint32_t creative : {1u, 0u}) {
        SCOPED_TRACE(creative);
        a.banner.ShowBanner(creative);
        a.f.Frame();
        EXPECT_EQ(a.banner.name->Text(), a.banner.houseAds[creative].name);
        EXPECT_EQ(a.banner.icon->texture, a.banner.houseIcons.At(creative));
        ASSERT_TRUE(Tarvix::Testing::Tap(a.f.scene, a.banner.strip));
        EXPECT_EQ(a.links->opened.back(), a.banner.houseAds[creative].aaddres);
    }
}

TEST(AdLinks, WithoutALinkOneLineSaysSoAndNothingOpens) {
    Ads a;
    a.banner.houseAds[0].aaddres.clear();
    a.banner.ShowBanner(0);
    // Covers the other way to have no link: the banner's ad has an empty address, while the card
    // has no ads at all, so there is no list size to wrap a creative number by.
    a.card.houseAds.clear();
    a.card.OpenCard(AdFormat::Interstitial, 0, [] {});
    a.f.Frame();
    TestSupport::LogCapture log;
    a.card.Download();
    a.banner.Open();
    EXPECT_TRUE(a.links->opened.empty());
    EXPECT_EQ(log.Count("no store link to open"), 2) << log.Text();
    // Two line ends in total mean that each press logged its one line and nothing more.
    EXPECT_EQ(log.Count("\n"), 2) << log.Text();
}

}  // namespace
