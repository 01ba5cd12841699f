// The locale the device reports, from the environment a desktop sets.
#include "platform/sdl/SdlDeviceLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "common/Language.h"

using Ostrelle::Platform::SdlDeviceLanguage;

namespace {

constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Clears the locale variables for one test and puts the old ones back after it.
class LocaleEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            const char* old = std::getenv(kNames[i]);
            saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kNames); ++i)
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
    }
    // nullptr leaves a variable unset.
    static void Set(const char* all, const char* messages, const char* lang) {
        for (const char* name : kNames) unsetenv(name);
        if (all) setenv("LC_ALL", all, 1);
        if (messages) setenv("LC_MESSAGES", messages, 1);
        if (lang) setenv("LANG", lang, 1);
    }

private:
    std::optional<std::string> saved_[std::size(kNames)];
};

TEST_F(LocaleEnvironment, LcAllThenLcMessagesThenLangWithCAndPosixAsUnset) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* locale;
    };
    const Case cases[] = {
        {nullptr, nullptr, "pt_BR.UTF-8", "pt_BR.UTF-8"},
        {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"},
        {"zh_TW.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "zh_TW.UTF-8"},
        {"", "", "sr_RS@latin", "sr_RS@latin"},
        {"C", nullptr, "ja_JP.UTF-8", "ja_JP.UTF-8"},
        {"POSIX", "C.UTF-8", "ko_KR.UTF-8", "ko_KR.UTF-8"},
        // The first one set wins even when the game has no table for it: the player asked for it.
        {nullptr, "nb_NO.UTF-8", "fr_FR.UTF-8", "nb_NO.UTF-8"},
    };
    for (const Case& c : cases) {
        Set(c.all, c.messages, c.lang);
        SCOPED_TRACE(std::string(c.all ? c.all : "-") + " / " + (c.messages ? c.messages : "-") + " / " +
                     (c.lang ? c.lang : "-"));
        EXPECT_EQ(SdlDeviceLanguage().Locale(), c.locale);
    }
}

TEST_F(LocaleEnvironment, NothingSetGivesNoLanguageOfTheSet) {
    Set(nullptr, nullptr, nullptr);
    const std::string none = SdlDeviceLanguage().Locale();
    EXPECT_FALSE(Ostrelle::Common::LanguageForLocale(none)) << none;
    Set("C", "POSIX", "C.UTF-8");
    const std::string neutral = SdlDeviceLanguage().Locale();
    EXPECT_FALSE(Ostrelle::Common::LanguageForLocale(neutral)) << neutral;
}

}  // namespace
