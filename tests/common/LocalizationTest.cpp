/*
 * Drives the one shared Localization object with tables given as text or written to a temporary
 * directory, then checks what lookups, formats and bound UiText labels give. Control runs from a
 * load, which makes the object ready once English is in, through SwitchTo to the LanguageChanged
 * listeners that refresh the labels. Since that object outlives each test, the fixture resets it
 * before and after, and LogCapture stands in front of the calls whose messages matter.
 */
#include "common/Localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/Scene.h"
#include "common/UiText.h"
#include "support/LogCapture.h"

using namespace Ostrelle::Common;
using TestSupport::LogCapture;

namespace {

constexpr const char* kEnglish = R"(
TxtBestNum = "BEST {0}"
TxtScore = "SCORE"
Pair = "{1} then {0}"
Empty = ""
)";
constexpr const char* kFrench = R"(
TxtBestNum = "MEILLEUR {0}"
TxtScore = "SCORE FR"
)";

// Tests that use the shared object go through this fixture; a test that never calls Dir() leaves
// nothing on disk.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override { Localization::Get().Reset(); }
    void TearDown() override {
        Localization::Get().Reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    Localization& L() { return Localization::Get(); }
    // An ASSERT leaves only this helper, not the test that called it, so a failed load is reported
    // but the test body still goes on.
    void LoadBoth() {
        ASSERT_TRUE(L().LoadTable(Language::English, kEnglish, "English.toml"));
        ASSERT_TRUE(L().LoadTable(Language::French, kFrench, "French.toml"));
    }
    // Makes the directory at the first call and returns the same one after that. The test's name
    // is part of the path, so tests running side by side do not share files, and the removal first
    // clears what an aborted run left behind.
    std::filesystem::path Dir() {
        if (dir_.empty()) {
            dir_ = std::filesystem::temp_directory_path() /
                   ("tarvix-lang-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
            std::filesystem::remove_all(dir_);
            std::filesystem::create_directories(dir_);
        }
        return dir_;
    }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be loaded right after.
    void Write(const std::string& file, const std::string& text) { std::ofstream(Dir() / file) << text; }

    std::filesystem::path dir_;
};

TEST(Language, NamesMatchWithoutRegardToCase) {
    // A language added to or taken from the set has to change this number too.
    EXPECT_EQ(AllLanguages().size(), 34u);
    for (Language l : AllLanguages()) EXPECT_EQ(ParseLanguage(LanguageName(l)), l);
    EXPECT_EQ(ParseLanguage("french"), Language::French);
    EXPECT_EQ(ParseLanguage("FRENCH"), Language::French);
    EXPECT_EQ(ParseLanguage("chinesetw"), Language::ChineseTW);
    EXPECT_EQ(LanguageName(Language::ChineseTW), "ChineseTW");
    EXPECT_FALSE(ParseLanguage("Klingon"));
    // A prefix of a name is not enough; the whole name has to match.
    EXPECT_FALSE(ParseLanguage("Frenc"));
    EXPECT_FALSE(ParseLanguage(""));
    EXPECT_FALSE(ParseLanguage("null"));
}

TEST_F(LocalizationTest, LookupGivesTheCurrentLanguagesTextOrNothing) {
    LoadBoth();
    EXPECT_TRUE(L().Ready());
    EXPECT_EQ(L().Current(), Language::English);
    EXPECT_EQ(L().Lookup("TxtScore"), "SCORE");
    EXPECT_EQ(L().Lookup("Nope"), std::nullopt);
    EXPECT_EQ(L().Lookup("txtscore"), std::nullopt) << "keys are case-sensitive";
    ASSERT_TRUE(L().SwitchTo(Language::French));
    EXPECT_EQ(L().Lookup("TxtScore"), "SCORE FR");
    EXPECT_EQ(L().Lookup("Pair"), std::nullopt) << "no fallback to English";
}

TEST_F(LocalizationTest, FormatFillsPositionalFields) {
    LoadBoth();
    EXPECT_EQ(L().Format("TxtBestNum", 42), "BEST 42");
    EXPECT_EQ(L().Format("TxtBestNum", -7), "BEST -7");
    EXPECT_EQ(L().Format("TxtBestNum", 1234567), "BEST 1234567") << "no grouping";
    // Arguments go by index, not by place: {1} is "two" and {0} is 1, which gives "two then 1".
    EXPECT_EQ(L().Format("Pair", 1, "two"), "two then 1");
    EXPECT_EQ(L().Format("Missing", 1), std::nullopt);
    // The key is there, but Format treats its empty text like a missing one.
    EXPECT_EQ(L().Format("Empty", 1), std::nullopt);
    L().SwitchTo(Language::French);
    EXPECT_EQ(L().Format("TxtBestNum", 9), "MEILLEUR 9");
}

TEST_F(LocalizationTest, BrokenFormatGivesNothingAndIsLogged) {
    LogCapture log;
    // The two entries fail at different times. Bad has an unclosed field and is dropped at the
    // load, so Format finds no such key; Two has well-formed fields, is loaded, and fails only
    // when Format gets one argument for two fields.
    ASSERT_TRUE(L().LoadTable(Language::English, "Bad = \"BEST {0\"\nTwo = \"{0} {1}\"\n", "English.toml"));
    EXPECT_TRUE(log.Contains("English.toml:1: \"Bad\" has a placeholder")) << log.Text();
    EXPECT_EQ(L().Format("Bad", 3), std::nullopt);
    EXPECT_EQ(L().Format("Two", 3), std::nullopt) << "too few arguments";
    EXPECT_EQ(log.Count("error"), 1);
    EXPECT_TRUE(log.Contains("\"Two\""));
}

// A table's text is a format: anything beyond a plain positional field could make fmt build a huge text
// (a width of 500000000 took 1.5 GB) or read arguments that are not there.
TEST_F(LocalizationTest, OnlyPlainPositionalPlaceholdersAreLoaded) {
    LogCapture log;
    // A refused entry is left out by itself: the load still succeeds, and Fine and Braces remain
    // usable.
    ASSERT_TRUE(L().LoadTable(Language::English, R"(
Wide = "{0:>500000000}"
Precise = "{0:.1000000000}"
Automatic = "{}"
Nested = "{0:{1}}"
Ten = "{10}"
Named = "{name}"
Open = "{0"
Close = "0}"
Fine = "{{{0}}} {9} {0}"
Braces = "{{}}"
)",
                              "English.toml"));
    for (const char* key : {"Wide", "Precise", "Automatic", "Nested", "Ten", "Named", "Open", "Close"}) {
        EXPECT_EQ(L().Lookup(key), std::nullopt) << key;
        EXPECT_TRUE(log.Contains(std::string("\"") + key + "\" has a placeholder")) << key;
    }
    // "{{" and "}}" stand for single braces, so "{{{0}}}" becomes "{7}". The ten arguments are
    // numbered 0 to 9; {9} is the last of them, and the same argument may be used twice. A
    // two-digit index such as the one in Ten is refused.
    EXPECT_EQ(L().Format("Fine", 7, 1, 2, 3, 4, 5, 6, 7, 8, 9), "{7} 9 7");
    EXPECT_EQ(L().Format("Braces", 1), "{}");
}

