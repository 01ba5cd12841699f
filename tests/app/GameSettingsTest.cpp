/*
 * Feeds small TOML texts and files to GameSettings and checks which values are taken and which
 * message comes back when a text is refused. LoadText parses a string and uses its second argument
 * as the name at the front of messages. LoadFile does the same for a path, after checks on the
 * file itself. Both return an optional message that is empty on success, so a test looks at that
 * first and at the fields afterwards. Untouched fields are compared with a freshly built
 * GameSettings or with the default numbers 10, 7 and 8 for speed, columns and rows. IsWebLink is
 * checked on its own, without any settings.
 */
#include "app/GameSettings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using Ostrelle::Tarvix::GameSettings;
using Ostrelle::Tarvix::IsWebLink;

// Keys left out of the text keep their defaults, so a settings file may hold just the few values
// it wants to change.
TEST(GameSettings, OverridesOnlyWhatTheFileNames) {
    GameSettings s;
    const auto err = s.LoadText(R"(
[game]
speed = 12
number_of_column = 8
brick_probabilities = [2, 1, 0, 0, 3]
cell_colors = ["#FF0000", "#00ff0080"]
[account]
maker_page = "https://example.org/studio"
)",
                                "settings.toml");
    // The message is streamed only when the assertion fails, which is the one case where err holds
    // a text, so the dereference is never reached on success.
    ASSERT_FALSE(err) << *err;
    EXPECT_FLOAT_EQ(s.speed, 12);
    EXPECT_EQ(s.numberOfColumn, 8);
    // number_of_row is not in the text and stays at its default of 8, which also fits the limit of
    // number_of_column + 1, here 9.
    EXPECT_EQ(s.numberOfRow, 8);
    EXPECT_EQ(s.brickProbabilities, (std::vector<int>{2, 1, 0, 0, 3}));
    ASSERT_EQ(s.cellColors.size(), 2u);
    // Six hex digits leave the colour opaque. With eight, the last pair is the alpha: 80 in hex is
    // 128, so the second colour has 128 / 255, about 0.502.
    EXPECT_FLOAT_EQ(s.cellColors[0].a, 1);
    EXPECT_FLOAT_EQ(s.cellColors[1].g, 1);
    EXPECT_NEAR(s.cellColors[1].a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(s.makerPage, "https://example.org/studio");
}

// The limits themselves are legal values. The row limit depends on another key: with 20 columns at
// most 21 rows are accepted, so this text sits on both limits at once, and the smallest speed,
// 0.5, is taken too.
TEST(GameSettings, ValuesAtTheEdgesOfTheirRangesAreTaken) {
    GameSettings s;
    const auto err = s.LoadText(R"(
[game]
number_of_column = 20
number_of_row = 21
speed = 0.5
spawn_frequency = 5
empty_probability = 0
power_up_probability = 0
brick_probability = 0.001
add_ball_probability = 1
)",
                                "settings.toml");
    ASSERT_FALSE(err) << *err;
    // Only the two sizes are read back. For the other keys the test is that no message came, so a
    // range that wrongly excluded its own end would fail at the assertion above.
    EXPECT_EQ(s.numberOfColumn, 20);
    EXPECT_EQ(s.numberOfRow, 21);
}

