#include "app/GameSettings.h"

#include <gtest/gtest.h>

using Ostrelle::Tarvix::GameSettings;
using Ostrelle::Tarvix::IsWebLink;

TEST(GameSettings, OverridesOnlyWhatTheFileNames) {
    GameSettings s;
    const auto err = s.LoadText(R"(
[game]
speed = 12
number_of_column = 6
brick_probabilities = [2, 1]
cell_colors = ["#FF0000", "#00ff00"]
[account]
maker_page = "https://example.org/studio"
)",
                                "settings.toml");
    ASSERT_FALSE(err) << *err;
    EXPECT_FLOAT_EQ(s.speed, 12);
    EXPECT_EQ(s.numberOfColumn, 6);
    EXPECT_EQ(s.numberOfRow, 8);
    EXPECT_EQ(s.brickProbabilities, (std::vector<int>{2, 1}));
    ASSERT_EQ(s.cellColors.size(), 2u);
    EXPECT_FLOAT_EQ(s.cellColors[1].g, 1);
    EXPECT_EQ(s.makerPage, "https://example.org/studio");
}

TEST(GameSettings, BadValuesGiveOneLineNamingFileKeyAndExpectationAndChangeNothing) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"[game]\nspeed = \"fast\"", "settings.toml: [game] speed: expected a number"},
        {"[game]\nnumber_of_row = 0", "settings.toml: [game] number_of_row: expected an integer >= 1"},
        {"[game]\nbrick_probabilities = []",
         "settings.toml: [game] brick_probabilities: expected a non-empty list"},
        {"[game]\ncell_colors = [\"red\"]",
         "settings.toml: [game] cell_colors: expected a non-empty list of colours"},
        {"[account]\nmaker_page = \"file:///etc/passwd\"",
         "settings.toml: [account] maker_page: expected an http"},
        {"[game\nspeed = 1", "settings.toml:1:"},
    };
    for (const Case& c : cases) {
        GameSettings s;
        const auto err = s.LoadText(c.text, "settings.toml");
        ASSERT_TRUE(err) << c.text;
        EXPECT_EQ(err->rfind(c.expected, 0), 0u) << *err;
        EXPECT_EQ(err->find('\n'), std::string::npos) << *err;
        EXPECT_FLOAT_EQ(s.speed, 10) << c.text;
        EXPECT_EQ(s.makerPage, GameSettings{}.makerPage);
    }
}

TEST(GameSettings, MissingFileIsReportedByName) {
    GameSettings s;
    const auto err = s.LoadFile("/nonexistent/tarvix.toml");
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("/nonexistent/tarvix.toml"), std::string::npos);
}

TEST(GameSettings, OnlyPlainWebLinksAreOpened) {
    EXPECT_TRUE(IsWebLink("https://www.ostrelle.com/"));
    EXPECT_TRUE(IsWebLink("http://example.org/a?b=c"));
    EXPECT_FALSE(IsWebLink("javascript:alert(1)"));
    EXPECT_FALSE(IsWebLink("https://x.org/\" --flag"));
    EXPECT_FALSE(IsWebLink("https://"));
}

TEST(GameSettings, TheSocialPagesStoreLinksAndReviewFailuresAreSettings) {
    GameSettings s;
    const auto err = s.LoadText(R"(
[account]
facebook_page = "https://example.org/fb"
twitter_page = "https://example.org/tw"
tiktok_page = "https://example.org/tt"
rate_link = "market://details?id=org.example.game"
google_play_url = "https://play.example/?id="
google_play_app_id = "org.example.game"
app_store_url = "https://apps.example/id"
app_store_app_id = "42"
[review]
request_fails = true
launch_fails = true
)",
                                "settings.toml");
    ASSERT_FALSE(err) << *err;
    EXPECT_EQ(s.facebookPage, "https://example.org/fb");
    EXPECT_EQ(s.twitterPage, "https://example.org/tw");
    EXPECT_EQ(s.tiktokPage, "https://example.org/tt");
    EXPECT_EQ(s.rateLink, "market://details?id=org.example.game");
    EXPECT_EQ(s.googlePlayUrl + s.googlePlayAppId, "https://play.example/?id=org.example.game");
    EXPECT_EQ(s.appStoreUrl + s.appStoreAppId, "https://apps.example/id42");
    EXPECT_TRUE(s.reviewRequestFails);
    EXPECT_TRUE(s.reviewLaunchFails);

    for (const char* bad : {"[account]\nrate_link = \"javascript:alert(1)\"",
                            "[account]\ntwitter_page = \"market://details?id=x\"",
                            "[account]\ngoogle_play_app_id = \"a b\"", "[review]\nrequest_fails = 1"}) {
        GameSettings t;
        EXPECT_TRUE(t.LoadText(bad, "settings.toml")) << bad;
        EXPECT_EQ(t.rateLink, GameSettings{}.rateLink);
        EXPECT_FALSE(t.reviewRequestFails);
    }
}