TEST_F(LocalizationTest, ANonAsciiCharacterOutsideAStringRefusesTheTable) {
    LogCapture log;
    // Unlike a bad placeholder, which costs one entry, a bare key with such a character makes the
    // whole load fail. A hex escape takes in any hex digits that follow it, so a letter from a to
    // f must not come straight after one in these strings.
    EXPECT_FALSE(L().LoadTable(Language::English, "Txt\xc3\xa9 = \"x\"\n", "English.toml"));
    EXPECT_TRUE(log.Contains("English.toml:1: a character outside ASCII")) << log.Text();
    // The same character is accepted in a comment, in a quoted key and in a quoted value.
    EXPECT_TRUE(L().LoadTable(Language::English, "# \xc3\xa9\n\"T\xc3\xa9\" = \"\xc3\xa9t\xc3\xa9\"\n",
                              "English.toml"));
    EXPECT_EQ(L().Lookup("T\xc3\xa9"), "\xc3\xa9t\xc3\xa9");
    // Literal strings keep backslashes and quotes as they stand, around any character.
    ASSERT_TRUE(L().LoadTable(
        Language::English,
        "A = 'C:\\d\xc3\xa9 \"q\"'\nB = \'\'\'\n\xc3\xa9\\\'\'\n\'\'\'\nC = \"\"\"\xf0\x9f\x99\x82\"\"\"\n",
        "English.toml"));
    EXPECT_EQ(L().Lookup("A"), "C:\\d\xc3\xa9 \"q\"");
    // TOML drops the newline right after the opening quotes and keeps the one before the closing
    // ones. Two quotes in a row do not end a string opened with three.
    EXPECT_EQ(L().Lookup("B"), "\xc3\xa9\\''\n");
    EXPECT_EQ(L().Lookup("C"), "\xf0\x9f\x99\x82");
}