// Each of these once made the game unplayable, hung it, exhausted the machine or read a value as the wrong
// type; each is now one line naming the file and the key, and the settings stay as they were.
TEST(GameSettings, BadFilesGiveOneLineNamingFileKeyAndExpectationAndChangeNothing) {
    // A settings text and the beginning of the message it must produce. The expected part may stop
    // early, so the rest of the wording can change without touching the case.
    struct Case {
        const char* text;
        const char* expected;
    };
    // Some cases are refused for a key the text does not mention. With number_of_column = 3 the
    // default 8 rows exceed 3 + 1 = 4, so the message names number_of_row. Likewise rewarded_all
    // set to the default interstitial unit clashes with a value that was never written. Messages
    // about a key carry its section, while those about syntax or encoding carry a line number
    // counted from 1.
    const Case cases[] = {
        {"[game]\nspeed = \"fast\"", "settings.toml: [game] speed: expected a number from 0.5 to 200"},
        {"[game]\nspeed = 0", "settings.toml: [game] speed: expected a number"},
        {"[game]\nspeed = -3", "settings.toml: [game] speed: expected a number"},
        {"[game]\nspeed = nan", "settings.toml: [game] speed: expected a number"},
        {"[game]\nspeed = inf", "settings.toml: [game] speed: expected a number"},
        {"[game]\nspawn_frequency = 0", "settings.toml: [game] spawn_frequency: expected a number"},
        {"[game]\nspawn_frequency = 1e9", "settings.toml: [game] spawn_frequency: expected a number"},
        {"[game]\nnumber_of_column = 1000000",
         "settings.toml: [game] number_of_column: expected an integer from 1 to 20"},
        {"[game]\nnumber_of_column = 1e30", "settings.toml: [game] number_of_column: expected an integer"},
        {"[game]\nnumber_of_column = 7.0", "settings.toml: [game] number_of_column: expected an integer"},
        {"[game]\nnumber_of_row = 0", "settings.toml: [game] number_of_row: expected an integer from 1"},
        {"[game]\nnumber_of_row = 9",
         "settings.toml: [game] number_of_row: expected at most number_of_column + 1 (8)"},
        {"[game]\nnumber_of_column = 3", "settings.toml: [game] number_of_row: expected at most"},
        {"[game]\nturns_to_upgrade_max = 0",
         "settings.toml: [game] turns_to_upgrade_max: expected an integer"},
        {"[game]\nturns_to_upgrade_min = -9223372036854775808",
         "settings.toml: [game] turns_to_upgrade_min: expected an integer"},
        {"[game]\nupgrade_max = 2147483648", "settings.toml: [game] upgrade_max: expected an integer"},
        {"[game]\ncolor_step = 0", "settings.toml: [game] color_step: expected an integer"},
        {"[game]\nbrick_probabilities = [2, 1]",
         "settings.toml: [game] brick_probabilities: expected a list of 5 integers"},
        {"[game]\nbrick_probabilities = [1, 1, 1, 1, 1, 1]",
         "settings.toml: [game] brick_probabilities: expected a list of 5"},
        {"[game]\nbrick_probabilities = []", "settings.toml: [game] brick_probabilities: expected a list"},
        {"[game]\nbrick_probabilities = [0, 0, 0, 0, 0]",
         "settings.toml: [game] brick_probabilities: expected a list"},
        {"[game]\nbrick_probabilities = [1, 1e30, 1, 1, 1]",
         "settings.toml: [game] brick_probabilities: expected a list"},
        {"[game]\nbrick_probabilities = [1, -1, 1, 1, 1]",
         "settings.toml: [game] brick_probabilities: expected a list"},
        {"[game]\nbrick_probability = 0",
         "settings.toml: [game] brick_probability: expected a number above 0"},
        {"[game]\nbrick_probability = 0\npower_up_probability = 0\nempty_probability = 0",
         "settings.toml: [game] brick_probability: expected a number above 0"},
        {"[game]\nadd_ball_probability = 2", "settings.toml: [game] add_ball_probability: expected a number"},
        {"[game]\ncell_colors = [\"red\"]", "settings.toml: [game] cell_colors: expected a list of 1 to 64"},
        {"[game]\ncell_colors = []", "settings.toml: [game] cell_colors: expected a list"},
        {"[game]\ncell_colors = [\"#12345\"]", "settings.toml: [game] cell_colors: expected a list"},
        {"[game]\ncell_colors = [\"#1234567\"]", "settings.toml: [game] cell_colors: expected a list"},
        {"[game]\ncell_colors = [\"#-12345\"]", "settings.toml: [game] cell_colors: expected a list"},
        {"[game]\ncell_colors = [\"#0x1234\"]", "settings.toml: [game] cell_colors: expected a list"},
        {"[game]\ncell_colors = [\"#GG0000\"]", "settings.toml: [game] cell_colors: expected a list"},
        {"[game]\ncell_colors = [3]", "settings.toml: [game] cell_colors: expected a list"},
        {"[account]\nmaker_page = \"file:///etc/passwd\"",
         "settings.toml: [account] maker_page: expected an http"},
        {"[account]\nmaker_page = \"https://x.org/a\\u0007b\"",
         "settings.toml: [account] maker_page: expected an http"},
        {"[account]\nmaker_page = \"https://x.org/a\\nb\"", "settings.toml: [account] maker_page: expected"},
        {"[simulated_ads]\nhigh_fill_rate = 1.5",
         "settings.toml: [simulated_ads] high_fill_rate: expected a number from 0 to 1"},
        {"[simulated_ads]\nall_fill_rate = -0.1", "settings.toml: [simulated_ads] all_fill_rate: expected"},
        {"[simulated_ads]\nbanner_fill_rate = nan",
         "settings.toml: [simulated_ads] banner_fill_rate: expected"},
        {"[simulated_ads]\nmiddle_fill_rate = \"0.5\"",
         "settings.toml: [simulated_ads] middle_fill_rate: expected"},
        {"[simulated_ads]\ninit_seconds = -1",
         "settings.toml: [simulated_ads] init_seconds: expected a number from 0 to 60"},
        {"[simulated_ads]\nhigh_load_seconds = 61",
         "settings.toml: [simulated_ads] high_load_seconds: expected"},
        {"[simulated_ads]\nrewarded_seconds = inf",
         "settings.toml: [simulated_ads] rewarded_seconds: expected"},
        {"[simulated_ads]\nhigh_fill = 0.5", "settings.toml: [simulated_ads] unknown key \"high_fill\""},
        {"[ads]\nbanner_unit = \"\"", "settings.toml: [ads] banner_unit: expected an ad unit id"},
        {"[ads]\nrewarded_high = \"a b\"", "settings.toml: [ads] rewarded_high: expected an ad unit id"},
        {"[ads]\ninterstitial_all = \"x\\u0007\"", "settings.toml: [ads] interstitial_all: expected"},
        {"[ads]\nrewarded_middle = 3", "settings.toml: [ads] rewarded_middle: expected"},
        // One unit in two places would take one place's fill rate for both.
        {"[ads]\nrewarded_all = \"ostrelle-tarvix/interstitial-all\"",
         "settings.toml: [ads]: expected seven different ad units, \"ostrelle-tarvix/interstitial-all\" is "
         "given twice"},
        {"[gmae]\nspeed = 1", "settings.toml: unknown section [gmae]"},
        {"[game]\nsped = 1", "settings.toml: [game] unknown key \"sped\""},
        {"[game.extra]\nspeed = 1", "settings.toml: [game] unknown key \"extra\""},
        {"[game]\n\"a\\nb\" = 1", "settings.toml: [game] unknown key \"a\\nb\""},
        {"speed = 1", "settings.toml: \"speed\" is outside any section: it must be under [game]"},
        {"spede = 1", "settings.toml: unknown section [spede]"},
        // Neighbours in the list of units, not only the ends of it.
        {"[ads]\nrewarded_middle = \"ostrelle-tarvix/rewarded-high\"",
         "settings.toml: [ads]: expected seven different ad units, \"ostrelle-tarvix/rewarded-high\" is "
         "given "
         "twice"},
        {"[ads]\ninterstitial_middle = \"ostrelle-tarvix/interstitial-all\"",
         "settings.toml: [ads]: expected seven different ad units, \"ostrelle-tarvix/interstitial-all\" is "
         "given twice"},
        {"[game]\nsp\xc3\xa9\x65\x64 = 1", "settings.toml:2: a character outside ASCII"},
        {"[g\xc3\xa4me]", "settings.toml:1: a character outside ASCII"},
        // The parser reads on past the quote inside a bare value, so the character is not in a string.
        {"[game]\nspeed = 0\"\xc4\x8b\"", "settings.toml:2: a character outside ASCII"},
        {"[account]\nmaker_page = \"\"\"https://x.org/\\ \n \xc4\x8b\"\"\"",
         "settings.toml:3: a character outside ASCII follows a backslash"},
        {"[account]\nmaker_page = \"https://x.org/\\\xc4\x8b\"",
         "settings.toml:2: a character outside ASCII follows a backslash"},
        {"[account]\nmaker_page = \"https://x.org/\xff\"", "settings.toml:2: the text is not UTF-8"},
        {"[account]\nmaker_page = \"https://x.org/\xed\xa0\x80\"", "settings.toml:2: the text is not UTF-8"},
        {"[game\nspeed = 1", "settings.toml:1:"},
        {"[game]\nspeed = 1\nspeed = 2", "settings.toml:3:"},
    };
    for (const Case& c : cases) {
        // Adds the text of the current case to any failure below, since all cases share the same
        // assertions.
        SCOPED_TRACE(c.text);
        // A new object for each case, so a value that slipped in from one text cannot hide or
        // cause a failure in the next.
        GameSettings s;
        const auto err = s.LoadText(c.text, "settings.toml");
        // Must come before the dereferences below. When it fails it leaves the whole test, so the
        // cases after it are not run.
        ASSERT_TRUE(err);
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // when the message begins with the expected text and npos otherwise.
        EXPECT_EQ(err->rfind(c.expected, 0), 0u) << *err;
        // No control character may reach the message, which keeps it on one line even when a key
        // contains a line break: that one is shown as a backslash and an n. The cast matters where
        // char is signed, because the bytes of a UTF-8 letter would be negative there and count as
        // below 0x20.
        for (const char ch : *err) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20) << *err;
        EXPECT_FLOAT_EQ(s.speed, 10);
        // Loading is all or nothing. In the case with number_of_column = 3 the number is fine by
        // itself and only the comparison with the rows fails, yet the columns must still be 7
        // afterwards.
        EXPECT_EQ(s.numberOfColumn, 7);
        EXPECT_EQ(s.numberOfRow, 8);
        EXPECT_EQ(s.brickProbabilities, GameSettings{}.brickProbabilities);
        EXPECT_EQ(s.makerPage, GameSettings{}.makerPage);
        EXPECT_EQ(s.ads.rewardedAll, GameSettings{}.ads.rewardedAll);
        EXPECT_DOUBLE_EQ(s.simulatedAds.high.fillRate, GameSettings{}.simulatedAds.high.fillRate);
    }
}

