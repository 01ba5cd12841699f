/*
 * Checks the mapping from a system's locale code to a game language in both directions: given
 * codes lead to the expected language or to none, and each language in AllLanguages can be reached
 * by some code. The first test covers the spellings and the choice between the two Chinese
 * variants; the second would show a language that was added without a code.
 */
#include "common/Language.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace Ostrelle::Common;

namespace {

// An empty language means that the code must match nothing, rather than fall back to a default.
struct LocaleCase {
    const char* locale;
    std::optional<Language> language;
};

// Codes as systems send them: bare, with a region, with BCP 47 dashes and scripts, with a POSIX encoding
// and modifier, in either case.
TEST(LanguageForLocale, MapsTheCodesOfTheSetAndNothingElse) {
    // For Chinese a script outranks the region: zh-Hans-TW is Chinese and zh-Hant-CN is ChineseTW.
    // Without a script the region decides, so zh_TW, zh_HK and zh_MO give ChineseTW. The language
    // part must match whole: "english" does not count as "en".
    const LocaleCase cases[] = {
        {"en", Language::English},
        {"en_US.UTF-8", Language::English},
        {"fr_CA", Language::French},
        {"FR-fr", Language::French},
        {"es_MX", Language::Spanish},
        {"ja_JP.eucJP", Language::Japanese},
        {"pt", Language::Portuguese},
        {"pt_BR", Language::Portuguese},
        {"pt-PT", Language::Portuguese},
        {"bn_IN", Language::Bengali},
        {"in_ID", Language::Indonesian},
        {"sr_RS@latin", Language::Serbian},
        {"sr-Latn-RS", Language::Serbian},
        {"ta_LK", Language::Tamil},
        {"ar_EG.UTF-8", Language::Arabic},
        {"zh", Language::Chinese},
        {"zh_CN", Language::Chinese},
        {"zh_SG", Language::Chinese},
        {"zh-Hans", Language::Chinese},
        {"zh-Hans-TW", Language::Chinese},
        {"zh_TW", Language::ChineseTW},
        {"zh_TW.Big5", Language::ChineseTW},
        {"zh_HK", Language::ChineseTW},
        {"zh_MO", Language::ChineseTW},
        {"zh-Hant", Language::ChineseTW},
        {"zh_Hant", Language::ChineseTW},
        {"zh-Hant-CN", Language::ChineseTW},
        {"nb_NO", std::nullopt},
        {"he_IL", std::nullopt},
        {"C", std::nullopt},
        {"POSIX", std::nullopt},
        {"C.UTF-8", std::nullopt},
        {"", std::nullopt},
        {"english", std::nullopt},
        {"e", std::nullopt},
        {"_", std::nullopt},
    };
    for (const LocaleCase& c : cases)
        EXPECT_EQ(LanguageForLocale(c.locale), c.language) << "locale \"" << c.locale << "\"";
}

TEST(LanguageForLocale, EveryLanguageOfTheSetHasACode) {
    // One slot per language, indexed by its enum value, so the values must stay below
    // kLanguageCount.
    std::vector<bool> reached(kLanguageCount, false);
    for (const char* code : {"en", "fr", "es", "it", "de", "ko", "zh", "ja", "ru", "pt",   "pl", "bn",
                             "bs", "ca", "cs", "cy", "da", "fi", "hi", "hr", "hu", "id",   "nl", "sk",
                             "sq", "sr", "sv", "sw", "ta", "th", "tr", "vi", "ar", "zh_TW"})
        if (const auto l = LanguageForLocale(code)) reached[static_cast<std::size_t>(*l)] = true;
    // Checking slot by slot names the language that no code reached, which a bare count could not.
    for (Language l : AllLanguages()) EXPECT_TRUE(reached[static_cast<std::size_t>(l)]) << LanguageName(l);
}

}  // namespace
