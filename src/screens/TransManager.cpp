#include "screens/TransManager.h"

#include <cctype>
#include <optional>
#include <utility>

#include "common/DeviceLanguage.h"
#include "common/Language.h"
#include "common/Localization.h"
#include "common/Log.h"
#include "common/Scene.h"
#include "common/Services.h"

namespace Ostrelle::Plus {

using namespace Common;

namespace {
constexpr const char* kKey = "userlanguage";
constexpr const char* kNothingChosen = "null";

// The language of a locale code ("pt_BR", "zh-Hant-TW", "fr"): the code's language part, and for Chinese
// the traditional script or a region that writes it.
std::optional<Language> LanguageForLocale(std::string locale) {
    for (char& c : locale) c = c == '-' ? '_' : char(std::tolower(static_cast<unsigned char>(c)));
    const std::string code = locale.substr(0, locale.find('_'));
    if (code == "zh") {
        const bool traditional =
            locale.find("hant") != std::string::npos || locale.find("_tw") != std::string::npos ||
            locale.find("_hk") != std::string::npos || locale.find("_mo") != std::string::npos;
        return traditional ? Language::ChineseTW : Language::Chinese;
    }
    static const std::pair<const char*, Language> kCodes[] = {
        {"en", Language::English},    {"fr", Language::French},    {"es", Language::Spanish},
        {"it", Language::Italian},    {"de", Language::German},    {"ko", Language::Korean},
        {"ja", Language::Japanese},   {"ru", Language::Russian},   {"pt", Language::Portuguese},
        {"pl", Language::Polish},     {"bn", Language::Bengali},   {"bs", Language::Bosnian},
        {"ca", Language::Catalan},    {"cs", Language::Czech},     {"cy", Language::Welsh},
        {"da", Language::Danish},     {"fi", Language::Finnish},   {"hi", Language::Hindi},
        {"hr", Language::Croatian},   {"hu", Language::Hungarian}, {"id", Language::Indonesian},
        {"nl", Language::Dutch},      {"sk", Language::Slovak},    {"sq", Language::Albanian},
        {"sr", Language::Serbian},    {"sv", Language::Swedish},   {"sw", Language::Swahili},
        {"ta", Language::Tamil},      {"th", Language::Thai},      {"tr", Language::Turkish},
        {"vi", Language::Vietnamese}, {"ar", Language::Arabic},
    };
    for (const auto& [c, l] : kCodes)
        if (code == c) return l;
    return std::nullopt;
}

// A stored name that still selects a table; anything else (outside the set, damaged, or a language that
// lost its table) is treated as no choice at all.
bool Usable(const std::string& name) {
    const std::optional<Language> l = ParseLanguage(name);
    return l && Localization::Get().Holds(*l);
}
}  // namespace

TransManager::~TransManager() {
    if (instance == this) instance = nullptr;
}

void TransManager::Awake() { instance = this; }

bool TransManager::Offers(const std::string& name) const {
    if (!TransList) return false;
    for (const auto& entry : TransList->Children())
        if (entry->name == name) return true;
    return false;
}

std::string TransManager::DeviceChoice() const {
    const std::string locale = Services::Get<IDeviceLanguage>().Locale();
    const std::optional<Language> device = LanguageForLocale(locale);
    const std::string name = device ? std::string(LanguageName(*device)) : std::string();
    Log::Info("device locale \"{}\" gives \"{}\"", locale, name);
    return !name.empty() && Offers(name) ? name : std::string("English");
}

void TransManager::Start() {
    std::string name = Services::Store().GetString(kKey, kNothingChosen);
    Log::Info("userlanguage{}", name);
    if (name == kNothingChosen) {
        name = DeviceChoice();
    } else if (!Usable(name)) {
        Log::Warn("stored language \"{}\" is not one with a table; choosing as at a first start", name);
        name = DeviceChoice();
    }
    Changelanguage(name);
}

void TransManager::Changelanguage(const std::string& name) {
    const std::optional<Language> language = ParseLanguage(name);
    if (!language) {
        Log::Error("\"{}\" is not a language", name);
        return;
    }
    if (!Localization::Get().Holds(*language)) {
        Log::Error("no texts for {}; the language stays {}", LanguageName(*language),
                   LanguageName(Localization::Get().Current()));
        return;
    }
    Localization::Get().SwitchTo(*language);
    Services::Store().SetString(kKey, name);
    Log::Info("changelanguage{}", name);
}

void TransManager::UIShow() {
    if (!TransUI) return;
    GetScene().dialogs.Push(*TransUI, true);
    TransUI->SetActive(true);
}

void TransManager::UIHide() {
    if (!TransUI) return;
    TransUI->SetActive(false);
    GetScene().dialogs.Pop(*TransUI);
}

}  // namespace Ostrelle::Plus