// A name from the file is repeated in the message, so its length has to be bounded there.
TEST(GameSettings, AHugeUnknownNameIsQuotedCutToEightyCharacters) {
    // 1 << 20 is 1048576 characters, far beyond what a message could sensibly repeat.
    const std::string name = std::string(1 << 20, 'k');
    // The long name is tried as a key in a known section, as a section, and as a key outside any
    // section, since each of these leads to a different message.
    for (const std::string& text : {"[game]\n" + name + " = 1", "[" + name + "]\nspeed = 1", name + " = 1"}) {
        GameSettings s;
        const auto err = s.LoadText(text, "settings.toml");
        ASSERT_TRUE(err);
        // The 80 characters kept, the ellipsis and the words around them have to fit in fewer than
        // 200 bytes.
        EXPECT_LT(err->size(), 200u) << err->substr(0, 300);
        // Together with the next check this fixes the cut at exactly 80: eighty letters directly
        // followed by the ellipsis, and no run of 81 anywhere.
        EXPECT_NE(err->find(std::string(80, 'k') + "\u2026"), std::string::npos) << *err;
        EXPECT_EQ(err->find(std::string(81, 'k')), std::string::npos) << *err;
    }
}

TEST(GameSettings, AByteOrderMarkAtTheStartIsAccepted) {
    GameSettings s;
    // The three bytes before the bracket are the UTF-8 byte order mark. They must be skipped
    // before parsing, or the first section header would not be recognised.
    EXPECT_FALSE(s.LoadText("\xEF\xBB\xBF[game]\nspeed = 12\n", "settings.toml"));
    EXPECT_FLOAT_EQ(s.speed, 12);
    EXPECT_TRUE(s.LoadText("[game]\n\xEF\xBB\xBFspeed = 12\n", "settings.toml")) << "only at the start";
}