TEST_F(LocalizationTest, NotReadyLogsOnEveryCallAndGivesNothing) {
    LogCapture log;
    EXPECT_FALSE(L().Ready());
    EXPECT_EQ(L().Lookup("TxtScore"), std::nullopt);
    EXPECT_EQ(L().Format("TxtBestNum", 1), std::nullopt);
    EXPECT_EQ(L().Lookup("TxtScore"), std::nullopt);
    // Two lookups and one format make three messages; a repeat is not held back.
    EXPECT_EQ(log.Count("not ready"), 3);
    EXPECT_FALSE(L().SwitchTo(Language::English));
    // A table other than English does not make the framework ready.
    ASSERT_TRUE(L().LoadTable(Language::French, kFrench, "French.toml"));
    EXPECT_FALSE(L().Ready());
    EXPECT_EQ(L().Lookup("TxtScore"), std::nullopt);
}

TEST_F(LocalizationTest, SwitchFailsForLanguagesWithoutTextsAndUnknownNames) {
    LoadBoth();
    EXPECT_FALSE(L().SwitchTo(Language::German));
    EXPECT_EQ(L().Current(), Language::English);
    // An unknown name and a known language without a table fail alike, and both leave the current
    // language as it was.
    EXPECT_FALSE(L().SwitchTo("Klingon"));
    EXPECT_EQ(L().Current(), Language::English);
    EXPECT_TRUE(L().SwitchTo("fReNcH"));
    EXPECT_EQ(L().Current(), Language::French);
    EXPECT_FALSE(L().SwitchTo("German"));
    EXPECT_EQ(L().Current(), Language::French) << "a failed switch keeps the language";
}

TEST_F(LocalizationTest, SwitchRefreshesEveryBoundLabelAtOnceShownOrHidden) {
    LoadBoth();
    Scene scene;
    SceneObject* shown = scene.CreateObject("Shown");
    SceneObject* hidden = scene.CreateObject("Hidden");
    // No frame is run in this test, so the labels must get their texts from SetKey, SetFormat and
    // the switch itself, whether their object is active or not.
    hidden->SetActive(false);
    auto* a = shown->AddComponent<UiText>();
    auto* b = hidden->AddComponent<UiText>();
    auto* f = shown->AddComponent<UiText>();
    auto* plain = shown->AddComponent<UiText>();
    a->SetKey("TxtScore");
    b->SetKey("TxtScore");
    // The label keeps the key and its argument, so the switch can format 12 again in the other
    // language.
    f->SetFormat("TxtBestNum", 12);
    // The literal is spelled like a key on purpose: a label that looked up every text would show
    // "SCORE" here.
    plain->SetText("TxtScore");
    EXPECT_EQ(a->Text(), "SCORE");
    EXPECT_EQ(f->Text(), "BEST 12");

    ASSERT_TRUE(L().SwitchTo(Language::French));
    EXPECT_EQ(a->Text(), "SCORE FR");
    EXPECT_EQ(b->Text(), "SCORE FR");
    EXPECT_EQ(f->Text(), "MEILLEUR 12");
    EXPECT_EQ(plain->Text(), "TxtScore") << "literal texts are not translated";

    a->SetText("fixed");  // unbinds
    L().SwitchTo(Language::English);
    EXPECT_EQ(a->Text(), "fixed");
    EXPECT_EQ(b->Text(), "SCORE");
    EXPECT_EQ(a->Key(), "");
    EXPECT_EQ(b->Key(), "TxtScore");
}

