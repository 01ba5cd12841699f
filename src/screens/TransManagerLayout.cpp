// The language picker's layout tree: a tall dialog card with the list of languages in columns, each entry
// named in its own language, and a close button below. PickerFit sizes the entries and the card for the
// screen, so the whole set is on the card without scrolling; a long name takes two lines, each word whole.
#include <string>

#include "common/Language.h"
#include "common/Localization.h"
#include "common/Scene.h"
#include "common/UiBuilder.h"
#include "common/UiButton.h"
#include "common/UiImage.h"
#include "common/UiText.h"
#include "screens/Flag.h"
#include "screens/PickerFit.h"
#include "screens/ScreenLook.h"
#include "screens/TextKeys.h"
#include "screens/TransManager.h"

namespace Ostrelle::Plus {

using namespace Common;
using Tarvix::ScreenLook::At;


TransManager* TransManager::Build(Scene& scene, UiBuilder& ui) {
    auto* picker = scene.CreateObject("TransManager")->AddComponent<TransManager>();
    UiBuilder::DialogParts d = ui.Dialog("TransUI", {1060, 1760}, TextKeys::TitleLanguage);
    auto* fit = picker->Object().AddComponent<PickerFit>();
    fit->card = d.card->Object().GetComponent<UiRect>();
    picker->TransUI = d.root;
    UiBuilder card = ui.Into(d.card);

    const Localization& texts = Localization::Get();
    picker->TransList = card.Group("TransList", UiPlacement::Stretch());
    UiBuilder list = card.Into(*picker->TransList);
    for (Language language : AllLanguages()) {
        if (!texts.Offers(language)) continue;
        // The entry's name is the name it stores; its caption is the language's own name.
        UiButton* entry =
            list.Button(std::string(LanguageName(language)),
                        At({0, 1}, {0, 0}, PickerFit::kEntry), UiTheme::Neutral, nullptr, 24);
        fit->entries.push_back(entry->Object().GetComponent<UiRect>());
        auto* flag = entry->Object().AddComponent<Flag>();
        flag->language = language;
        flag->currentColor = UiTheme::Positive;
        flag->otherColor = UiTheme::Neutral;
        UiBuilder(entry->Object())
            .Label("Text", UiPlacement::Stretch(12, 4, 12, 4), std::string(texts.NativeName(language)),
                   {.size = 42, .bold = true, .wrap = true})
            ->maxLines = 2;
    }

    card.TextButton("Close", At({0.5f, 0}, {0, 24}, {740, 130}), TextKeys::Txtclose,
                    [picker] { picker->UIHide(); }, UiTheme::Accent,
                    {.size = 58, .color = UiTheme::Dark, .bold = true});
    d.root->SetActive(false);
    return picker;
}

}  // namespace Ostrelle::Plus
