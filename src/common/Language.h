// The languages a stored or passed language name may name. Names compare without regard to case.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace Ostrelle::Common {

enum class Language {
    English,
    French,
    Spanish,
    Italian,
    German,
    Korean,
    Chinese,
    Japanese,
    Russian,
    Portuguese,
    Polish,
    Bengali,
    Bosnian,
    Catalan,
    Czech,
    Welsh,
    Danish,
    Finnish,
    Hindi,
    Croatian,
    Hungarian,
    Indonesian,
    Dutch,
    Slovak,
    Albanian,
    Serbian,
    Swedish,
    Swahili,
    Tamil,
    Thai,
    Turkish,
    Vietnamese,
    Arabic,
    ChineseTW,
};

inline constexpr std::size_t kLanguageCount = 34;

// Every language, in declaration order.
const std::array<Language, kLanguageCount>& AllLanguages();
// The name as spelled in the set ("ChineseTW"); also the stem of the language's table file.
std::string_view LanguageName(Language language);
// Whether its script runs right to left (screens mirror their rows for it).
constexpr bool WritesRightToLeft(Language language) { return language == Language::Arabic; }
// "french", "FRENCH" and "French" all give French; anything else gives nothing.
std::optional<Language> ParseLanguage(std::string_view name);
// The language of the set a locale code names: "fr", "fr_CA", "pt-BR", "zh_TW.UTF-8", "zh-Hant",
// "sr_RS@latin". Chinese in the Traditional script or of Taiwan, Hong Kong or Macao is ChineseTW, other
// Chinese is Chinese. Nothing for a language outside the set and for "C" or "POSIX".
std::optional<Language> LanguageForLocale(std::string_view locale);

}  // namespace Ostrelle::Common
