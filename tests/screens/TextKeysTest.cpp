/*
 * Holds the shipped language tables against the key list in TextKeys and against the English
 * table. The parameterised suite parses the TOML files directly, so it judges their content
 * without the game's loader; the fixture tests then take the same files through Localization. That
 * object is shared by the process, so the fixture clears it on both sides of each test. The last
 * test redirects the asset folder through an environment variable and has to put it back, because
 * the other tests find their tables through it.
 */
#include "screens/TextKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <toml++/toml.h>

#include "common/Assets.h"
#include "common/Localization.h"
#include "support/LogCapture.h"

using namespace Ostrelle::Common;
using Ostrelle::Plus::TextKeys;

namespace {

class ShippedTables : public ::testing::Test {
protected:
    // Nothing is loaded here, because one test must open its log capture, and another must move
    // the asset folder, before LoadDefault runs.
    void SetUp() override { Localization::Get().Reset(); }
    void TearDown() override { Localization::Get().Reset(); }
};

TEST(TextKeys, ValuesAreTheKeysSpelledExactly) {
    // The odd capitals matter: Txtclose and TxtRateus differ in style from BtnRateUs, and a table
    // that spells a key otherwise fails the comparison of keys below.
    EXPECT_EQ(TextKeys::Txtclose, "Txtclose");
    EXPECT_EQ(TextKeys::TxtRateus, "TxtRateus");
    EXPECT_EQ(TextKeys::BtnRateUs, "BtnRateUs");
    EXPECT_EQ(TextKeys::TxtBestNum, "TxtBestNum");
    // A set drops duplicates, so a key listed twice makes it smaller than All.
    const std::set<std::string_view> unique(TextKeys::All.begin(), TextKeys::All.end());
    EXPECT_EQ(unique.size(), TextKeys::All.size());
    // A fixed count, so adding or removing a key means changing this number as well as every
    // language table.
    EXPECT_EQ(TextKeys::All.size(), 55u);
    EXPECT_EQ(TextKeys::TxtAdCloseIn, "TxtAdCloseIn");
    EXPECT_EQ(TextKeys::TxtPalette, "TxtPalette");
    EXPECT_EQ(TextKeys::TxtUnsaved, "TxtUnsaved");
}

// The positional fields ("{0}", "{1}", ...) a text uses, each as often as it appears.
std::multiset<std::string> Fields(const std::string& text) {
    // A multiset ignores order, so a translation may move its fields about: "{1} of {0}" matches
    // "{0} of {1}", while a field dropped or used twice does not match.
    std::multiset<std::string> fields;
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        // For "BEST {0}" open is 5 and close is 7, so three characters are taken. Without a
        // closing brace the rest of the text is taken, which then differs from the English field
        // and shows up as a mismatch.
        fields.insert(text.substr(open, close == std::string::npos ? std::string::npos : close - open + 1));
    }
    return fields;
}

toml::table ReadTable(Language lang) {
    // The file is named after LanguageName, as in English.toml, so renaming a language means
    // renaming its file.
    const auto file = Assets::Path("lang") / (std::string(LanguageName(lang)) + ".toml");
    std::ifstream in(file, std::ios::binary);
    // The test goes on after a missing file: the empty text parses to an empty table, and the
    // caller then reports the keys as missing too.
    EXPECT_TRUE(in) << file << " is missing";
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return toml::parse(text.str(), file.string());
    } catch (const toml::parse_error& e) {
        // A syntax error becomes a test failure with file and line instead of an exception; the
        // empty table returned lets the calling test go on.
        ADD_FAILURE() << file << ":" << e.source().begin.line << ": " << e.description();
        return {};
    }
}

// One case per language of the set: its table exists, holds exactly the keys of TextKeys (no more, no
// fewer) with a text for each, keeps the English fields where English has them, and names itself.
class LanguageTable : public ::testing::TestWithParam<Language> {};