TEST_F(LocalizationTest, LabelsBoundBeforeReadyFillInWhenItBecomesReady) {
    Scene scene;
    auto* t = scene.CreateObject("T")->AddComponent<UiText>();
    LogCapture log;
    t->SetKey("TxtScore");
    EXPECT_EQ(t->Text(), "");
    EXPECT_FALSE(log.Contains("error")) << "a label waits quietly for the framework";
    // Loading English is enough to refresh the waiting label; no SwitchTo is called.
    ASSERT_TRUE(L().LoadTable(Language::English, kEnglish, "English.toml"));
    EXPECT_EQ(t->Text(), "SCORE");
}

TEST_F(LocalizationTest, MissingTextEmptiesTheLabel) {
    LoadBoth();
    Scene scene;
    auto* t = scene.CreateObject("T")->AddComponent<UiText>();
    t->SetKey("Pair");
    // SetKey shows the text as it stands, with its placeholders unfilled; only SetFormat fills
    // them.
    EXPECT_EQ(t->Text(), "{1} then {0}");
    L().SwitchTo(Language::French);
    EXPECT_EQ(t->Text(), "");
}

TEST_F(LocalizationTest, DestroyedLabelsStopListening) {
    LoadBoth();
    {
        Scene scene;
        scene.CreateObject("T")->AddComponent<UiText>()->SetKey("TxtScore");
        // The count is that of the shared object, which outlives the scene. The end of the scene
        // has to take the label off the list, or the next switch would call into freed memory.
        EXPECT_EQ(L().LanguageChanged.Count(), 1u);
    }
    EXPECT_EQ(L().LanguageChanged.Count(), 0u);
    EXPECT_TRUE(L().SwitchTo(Language::French));  // no dangling listener to call
}

TEST_F(LocalizationTest, EntriesThatAreNotTextsAreReportedAndSkipped) {
    LogCapture log;
    // D belongs to the table C under TOML's rules, so the report names C at its header line and
    // nothing is said of D.
    ASSERT_TRUE(L().LoadTable(Language::English, "A = \"a\"\nB = 3\n[C]\nD = \"d\"\n", "English.toml"));
    EXPECT_EQ(L().Lookup("A"), "a");
    EXPECT_EQ(L().Lookup("B"), std::nullopt);
    EXPECT_TRUE(log.Contains("English.toml:2: \"B\""));
    EXPECT_TRUE(log.Contains("English.toml:3: \"C\""));
}

// Only English is parsed at the load; another table is parsed when the game first switches to it, and a
// broken one is reported then, with its file and line, and no longer offered.
TEST_F(LocalizationTest, DirectoryLoadParsesOtherTablesAtTheirFirstSwitchAndSkipsABrokenOne) {
    Write("English.toml", kEnglish);
    Write("french.toml", std::string("meta.name = \"Français\"\n") + kFrench);  // stems match in any case
    Write("German.toml", "meta.name = \"Deutsch\"\nTxtScore = \"PUNKTE\"\nTxtBest = \"BESTE\n");  // line 3
    Write("Klingon.toml", "TxtScore = \"x\"\n");
    Write("notes.txt", "not a table");
    LogCapture log;
    EXPECT_TRUE(L().LoadDirectory(Dir()));
    EXPECT_TRUE(L().Holds(Language::English));
    EXPECT_FALSE(L().Holds(Language::French)) << "parsed only when it is switched to";
    EXPECT_TRUE(L().Offers(Language::French));
    EXPECT_TRUE(L().Offers(Language::German));
    EXPECT_FALSE(L().Offers(Language::Spanish));
    EXPECT_EQ(L().NativeName(Language::French), "Français") << "the picker's names need no table";
    EXPECT_EQ(L().NativeName(Language::German), "Deutsch");
    EXPECT_TRUE(log.Contains("Klingon.toml: not the name of a language"));
    const std::string german = (Dir() / "German.toml").string();
    // The bad string is already on disk, but nothing may be reported for it until the switch below
    // parses the table.
    EXPECT_FALSE(log.Contains(german)) << log.Text();

    EXPECT_FALSE(L().SwitchTo(Language::German));
    EXPECT_TRUE(log.Contains(german + ":3:")) << log.Text();
    EXPECT_FALSE(L().Offers(Language::German)) << "a table that failed is not tried again";
    EXPECT_EQ(L().Current(), Language::English);

    // Counts the notices, so that a load and the switch that caused it can be told from two
    // separate changes.
    struct Changes {
        int count = 0;
        void Seen() { ++count; }
    } changes;
    Scene scene;
    auto* label = scene.CreateObject("T")->AddComponent<UiText>();
    label->SetKey("TxtScore");
    L().LanguageChanged.Add<&Changes::Seen>(&changes);
    EXPECT_TRUE(L().SwitchTo(Language::French));
    EXPECT_TRUE(L().Holds(Language::French));
    EXPECT_EQ(label->Text(), "SCORE FR");
    EXPECT_EQ(changes.count, 1) << "one switch, one change, the load included";
    EXPECT_TRUE(L().SwitchTo(Language::English));
    EXPECT_TRUE(L().SwitchTo(Language::French));
    // Going back to English and to French again adds one change each: 1 + 2 = 3.
    EXPECT_EQ(changes.count, 3);
    // The shared object outlives this local, so the listener has to come off before the test
    // returns.
    L().LanguageChanged.Remove<&Changes::Seen>(&changes);
}

