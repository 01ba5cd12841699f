/*
 * Applies a language at start and whenever one is picked, and remembers it under one key in the
 * store. Start settles on a name and passes it to Changelanguage, which checks it, switches the
 * localization and only then stores it; a language given for this run skips that path. UIShow and
 * UIHide keep the picker's visibility and the scene's dialog stack in step.
 */
#include "screens/TransManager.h"

#include <optional>

#include "common/DeviceLanguage.h"
#include "common/Language.h"
#include "common/Localization.h"
#include "common/Log.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "common/TomlText.h"

namespace Ostrelle::Plus {

using namespace Common;

namespace {
constexpr const char* kKey = "userlanguage";
constexpr const char* kNothingChosen = "null";

// A stored name that still selects a table; anything else (outside the set, damaged, or a language that
// lost its table) is treated as no choice at all.
bool Usable(const std::string& name) {
    const std::optional<Language> l = ParseLanguage(name);
    return l && Localization::Get().Offers(*l);
}
}  // namespace

TransManager::~TransManager() {
    if (instance == this) instance = nullptr;
}

void TransManager::Awake() { instance = this; }

bool TransManager::Offers(const std::string& name) const {
    if (!TransList) return false;
    // Asks the picker's entries, whereas Usable asks the localization tables; without a list
    // nothing is offered.
    for (const auto& entry : TransList->Children())
        if (entry->name == name) return true;
    return false;
}

std::string TransManager::DeviceChoice() const {
    const std::string locale = Services::Get<IDeviceLanguage>().Locale();
    const std::optional<Language> device = LanguageForLocale(locale);
    const std::string name = device ? std::string(LanguageName(*device)) : std::string();
    // From the environment: it may hold anything, a line break too.
    Log::Info("device locale \"{}\" gives \"{}\"", TomlText::OneLine(locale), name);
    // An unknown locale leaves name empty and falls back to English, as does a language the picker
    // has no entry for.
    return !name.empty() && Offers(name) ? name : std::string("English");
}

void TransManager::Start() {
    if (!RunLanguage.empty()) {
        const std::optional<Language> run = ParseLanguage(RunLanguage);
        if (run && Localization::Get().SwitchTo(*run)) {
            Log::Info("language {} for this run", LanguageName(*run));
            // Leaves before Changelanguage, so the stored choice is untouched and applies again at
            // the next start without RunLanguage.
            return;
        }
        Log::Error("\"{}\" is not a language with a table; choosing as usual", RunLanguage);
    }
    std::string name = Services::Store().GetString(kKey, kNothingChosen);
    Log::Info("userlanguage{}", name);
    if (name == kNothingChosen) {
        name = DeviceChoice();
    } else if (!Usable(name)) {
        Log::Warn("stored language \"{}\" is not one with a table; choosing as at a first start", name);
        name = DeviceChoice();
    }
    // This also stores a name that came from the device, so after a successful first start a later
    // change of the device's language is no longer followed.
    Changelanguage(name);
}

void TransManager::Changelanguage(const std::string& name) {
    const std::optional<Language> language = ParseLanguage(name);
    if (!language) {
        Log::Error("\"{}\" is not a language", name);
        return;
    }
    if (!Localization::Get().Offers(*language)) {
        Log::Error("no texts for {}; the language stays {}", LanguageName(*language),
                   LanguageName(Localization::Get().Current()));
        return;
    }
    if (!Localization::Get().SwitchTo(*language)) return;  // its table did not load (logged)
    // Reached only after the switch succeeded, so a failed one leaves the earlier stored name in
    // place.
    Services::Store().SetString(kKey, name);
    Log::Info("changelanguage{}", name);
}

void TransManager::UIShow() {
    if (!TransUI) return;
    // The dialog stack gets UIHide as its callback, so a close from there hides the picker just as
    // its own button does.
    GetScene().dialogs.Push(*TransUI, true, [this] { UIHide(); });
    TransUI->SetActive(true);
}

void TransManager::UIHide() {
    if (!TransUI) return;
    TransUI->SetActive(false);
    GetScene().dialogs.Pop(*TransUI);
}

}  // namespace Ostrelle::Plus
