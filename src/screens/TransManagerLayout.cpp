// The language picker's layout tree: a tall dialog card with the list of languages in three columns, each
// entry named in its own language, and a close button below. Three columns keep every entry a finger's
// height (44 px at 450 x 800) with the whole set on the card, so the list needs no scrolling; a long name
// takes two lines.
#include <string>

#include "common/Language.h"
#include "common/Localization.h"
#include "common/Scene.h"
#include "common/UiBuilder.h"
#include "common/UiButton.h"
#include "common/UiImage.h"
#include "common/UiText.h"
#include "screens/Flag.h"
#include "screens/ScreenLook.h"
#include "screens/TextKeys.h"
#include "screens/TransManager.h"

namespace Ostrelle::Plus {

using namespace Common;
using Tarvix::ScreenLook::At;

namespace {
constexpr Vec2 kCard{1000, 1760};
constexpr float kListTop = 200;
constexpr int kColumns = 3;
constexpr float kRowStep = 114;
constexpr Vec2 kEntry{306, 108};
}  // namespace

TransManager* TransManager::Build(Scene& scene, UiBuilder& ui) {
    auto* picker = scene.CreateObject("TransManager")->AddComponent<TransManager>();
    UiBuilder::DialogParts d = ui.Dialog("TransUI", kCard, TextKeys::TitleLanguage);
    picker->TransUI = d.root;
    UiBuilder card = ui.Into(d.card);

    const Localization& texts = Localization::Get();
    picker->TransList = card.Group("TransList", UiPlacement::Stretch(0, 0, 0, kListTop));
    UiBuilder list = card.Into(*picker->TransList);
    int index = 0;
    for (Language language : AllLanguages()) {
        if (!texts.Holds(language)) continue;
        const int column = index % kColumns, row = index / kColumns;
        ++index;
        // The entry's name is the name it stores; its caption is the language's own name.
        UiButton* entry =
            list.Button(std::string(LanguageName(language)),
                        At({(float(column) + 0.5f) / kColumns, 1}, {0, -kRowStep * float(row)}, kEntry),
                        UiTheme::Neutral, nullptr, 24);
        entry->Object().GetComponent<UiRect>()->pivot = {0.5f, 1};
        auto* flag = entry->Object().AddComponent<Flag>();
        flag->language = language;
        flag->currentColor = UiTheme::Positive;
        flag->otherColor = UiTheme::Neutral;
        UiBuilder(entry->Object())
            .Label("Text", UiPlacement::Stretch(12, 4, 12, 4), std::string(texts.NativeName(language)),
                   {.size = 42, .bold = true, .wrap = true});
    }

    card.TextButton("Close", At({0.5f, 0}, {0, 36}, {740, 130}), TextKeys::Txtclose,
                    [picker] { picker->UIHide(); }, UiTheme::Accent,
                    {.size = 58, .color = UiTheme::Dark, .bold = true});
    d.root->SetActive(false);
    return picker;
}

}  // namespace Ostrelle::Plus