TEST_P(LanguageTable, HoldsExactlyTheKeysAndKeepsTheFields) {
    const Language lang = GetParam();
    const toml::table english = ReadTable(Language::English);
    const toml::table table = ReadTable(lang);

    std::set<std::string> keys;
    for (const auto& [key, node] : table) {
        // meta is a table about the language, not a text, so it must not count as an extra key.
        if (key.str() == "meta") continue;
        keys.insert(std::string(key.str()));
        // A key with a value of another type still went into keys, so it is reported for its type
        // and not as missing as well.
        EXPECT_TRUE(node.is_string()) << LanguageName(lang) << ": " << key.str() << " is not a text";
    }
    const std::set<std::string> wanted(TextKeys::All.begin(), TextKeys::All.end());
    std::vector<std::string> missing, extra;
    // set_difference needs both ranges sorted alike, which two sets of strings are. With wanted
    // {A, B} and keys {B, C}, missing becomes {A} and extra becomes {C}.
    std::set_difference(wanted.begin(), wanted.end(), keys.begin(), keys.end(), std::back_inserter(missing));
    std::set_difference(keys.begin(), keys.end(), wanted.begin(), wanted.end(), std::back_inserter(extra));
    EXPECT_THAT(missing, ::testing::IsEmpty()) << LanguageName(lang) << " lacks these keys";
    EXPECT_THAT(extra, ::testing::IsEmpty()) << LanguageName(lang) << " has keys that TextKeys does not";

    for (std::string_view key : TextKeys::All) {
        const auto text = table[key].value<std::string>();
        const auto base = english[key].value<std::string>();
        // Nothing is lost by skipping: a key without a text here has been reported above, and one
        // without an English text is reported by the English case.
        if (!text || !base) continue;
        EXPECT_FALSE(text->empty()) << LanguageName(lang) << ": " << key << " is empty";
        EXPECT_EQ(Fields(*text), Fields(*base))
            << LanguageName(lang) << ": " << key << " = \"" << *text << "\"";
    }
    // value() gives an empty optional when the key is absent, which also fails this comparison.
    EXPECT_EQ(table["AppName"].value<std::string>(), "Tarvix") << "the game's name is never translated";

    const auto native = table["meta"]["name"].value<std::string>();
    // Must stop the test, because native is dereferenced below. A table without meta ends up here
    // too, as the chained lookup then yields no value.
    ASSERT_TRUE(native && !native->empty()) << LanguageName(lang) << " gives no meta.name";
    // English is left out because its own name and its English name are the same word.
    if (lang != Language::English) {
        EXPECT_NE(*native, LanguageName(lang)) << "meta.name is the language's own name, not the English one";
    }
}

// The language name becomes part of the test name, where gtest accepts only letters, digits and
// underscores and wants no duplicates. A language name with a space or hyphen would need
// converting here.
INSTANTIATE_TEST_SUITE_P(EveryLanguageOfTheSet, LanguageTable, ::testing::ValuesIn(AllLanguages()),
                         [](const auto& info) { return std::string(LanguageName(info.param)); });

// The framework loads every shipped table without a complaint and offers all of them, each under its
// own name; meta is never taken for a text. The names the picker gets before any table but English is
// parsed are the ones the whole tables give.
TEST_F(ShippedTables, EveryLanguageLoadsAndFormatsItsBestScore) {
    Localization& L = Localization::Get();
    // Opened before LoadDefault, so that complaints from the very first load are caught as well.
    TestSupport::LogCapture log;
    ASSERT_TRUE(L.LoadDefault()) << "assets at " << Assets::Dir();
    for (Language lang : AllLanguages()) {
        // Only English may be held at this point. The check has to come before the loop that
        // switches languages, since switching needs the other tables parsed.
        EXPECT_EQ(L.Holds(lang), lang == Language::English) << LanguageName(lang) << " is parsed at once";
        const auto whole = ReadTable(lang)["meta"]["name"].value<std::string>();
        EXPECT_EQ(L.NativeName(lang), whole.value_or("")) << LanguageName(lang);
    }
    for (Language lang : AllLanguages()) {
        ASSERT_TRUE(L.Offers(lang)) << LanguageName(lang);
        ASSERT_TRUE(L.SwitchTo(lang));
        // An equal size shows that meta was left out of the texts; counted in, it would make 56.
        EXPECT_EQ(L.CurrentTable()->size(), TextKeys::All.size()) << LanguageName(lang);
        EXPECT_EQ(L.Lookup("meta"), std::nullopt);
        // Format returns an optional. value_or turns a failed lookup into an empty text, so the
        // test reports a missing 57 instead of reading an empty optional.
        EXPECT_NE(L.Format(TextKeys::TxtBestNum, 57).value_or("").find("57"), std::string::npos)
            << LanguageName(lang) << ": TxtBestNum must place {0}";
        EXPECT_NE(L.Format(TextKeys::TxtAdCloseIn, 5).value_or("").find('5'), std::string::npos)
            << LanguageName(lang);
    }
    EXPECT_EQ(log.Text(), "") << "loading the shipped tables logs nothing";
    EXPECT_EQ(L.NativeName(Language::French), "Français");
    EXPECT_EQ(L.NativeName(Language::Serbian), "Српски") << "Serbian is written in Cyrillic";
    EXPECT_EQ(L.NativeName(Language::ChineseTW), "繁體中文");
    EXPECT_EQ(L.NativeName(Language::Arabic), "العربية");
    L.SwitchTo(Language::English);
    // The literal texts below are English, so the last language of the loop must be left first.
    EXPECT_EQ(L.Format(TextKeys::TxtBestNum, 57), "BEST 57");
    EXPECT_EQ(L.Lookup(TextKeys::TxtPalette), "COLOUR-BLIND COLOURS");
}