TEST_F(LocalizationTest, DirectoryWithoutEnglishIsAnError) {
    Write("French.toml", kFrench);
    Write("English.toml", "TxtScore = \n");  // does not parse
    LogCapture log;
    // French parses, yet the directory load still fails, because nothing can be ready without
    // English.
    EXPECT_FALSE(L().LoadDirectory(Dir()));
    EXPECT_FALSE(L().Ready());
    EXPECT_TRUE(log.Contains("English language table did not load"));
    EXPECT_EQ(L().Lookup("TxtScore"), std::nullopt);

    // The second half needs a fresh object and its own capture, so that nothing logged above can
    // satisfy the check below.
    Localization::Get().Reset();
    LogCapture log2;
    EXPECT_FALSE(L().LoadDirectory(Dir() / "absent"));
    EXPECT_TRUE(log2.Contains("cannot be read"));
}

// The language's own name rides along with its table but is never a text; without one, or without a
// table, the picker still gets the name of the set.
TEST_F(LocalizationTest, NativeNameComesFromMetaAndIsNotAText) {
    LogCapture log;
    ASSERT_TRUE(L().LoadTable(Language::English, std::string("meta.name = \"English\"\n") + kEnglish, "E"));
    // The header form has to come last: in TOML, entries after [meta] would belong to it and stop
    // being texts.
    ASSERT_TRUE(L().LoadTable(Language::French, std::string(kFrench) + "[meta]\nname = \"Français\"\n", "F"));
    ASSERT_TRUE(L().LoadTable(Language::German, "TxtScore = \"PUNKTE\"\n", "G"));
    // A meta table passes without a message, although any other nested table is reported as not a
    // text.
    EXPECT_EQ(log.Text(), "");
    EXPECT_EQ(L().NativeName(Language::French), "Français");
    EXPECT_EQ(L().NativeName(Language::German), "German") << "no meta.name";
    EXPECT_EQ(L().NativeName(Language::Thai), "Thai") << "no table";
    L().SwitchTo(Language::French);
    EXPECT_EQ(L().Lookup("meta"), std::nullopt);
    // The two are TxtBestNum and TxtScore; meta is not counted.
    EXPECT_EQ(L().CurrentTable()->size(), 2u);
    // A reload without the entry forgets the old name, and Reset forgets them all.
    ASSERT_TRUE(L().LoadTable(Language::French, kFrench, "F"));
    EXPECT_EQ(L().NativeName(Language::French), "French");
    ASSERT_TRUE(L().LoadTable(Language::French, std::string(kFrench) + "meta.name = \"Français\"\n", "F"));
    L().Reset();
    EXPECT_EQ(L().NativeName(Language::French), "French");
}

}  // namespace
