#include "screens/TextKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "common/Assets.h"
#include "common/Localization.h"

using namespace Ostrelle::Common;
using Ostrelle::Plus::TextKeys;

namespace {

class ShippedTables : public ::testing::Test {
protected:
    void SetUp() override { Localization::Get().Reset(); }
    void TearDown() override { Localization::Get().Reset(); }
};

TEST(TextKeys, ValuesAreTheKeysSpelledExactly) {
    EXPECT_EQ(TextKeys::Txtclose, "Txtclose");
    EXPECT_EQ(TextKeys::TxtRateus, "TxtRateus");
    EXPECT_EQ(TextKeys::BtnRateUs, "BtnRateUs");
    EXPECT_EQ(TextKeys::TxtBestNum, "TxtBestNum");
    const std::set<std::string_view> unique(TextKeys::All.begin(), TextKeys::All.end());
    EXPECT_EQ(unique.size(), TextKeys::All.size());
    EXPECT_EQ(TextKeys::All.size(), 35u);
}

// Every table shipped in assets/lang holds every key with a real text; English must be among them.
TEST_F(ShippedTables, EveryShippedLanguageHasEveryKey) {
    Localization& L = Localization::Get();
    ASSERT_TRUE(L.LoadDefault()) << "assets at " << Assets::Dir();
    int languages = 0;
    for (Language lang : AllLanguages()) {
        if (!L.Holds(lang)) continue;
        ++languages;
        ASSERT_TRUE(L.SwitchTo(lang));
        for (std::string_view key : TextKeys::All) {
            const auto text = L.Lookup(key);
            EXPECT_TRUE(text && !text->empty()) << LanguageName(lang) << " lacks " << key;
        }
        EXPECT_TRUE(L.Format(TextKeys::TxtBestNum, 57).value_or("").find("57") != std::string::npos)
            << LanguageName(lang) << ": TxtBestNum must place {0}";
    }
    EXPECT_GE(languages, 1);
    L.SwitchTo(Language::English);
    EXPECT_EQ(L.Format(TextKeys::TxtBestNum, 57), "BEST 57");
}

TEST_F(ShippedTables, AssetFolderCanBeMovedAtRunTime) {
    const auto shipped = Assets::Dir();
    const auto moved = std::filesystem::temp_directory_path() / "tarvix-assets-moved";
    std::filesystem::remove_all(moved);
    std::filesystem::create_directories(moved / "lang");
    std::filesystem::copy_file(shipped / "lang" / "English.toml", moved / "lang" / "English.toml");
    const char* before = std::getenv("TARVIX_ASSET_DIR");
    const std::string saved = before ? before : "";
    setenv("TARVIX_ASSET_DIR", moved.c_str(), 1);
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
