// The link notice's layout tree: a dialog card with the promoted game's icon, the question, open and close.
#include "common/Scene.h"
#include "common/UiBuilder.h"
#include "common/UiButton.h"
#include "common/UiImage.h"
#include "screens/ScreenLook.h"
#include "screens/TextKeys.h"
#include "services/LinkManager.h"

namespace Ostrelle::Plus {

using namespace Common;
using Tarvix::ScreenLook::At;

LinkManager* LinkManager::Build(Scene& scene, UiBuilder& ui) {
    // The component is not on the dialog, so hiding the dialog does not deactivate the controller
    // that has to show it again.
    auto* notice = scene.CreateObject("LinkManager")->AddComponent<LinkManager>();
    UiBuilder::DialogParts d = ui.Dialog("LinkUI", {900, 1180});
    // UIShow and UIHide do nothing until this is set.
    notice->UI = d.root;
    UiBuilder card = ui.Into(d.card);
    UiImage* frame = card.Panel("IconFrame", At({0.5f, 1}, {0, -70}, {400, 400}), UiTheme::Dark, 72);
    frame->raycastTarget = false;
    // An inset of 20 on each side leaves a picture of 360 by 360 in the 400 by 400 frame.
    notice->iconimg = ui.Into(frame).Image("Icon", UiPlacement::Stretch(20, 20, 20, 20), UiTheme::Text);
    notice->iconimg->raycastTarget = false;
    // A long translation wraps within 780 units and keeps its font size instead of shrinking.
    card.KeyLabel("Text", At({0.5f, 1}, {0, -520}, {780, 230}), TextKeys::TxtOpenLink,
                  {.size = 56, .color = Tarvix::ScreenLook::Muted, .wrap = true, .shrinkToFit = false});
    card.TextButton("Open", At({0.5f, 0}, {0, 240}, {740, 160}), TextKeys::BtnOpen,
                    [notice] { notice->OpenLink(); }, UiTheme::Positive, {.size = 68, .bold = true});
    // Goes through UIHide, not a plain SetActive, so that the dialog also leaves the scene's
    // dialog stack.
    card.TextButton("Close", At({0.5f, 0}, {0, 60}, {740, 140}), TextKeys::Txtclose,
                    [notice] { notice->UIHide(); }, UiTheme::Neutral, {.size = 58, .bold = true});
    // Hidden directly here: nothing has been pushed on the dialog stack yet, so UIHide would have
    // nothing to pop.
    d.root->SetActive(false);
    return notice;
}

}  // namespace Ostrelle::Plus
