#include "common/Language.h"

#include <cctype>

namespace Ostrelle::Common {

namespace {
constexpr std::array<std::string_view, kLanguageCount> kNames = {
    "English",    "French",  "Spanish",    "Italian",    "German",  "Korean",    "Chinese",
    "Japanese",   "Russian", "Portuguese", "Polish",     "Bengali", "Bosnian",   "Catalan",
    "Czech",      "Welsh",   "Danish",     "Finnish",    "Hindi",   "Croatian",  "Hungarian",
    "Indonesian", "Dutch",   "Slovak",     "Albanian",   "Serbian", "Swedish",   "Swahili",
    "Tamil",      "Thai",    "Turkish",    "Vietnamese", "Arabic",  "ChineseTW",
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

constexpr std::array<Language, kLanguageCount> MakeAll() {
    std::array<Language, kLanguageCount> all{};
    for (std::size_t i = 0; i < kLanguageCount; ++i) all[i] = static_cast<Language>(i);
    return all;
}
constexpr std::array<Language, kLanguageCount> kAll = MakeAll();
static_assert(static_cast<std::size_t>(Language::ChineseTW) + 1 == kLanguageCount);
}  // namespace

const std::array<Language, kLanguageCount>& AllLanguages() { return kAll; }

std::string_view LanguageName(Language language) { return kNames[static_cast<std::size_t>(language)]; }

std::optional<Language> ParseLanguage(std::string_view name) {
    for (std::size_t i = 0; i < kLanguageCount; ++i)
        if (EqualsIgnoreCase(kNames[i], name)) return static_cast<Language>(i);
    return std::nullopt;
}

}  // namespace Ostrelle::Common