// Follows the ad settings from the text into the fields and on into the network description built
// by For. The numbers include both ends of their ranges, such as 0 and 60 seconds or a fill rate
// of 0 and 1.
TEST(GameSettings, TheAdUnitsAndTheSimulatedNetworkAreSettings) {
    GameSettings s;
    const auto err = s.LoadText(R"(
[ads]
banner_unit = "ca-app-pub-3940256099942544/6300978111"
rewarded_high = "house/rewarded-1"
rewarded_middle = "house/rewarded-2"
rewarded_all = "house/rewarded-3"
interstitial_high = "house:interstitial~1"
interstitial_middle = "house/interstitial_2"
interstitial_all = "house/interstitial.3"
[simulated_ads]
init_seconds = 0
high_load_seconds = 60
high_fill_rate = 0
middle_fill_rate = 1
all_load_seconds = 0.25
banner_fill_rate = 0.5
interstitial_close_after = 0
rewarded_seconds = 30
rewarded_close_after = 60
)",
                                "settings.toml");
    ASSERT_FALSE(err) << *err;
    EXPECT_EQ(s.ads.bannerUnit, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(s.ads.interstitialHigh, "house:interstitial~1");
    EXPECT_DOUBLE_EQ(s.simulatedAds.initSeconds, 0);
    EXPECT_DOUBLE_EQ(s.simulatedAds.interstitialCloseAfter, 0);
    EXPECT_DOUBLE_EQ(s.simulatedAds.rewardedSeconds, 30);
    EXPECT_DOUBLE_EQ(s.simulatedAds.rewardedCloseAfter, 60);
    // The text gives middle_fill_rate but not middle_load_seconds, so the load time keeps its
    // default: the two values of a tier are set independently.
    EXPECT_DOUBLE_EQ(s.simulatedAds.middle.loadSeconds, GameSettings{}.simulatedAds.middle.loadSeconds);

    // The network gets each unit with its tier's load time and fill rate.
    const auto& a = s.ads;
    // The order inside each list decides the tier: high, middle, all. Rewarded and interstitial
    // units share the tier values, so house/rewarded-1 loads in 60 seconds from high_load_seconds,
    // and house:interstitial~1 gets its fill rate of 0 from high_fill_rate.
    const auto net = s.simulatedAds.For(a.bannerUnit, {a.rewardedHigh, a.rewardedMiddle, a.rewardedAll},
                                        {a.interstitialHigh, a.interstitialMiddle, a.interstitialAll});
    EXPECT_DOUBLE_EQ(net.initSeconds, 0);
    EXPECT_DOUBLE_EQ(net.units.at("house/rewarded-1").loadSeconds, 60);
    EXPECT_DOUBLE_EQ(net.units.at("house:interstitial~1").fillRate, 0);
    EXPECT_DOUBLE_EQ(net.units.at("house/interstitial_2").fillRate, 1);
    EXPECT_DOUBLE_EQ(net.units.at("house/rewarded-3").loadSeconds, 0.25);
    EXPECT_DOUBLE_EQ(net.units.at("ca-app-pub-3940256099942544/6300978111").fillRate, 0.5);
}