// The ad card's countdown is a bare number of seconds, so every language must name the unit beside it
// ("2 後に閉じる" reads as nothing).
TEST_F(ShippedTables, TheAdCountdownNamesTheSecondsBesideTheNumber) {
    const std::pair<Language, std::string_view> units[] = {
        {Language::Albanian, "s"},      {Language::Arabic, "ث"},     {Language::Bengali, "সেকেন্ড"},
        {Language::Bosnian, "s"},       {Language::Catalan, "s"},    {Language::Chinese, "秒"},
        {Language::ChineseTW, "秒"},    {Language::Croatian, "s"},   {Language::Czech, "s"},
        {Language::Danish, "sek."},     {Language::Dutch, "sec."},   {Language::English, "s"},
        {Language::Finnish, "s"},       {Language::French, "s"},     {Language::German, "s"},
        {Language::Hindi, "सेकंड"},       {Language::Hungarian, "mp"}, {Language::Indonesian, "detik"},
        {Language::Italian, "s"},       {Language::Japanese, "秒"},  {Language::Korean, "초"},
        {Language::Polish, "s"},        {Language::Portuguese, "s"}, {Language::Russian, "с"},
        {Language::Serbian, "с"},       {Language::Slovak, "s"},     {Language::Spanish, "s"},
        {Language::Swahili, "sekunde"}, {Language::Swedish, "s"},    {Language::Tamil, "வினாடி"},
        {Language::Thai, "วินาที"},       {Language::Turkish, "sn"},   {Language::Vietnamese, "giây"},
        {Language::Welsh, "eiliad"},
    };
    // A language added to the set without a unit here fails at once instead of going unchecked.
    ASSERT_EQ(std::size(units), AllLanguages().size());
    Localization& L = Localization::Get();
    ASSERT_TRUE(L.LoadDefault());
    for (const auto& [lang, unit] : units) {
        ASSERT_TRUE(L.SwitchTo(lang));
        const std::string text = L.Format(TextKeys::TxtAdCloseIn, 7).value_or("");
        const std::string u(unit);
        // Accepts "7s", "7 s" and "s 7". These are plain substring searches, so with the unit "s"
        // a text holding "7 sec" passes too.
        const bool beside = text.find("7" + u) != std::string::npos ||
                            text.find("7 " + u) != std::string::npos ||
                            text.find(u + " 7") != std::string::npos;
        EXPECT_TRUE(beside) << LanguageName(lang) << ": \"" << text
                            << "\" names no seconds beside the number";
    }
    L.SwitchTo(Language::English);
}

TEST_F(ShippedTables, AssetFolderCanBeMovedAtRunTime) {
    // Taken before the variable changes, because Dir() follows the environment while the program
    // runs.
    const auto shipped = Assets::Dir();
    const auto moved = std::filesystem::temp_directory_path() / "tarvix-assets-moved";
    // Clears what an earlier run may have left under this fixed name; copy_file would fail on a
    // file that already exists.
    std::filesystem::remove_all(moved);
    std::filesystem::create_directories(moved / "lang");
    // English alone is enough, as LoadDefault parses no other whole table.
    std::filesystem::copy_file(shipped / "lang" / "English.toml", moved / "lang" / "English.toml");
    const char* before = std::getenv("TARVIX_ASSET_DIR");
    // Copied because a later setenv may invalidate the pointer from getenv. From here on before
    // serves only to tell an unset variable from an empty one.
    const std::string saved = before ? before : "";
    setenv("TARVIX_ASSET_DIR", moved.c_str(), 1);
    // EXPECT and not ASSERT, so that the variable is restored below even when a check fails.
    EXPECT_EQ(Assets::Path("lang"), moved / "lang");
    EXPECT_TRUE(Localization::Get().LoadDefault());
    if (before)
        setenv("TARVIX_ASSET_DIR", saved.c_str(), 1);
    else
        unsetenv("TARVIX_ASSET_DIR");
    std::filesystem::remove_all(moved);
    EXPECT_EQ(Assets::Dir(), shipped);
}

}  // namespace
