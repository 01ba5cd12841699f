/*
 * Maps between languages, their spelled names and the locale codes a system reports. The enum
 * value doubles as the index into the name table, so going from language to name is one array
 * read, while going from name to language is a scan that returns the index as the enum value.
 * Locale codes take another path: the code is cut into parts, its first part is looked up in a
 * table of its own, and Chinese is then split by script or region. The tables are constants, so no
 * call depends on an earlier one.
 */
#include "common/Language.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace Ostrelle::Common {

namespace {
// Entry i must name the enum value i; two swapped names would still compile and then mislabel both
// languages. A missing name would leave an empty entry at the end, which an empty input to
// ParseLanguage would match.
constexpr std::array<std::string_view, kLanguageCount> kNames = {
    "English",    "French",  "Spanish",    "Italian",    "German",  "Korean",    "Chinese",
    "Japanese",   "Russian", "Portuguese", "Polish",     "Bengali", "Bosnian",   "Catalan",
    "Czech",      "Welsh",   "Danish",     "Finnish",    "Hindi",   "Croatian",  "Hungarian",
    "Indonesian", "Dutch",   "Slovak",     "Albanian",   "Serbian", "Swedish",   "Swahili",
    "Tamil",      "Thai",    "Turkish",    "Vietnamese", "Arabic",  "ChineseTW",
};

// The casts matter: std::tolower is undefined for negative values, which a plain char can hold for
// bytes above 127.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Casting each index is valid because the enumerators have no explicit values and so run from 0
// without gaps.
constexpr std::array<Language, kLanguageCount> MakeAll() {
    std::array<Language, kLanguageCount> all{};
    for (std::size_t i = 0; i < kLanguageCount; ++i) all[i] = static_cast<Language>(i);
    return all;
}
constexpr std::array<Language, kLanguageCount> kAll = MakeAll();
// Ties the hand-written count to the enum, with ChineseTW as its last value. It does not check the
// order of kNames.
static_assert(static_cast<std::size_t>(Language::ChineseTW) + 1 == kLanguageCount);
}  // namespace

const std::array<Language, kLanguageCount>& AllLanguages() { return kAll; }

std::string_view LanguageName(Language language) { return kNames[static_cast<std::size_t>(language)]; }

std::optional<Language> ParseLanguage(std::string_view name) {
    for (std::size_t i = 0; i < kLanguageCount; ++i)
        if (EqualsIgnoreCase(kNames[i], name)) return static_cast<Language>(i);
    return std::nullopt;
}

namespace {
// Codes are written in lower case because the lookup lowers its input and then compares exactly.
struct LocaleCode {
    std::string_view code;
    Language language;
};
// ISO 639-1 codes of the set; "in" is the code Indonesian had before 1989, which old systems still send.
constexpr LocaleCode kCodes[] = {
    {"en", Language::English},    {"fr", Language::French},     {"es", Language::Spanish},
    {"it", Language::Italian},    {"de", Language::German},     {"ko", Language::Korean},
    {"ja", Language::Japanese},   {"ru", Language::Russian},    {"pt", Language::Portuguese},
    {"pl", Language::Polish},     {"bn", Language::Bengali},    {"bs", Language::Bosnian},
    {"ca", Language::Catalan},    {"cs", Language::Czech},      {"cy", Language::Welsh},
    {"da", Language::Danish},     {"fi", Language::Finnish},    {"hi", Language::Hindi},
    {"hr", Language::Croatian},   {"hu", Language::Hungarian},  {"id", Language::Indonesian},
    {"in", Language::Indonesian}, {"nl", Language::Dutch},      {"sk", Language::Slovak},
    {"sq", Language::Albanian},   {"sr", Language::Serbian},    {"sv", Language::Swedish},
    {"sw", Language::Swahili},    {"ta", Language::Tamil},      {"th", Language::Thai},
    {"tr", Language::Turkish},    {"vi", Language::Vietnamese}, {"ar", Language::Arabic},
    {"zh", Language::Chinese},
};
}  // namespace

std::optional<Language> LanguageForLocale(std::string_view locale) {
    // Encoding and modifier say nothing about the language: "sr_RS.UTF-8@latin" is Serbian.
    locale = locale.substr(0, locale.find_first_of(".@"));
    // "zh_TW.UTF-8" has been cut to "zh_TW" by now and becomes "zh" and "tw".
    std::vector<std::string> parts;
    // With <=, an empty locale still yields one empty part, so parts[0] below exists. Without a
    // further separator, end is the size and start moves one past it: "fr" gives end 2, start 3,
    // and the loop stops.
    for (std::size_t start = 0; start <= locale.size();) {
        const std::size_t end = std::min(locale.find_first_of("_-", start), locale.size());
        std::string part(locale.substr(start, end - start));
        for (char& c : part) c = char(std::tolower(static_cast<unsigned char>(c)));
        parts.push_back(std::move(part));
        start = end + 1;
    }
    std::optional<Language> found;
    for (const LocaleCode& c : kCodes)
        if (c.code == parts[0]) found = c.language;
    // An empty result also differs from Chinese, so unknown codes such as "c" from "C" leave here
    // with nothing.
    if (found != Language::Chinese) return found;
    // The script, when named, decides; else the region.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == "hant") return Language::ChineseTW;
        if (parts[i] == "hans") return Language::Chinese;
    }
    // Reached only when no part named a script: "zh-Hans-HK" has already returned Chinese, while
    // "zh-HK" becomes ChineseTW here.
    for (std::size_t i = 1; i < parts.size(); ++i)
        if (parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo") return Language::ChineseTW;
    return Language::Chinese;
}

}  // namespace Ostrelle::Common