// Letters outside ASCII are refused in bare keys and section names but allowed in comments, in
// both kinds of string and in quoted keys.
TEST(GameSettings, NonAsciiInsideStringsAndCommentsIsFine) {
    GameSettings s;
    // The e and d of the key are written as \x65\x64 because a hex escape takes every hex digit
    // that follows. Typed plainly, they would be read as part of the escape before them.
    const auto err = s.LoadText(
        "# r\xc3\xa9glages\n[account] # \xc3\xa9\nmaker_page = 'https://x.org/\xc3\xa9'\n"
        "[game]\n\"sp\xc3\xa9\x65\x64\" = 1\n",
        "settings.toml");
    ASSERT_TRUE(err);  // the quoted key is no tunable, but it is read without harm
    // Getting the unknown key message, and not one about characters, shows that the text passed
    // the encoding check. The accented letter comes back unchanged, as only control characters are
    // escaped.
    EXPECT_EQ(*err, "settings.toml: [game] unknown key \"sp\xc3\xa9\x65\x64\"");
}

// Covers what LoadFile checks before and around the parsing: whether the path can be read, what
// kind of file it is, its size, and how its name appears in the message.
TEST(GameSettings, FilesThatAreNotReadableSettingsAreReportedByName) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "tarvix-settings-files";
    fs::create_directories(dir);
    // A line break is legal in a POSIX file name. It has to be escaped in the message, just like
    // one in a key.
    const fs::path control = dir / "bad\nname.toml";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before LoadFile opens it.
    std::ofstream(control) << "[game]\nspeed = 0\n";
    const std::string big = (dir / "big.toml").string();
    // Two megabytes of # form one long comment, which is valid TOML, so the size is the only
    // reason to refuse this file.
    std::ofstream(big) << std::string(2 * 1024 * 1024, '#');

    struct Case {
        std::string path;
        const char* expected;
    };
    const Case cases[] = {
        {"/nonexistent/tarvix.toml", "/nonexistent/tarvix.toml: cannot read the settings file"},
        {dir.string(), "the settings file is not a regular file"},
        {"/dev/null", "/dev/null: the settings file is not a regular file"},
        {big, "the settings file is larger than"},
        {control.string(), "bad\\nname.toml: [game] speed: expected"},
    };
    for (const Case& c : cases) {
        GameSettings s;
        const auto err = s.LoadFile(c.path);
        ASSERT_TRUE(err) << c.path;
        // The text is looked for anywhere in the message, because most of these paths begin with a
        // temporary directory that differs between machines.
        EXPECT_NE(err->find(c.expected), std::string::npos) << *err;
        EXPECT_EQ(err->find('\n'), std::string::npos) << *err;
    }
    if (geteuid() != 0) {  // root reads anything
        const fs::path locked = dir / "locked.toml";
        std::ofstream(locked) << "[game]\n";
        // Takes away all permissions, so the file exists and is a regular one but cannot be opened
        // by its owner.
        fs::permissions(locked, fs::perms::none);
        GameSettings s;
        const auto err = s.LoadFile(locked.string());
        ASSERT_TRUE(err);
        EXPECT_NE(err->find("cannot read the settings file"), std::string::npos) << *err;
    }
    // The locked file can be removed too, since deleting needs write permission on the directory
    // and not on the file.
    fs::remove_all(dir);
}

