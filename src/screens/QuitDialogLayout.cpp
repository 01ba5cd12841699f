// The quit dialog's layout tree: a small card with the question, the reassurance and two buttons, stay
// (the safe choice, larger) above quit.
#include "common/Scene.h"
#include "common/UiBuilder.h"
#include "common/UiButton.h"
#include "common/UiImage.h"
#include "common/UiRect.h"
#include "common/UiText.h"
#include "screens/QuitDialog.h"
#include "screens/ScreenLook.h"
#include "screens/TextKeys.h"

namespace Ostrelle::Tarvix {

using namespace Common;
using Plus::TextKeys;
using ScreenLook::At;

// UI, Card and Body must all be set here, since UIShow and UIHide work through them and skip
// whichever is null.
QuitDialog* QuitDialog::Build(Scene& scene, UiBuilder& ui) {
    auto* dialog = scene.CreateObject("QuitDialog")->AddComponent<QuitDialog>();
    UiBuilder::DialogParts d = ui.Dialog("QuitUI", {860, kCardHeight}, TextKeys::TxtQuitTitle);
    dialog->UI = d.root;
    dialog->Card = d.card->Object().GetComponent<UiRect>();
    UiBuilder card = ui.Into(d.card);
    // Body is the label's whole object, so UIShow can switch the line off; its height is the same
    // constant UIShow then takes off the card.
    dialog->Body = &card.KeyLabel("Text", At({0.5f, 1}, {0, -200}, {740, kBodyHeight}), TextKeys::TxtQuitBody,
                                  {.size = 54, .color = ScreenLook::Muted, .wrap = true})
                        ->Object();
    // Both buttons are anchored to the card's bottom edge, so they keep their distance from it
    // when UIShow shortens the card from 760 to 620.
    card.TextButton("Stay", At({0.5f, 0}, {0, 230}, {700, 160}), TextKeys::BtnStay,
                    [dialog] { dialog->Stay(); }, UiTheme::Positive, {.size = 66, .bold = true});
    card.TextButton("Quit", At({0.5f, 0}, {0, 60}, {700, 140}), TextKeys::BtnQuit,
                    [dialog] { dialog->Quit(); }, UiTheme::Neutral, {.size = 58, .bold = true});
    d.root->SetActive(false);
    return dialog;
}

}  // namespace Ostrelle::Tarvix
