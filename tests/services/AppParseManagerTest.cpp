// The cross-promotion list is outside input: a table of texts and what the reader keeps of each.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "services/AppParseManager.h"
#include "support/LogCapture.h"

using namespace Ostrelle::Plus;

namespace {

// Hands complete list texts to AppParseManager and compares the ids it keeps with the number of
// warnings it logs, so a dropped entry and its report are checked together. kHeader and Line
// supply well-formed tab-separated text, which the table then spoils in one place at a time. The
// other tests pin the exact warning text, the value of each field after reading, the reset by
// init, and the link check of AppInfo on its own.
const std::string kHeader = "id\tname\ticon\tandroid\tios";
// Line("b") gives the fields b, "Game b", ic_b, the android link and an iOS link ending in /b. It
// adds no line end, so each case supplies its own.
std::string Line(const std::string& id, const std::string& android = "https://play.example/d?id=x") {
    return id + "\tGame " + id + "\tic_" + id + "\t" + android + "\thttps://apps.example/" + id;
}

TEST(AppParseManager, ReadsTheEntriesItMayUseAndSkipsTheRestWithOneLineEach) {
    struct Case {
        const char* what;
        // nullopt stands for a list that is absent, an empty string for one that is there but
        // blank; neither is worth a warning.
        std::optional<std::string> text;
        std::vector<std::string> ids;
        int warnings;
    };
    // In the short-line case b has three fields of five, so it is dropped with one warning while c
    // after it is still read. HTTP in capitals is kept, so the case of a scheme does not matter.
    const Case cases[] = {
        {"no list file", std::nullopt, {}, 0},
        {"an empty file", std::string(""), {}, 0},
        {"only the header", kHeader + "\n", {}, 0},
        {"LF line ends", kHeader + "\n" + Line("a") + "\n" + Line("b") + "\n", {"a", "b"}, 0},
        {"CR LF line ends", kHeader + "\r\n" + Line("a") + "\r\n" + Line("b") + "\r\n", {"a", "b"}, 0},
        {"CR line ends, no end at the end", kHeader + "\r" + Line("a") + "\r" + Line("b"), {"a", "b"}, 0},
        {"blank lines before the header", "\r\n\n" + kHeader + "\n\n" + Line("a") + "\n", {"a"}, 0},
        {"a short line", kHeader + "\n" + Line("a") + "\nb\tGame b\tic_b\n" + Line("c"), {"a", "c"}, 1},
        {"a javascript: link",
         kHeader + "\n" + Line("a", "javascript:alert(1)//?") + "\n" + Line("b"),
         {"b"},
         1},
        {"a file: link", kHeader + "\n" + Line("a", "file:///etc/passwd?") + "\n", {}, 1},
        {"an empty link", kHeader + "\n" + Line("a", "") + "\n", {}, 1},
        {"store schemes",
         kHeader + "\n" + Line("a", "market://details?id=x") + "\n" + Line("b", "HTTP://x.example/?a"),
         {"a", "b"},
         0},
        {"extra fields", kHeader + "\n" + Line("a") + "\tmore\tand more\n", {"a"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to exist before the list, because the constructor does the reading and logs its
        // warnings there.
        TestSupport::LogCapture log;
        const AppParseManager list(c.text);
        std::vector<std::string> ids;
        for (const AppInfo& app : list.GetAppList()) ids.push_back(app.id);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(log.Count("warning"), c.warnings);
    }
}

// A name is outside input too: what it carries for a terminal (an escape sequence, a bell, C1 controls, a
// broken byte) is logged as escapes, and the line is otherwise the usual one.
TEST(AppParseManager, ASkippedEntrysNameIsLoggedWithItsControlCharactersEscaped) {
    TestSupport::LogCapture log;
    // The literal is broken before 31m because a hex escape swallows every hex digit after it. The
    // bytes c2 9b form a valid C1 control and are logged as a code point, the lone 9b as a byte,
    // and the accented letters pass unchanged.
    const AppParseManager list(kHeader + "\n1\tEvil\x1b[2J\x07\x7f \xc2\x9b" + "31m\x9b" +
                               "Game \xc3\xa9t\xc3\xa9\tic\tjavascript:x\thttps://a.example/\n");
    EXPECT_TRUE(list.GetAppList().empty());
    EXPECT_EQ(log.Text(),
              "warning cross-promotion list, entry 1 (Evil\\x1b[2J\\x07\\x7f \\u009b31m\\x9bGame "
              "\xc3\xa9t\xc3\xa9): its link may not be opened; skipped\n");
}

TEST(AppParseManager, KeepsEveryFieldAndAppendsTheCampaignSuffixAsRead) {
    const AppParseManager list(kHeader +
                               "\n7\tSkyhop Drift\tic_missing\thttps://s.example/d?id=7\tios-link\n");
    // Stops the test on an empty list, since the next line takes element 0.
    ASSERT_EQ(list.GetAppList().size(), 1u);
    const AppInfo& app = list.GetAppList()[0];
    EXPECT_EQ(app.id, "7");
    EXPECT_EQ(app.name, "Skyhop Drift");
    EXPECT_EQ(app.icon, "ic_missing") << "a missing icon keeps the entry; it shows no picture";
    // Only the android link gets the suffix, joined with & because the link already has a query.
    EXPECT_EQ(app.aaddres, "https://s.example/d?id=7&utm_source=rp_plinthcarver");
    EXPECT_EQ(app.iaddres, "ios-link");
}

TEST(AppParseManager, InitStartsOver) {
    AppParseManager list(kHeader + "\n" + Line("a") + "\n");
    // Reading no text must also drop the entry read before, not just add nothing.
    list.init(std::nullopt);
    EXPECT_TRUE(list.GetAppList().empty());
    EXPECT_FALSE(AppParseManager::ParseContent(""));
}

TEST(AppInfo, OnlyWebAndStoreLinksMayBeOpened) {
    for (const char* ok : {"https://a.example/x", "http://a.example", "market://details?id=a",
                           "itms-apps://x/y", "HTTPS://A.EXAMPLE"})
        EXPECT_TRUE(AppInfo::IsOpenableLink(ok)) << ok;
    // A bare scheme is refused, and so is white space wherever it stands: in front, inside or at
    // the end.
    for (const char* bad :
         {"", "https://", "javascript:alert(1)", "file:///etc/passwd", "intent://x", "https://a.example/x y",
          "https://a.example/\n", " https://a.example", "data:text/html,x"})
        EXPECT_FALSE(AppInfo::IsOpenableLink(bad)) << bad;
}

}  // namespace