// The scheme must be http or https, something must follow it, and the rest may not contain the
// characters tried below.
TEST(GameSettings, OnlyPlainWebLinksAreOpened) {
    EXPECT_TRUE(IsWebLink("https://www.ostrelle.com/"));
    EXPECT_TRUE(IsWebLink("http://example.org/a?b=c"));
    EXPECT_FALSE(IsWebLink("javascript:alert(1)"));
    EXPECT_FALSE(IsWebLink("https://x.org/\" --flag"));
    EXPECT_FALSE(IsWebLink("https://"));
    EXPECT_FALSE(IsWebLink("https://x.org/\x1b[2J"));
    // DEL is 0x7F and lies above the space, so a test for codes below 0x20 alone would let it
    // through.
    EXPECT_FALSE(IsWebLink("https://x.org/\x7f"));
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
    // The store address and the app id are joined with nothing between them, so the address has to
    // end where the id begins, here in ?id=.
    EXPECT_EQ(s.googlePlayUrl + s.googlePlayAppId, "https://play.example/?id=org.example.game");
    EXPECT_EQ(s.appStoreUrl + s.appStoreAppId, "https://apps.example/id42");
    EXPECT_TRUE(s.reviewRequestFails);
    EXPECT_TRUE(s.reviewLaunchFails);

    for (const char* bad : {"[account]\nrate_link = \"javascript:alert(1)\"",
                            "[account]\ntwitter_page = \"market://details?id=x\"",
                            "[account]\ngoogle_play_app_id = \"a b\"", "[review]\nrequest_fails = 1"}) {
        GameSettings t;
        EXPECT_TRUE(t.LoadText(bad, "settings.toml")) << bad;
        // The refused link must not replace the default, and the review flag stays false after the
        // wrongly typed value.
        EXPECT_EQ(t.rateLink, GameSettings{}.rateLink);
        EXPECT_FALSE(t.reviewRequestFails);
    }
}
