/*
 * Calls the command-line parser in process and checks its return code, the options it fills in and
 * the text it writes. The local Parse helper turns a list of strings into argc and argv, catches
 * both output streams and returns everything in one struct. A code of -1 means the program should
 * go on and start, 0 that help was printed, and 2 that an argument was wrong. In the error cases
 * the tests also hold the parser to a single line on the error stream and nothing on the other.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Ostrelle::Tarvix::AppOptions;
using Ostrelle::Tarvix::CommandLine;

struct Parsed {
    int code;
    AppOptions options;
    std::string out, err;
};

// The list is taken by value because the parser wants writable char pointers.
Parsed Parse(std::vector<std::string> args) {
    // The program name goes in first, as in a real argv, and must do so before any pointer is
    // taken: inserting moves the strings and would leave earlier pointers dangling.
    args.insert(args.begin(), "tarvix");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Parsed p;
    std::ostringstream out, err;
    p.code = CommandLine::Parse(int(argv.size()), argv.data(), p.options, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(CommandLine_Parse, DefaultsWithNoArguments) {
    const Parsed p = Parse({});
    EXPECT_EQ(p.code, -1);
    EXPECT_FALSE(p.options.headless);
    // Seed and frames are optional values, so these two lines check that they are absent, not that
    // they are zero.
    EXPECT_FALSE(p.options.seed);
    EXPECT_FALSE(p.options.frames);
    EXPECT_FALSE(p.options.fixedStep);
    EXPECT_EQ(p.options.logLevel, "info");
    EXPECT_FALSE(p.options.logLevelGiven);
    EXPECT_TRUE(p.options.screenshot.empty());
    EXPECT_TRUE(p.options.dataDir.empty());
    EXPECT_FALSE(p.options.dumpScene);
    EXPECT_FALSE(p.options.autoplay);
    EXPECT_EQ(p.options.games, 1);
    EXPECT_EQ(p.options.width, 450);
    EXPECT_EQ(p.options.height, 800);
}

TEST(CommandLine_Parse, EveryOptionLandsInItsField) {
    // The seed is the largest 64-bit unsigned value, 2^64 - 1, which a signed or narrower parse
    // would lose. Zero frames is a request of its own and must differ from giving no --frames.
    const Parsed p = Parse({"--headless", "--seed", "18446744073709551615", "--frames", "0", "--fixed-step",
                            "--data-dir", "/tmp/d", "--log-level", "trace", "--screenshot", "s.png",
                            "--dump-scene", "--autoplay", "--games", "3", "--size", "1080x2340"});
    ASSERT_EQ(p.code, -1) << p.err;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.seed, 18446744073709551615ull);
    EXPECT_EQ(p.options.frames, 0u);
    EXPECT_TRUE(p.options.fixedStep);
    EXPECT_EQ(p.options.dataDir, "/tmp/d");
    EXPECT_EQ(p.options.logLevel, "trace");
    EXPECT_TRUE(p.options.logLevelGiven);
    EXPECT_EQ(p.options.screenshot, "s.png");
    EXPECT_TRUE(p.options.dumpScene);
    EXPECT_TRUE(p.options.autoplay);
    EXPECT_EQ(p.options.games, 3);
    EXPECT_EQ(p.options.width, 1080);
    EXPECT_EQ(p.options.height, 2340);
}

TEST(CommandLine_Parse, HelpListsEachOptionOnOneLine) {
    const Parsed p = Parse({"--help"});
    EXPECT_EQ(p.code, 0);
    EXPECT_TRUE(p.err.empty());
    for (const char* opt : {"--headless ", "--seed N ", "--frames N ", "--fixed-step ", "--data-dir DIR ",
                            "--log-level L ", "--screenshot FILE ", "--size WxH ", "--dump-scene ",
                            "--autoplay ", "--games N ", "--language L "}) {
        // The trailing space in the searched text keeps an option from matching a longer one that
        // starts the same way. The two leading spaces tie the match to the indented list, not to a
        // mention inside an explanation.
        const auto at = p.out.find(std::string("  ") + opt);
        ASSERT_NE(at, std::string::npos) << opt << "\n" << p.out;
        // Name and explanation share the line.
        const std::string line = p.out.substr(at, p.out.find('\n', at) - at);
        // The line includes the two leading spaces, so more than ten extra characters means at
        // least nine after the option, too many for a bare name.
        EXPECT_GT(line.size(), std::string(opt).size() + 10) << line;
    }
}

TEST(CommandLine_Parse, BadArgumentsGiveOneLineAndCodeTwo) {
    // Some cases look alike but fail for different reasons. --games 0 is out of range even with
    // --autoplay, while --games 2 is a good number that lacks it. The long seed is all digits but
    // overflows 64 bits. In 0x800 the width is zero, though a lenient number parser could take the
    // text for hexadecimal. The folder name with a line break checks that a path quoted in the
    // message can't split it into two lines.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"stray"},
        {"--seed"},
        {"--seed", "-1"},
        {"--seed", "abc"},
        {"--seed", "99999999999999999999999"},
        {"--frames", "1.5"},
        {"--frames", "-3"},
        {"--log-level", "loud"},
        {"--games", "0", "--autoplay"},
        {"--games", "2"},
        {"--data-dir"},
        {"--size", "800"},
        {"--size", "0x800"},
        {"--size", "450x-800"},
        {"--size", "450x800x2"},
        {"--size", "99999x800"},
        {"--settings", "/nonexistent/tarvix.toml"},
        {"--settings"},
        {"--language", "Klingon"},
        {"--language"},
        {"--settings", "/"},
        {"--screenshot", "/nonexistent-folder/shot.png"},
        {"--screenshot", "/"},
        {"--screenshot", "/dev/null"},
        {"--screenshot", "/nonexistent\nfolder/shot.png"},
    };
    for (const auto& args : cases) {
        const Parsed p = Parse(args);
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        EXPECT_EQ(p.code, 2);
        ASSERT_FALSE(p.err.empty());
        // The first line break being the last character proves two things at once: the message
        // ends its line, and there is just one line.
        EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << p.err;
        EXPECT_EQ(p.err.rfind("tarvix: ", 0), 0u) << p.err;
        EXPECT_TRUE(p.out.empty());
    }
}

TEST(CommandLine_Parse, SettingsFileOverridesTheDefaults) {
    const std::string path = ::testing::TempDir() + "tarvix-settings-test.toml";
    {
        // The inner scope closes the file, so its content is on disk before Parse opens it.
        std::ofstream f(path);
        f << "[game]\nspeed = 14\n";
    }
    const Parsed p = Parse({"--settings", path});
    EXPECT_EQ(p.code, -1) << p.err;
    EXPECT_FLOAT_EQ(p.options.settings.speed, 14);
    {
        // Opening the stream again empties the file, so the bad value replaces the good one.
        std::ofstream f(path);
        f << "[game]\nspeed = \"fast\"\n";
    }
    const Parsed bad = Parse({"--settings", path});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find(path + ": [game] speed: expected a number"), std::string::npos) << bad.err;
    std::remove(path.c_str());
}

TEST(CommandLine_Parse, LanguageTakesANameOfTheSetInAnyCaseAndNamesTheSetWhenWrong) {
    EXPECT_EQ(Parse({"--language", "Arabic"}).options.language, "Arabic");
    const Parsed lower = Parse({"--language", "chinesetw"});
    EXPECT_EQ(lower.code, -1) << lower.err;
    // The name is kept as typed and not changed to the set's spelling, so code that uses this
    // field must compare without regard to case.
    EXPECT_EQ(lower.options.language, "chinesetw");
    EXPECT_TRUE(Parse({}).options.language.empty());

    const Parsed bad = Parse({"--language", "Klingon"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("Klingon is not a language of the game"), std::string::npos) << bad.err;
    for (const char* name : {"English", "ChineseTW", "Vietnamese", "Arabic"})
        EXPECT_NE(bad.err.find(name), std::string::npos) << name << " missing from: " << bad.err;
}

}  // namespace
