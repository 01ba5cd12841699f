// The resume prompt's layout tree: a dialog card with the question, continue and new game.
#include "common/Scene.h"
#include "common/UiBuilder.h"
#include "common/UiButton.h"
#include "screens/RecallManager.h"
#include "screens/ScreenLook.h"
#include "screens/TextKeys.h"

namespace Ostrelle::Tarvix {

using namespace Common;
using Plus::TextKeys;
using ScreenLook::At;

// The button callbacks keep the raw prompt pointer, so the controller must live as long as its
// buttons.
RecallManager* RecallManager::Build(Scene& scene, UiBuilder& ui) {
    auto* prompt = scene.CreateObject("RecallManager")->AddComponent<RecallManager>();
    UiBuilder::DialogParts d = ui.Dialog("RecallUI", {900, 960}, TextKeys::TitleRecall);
    // The root is what UIShow and UIHide switch; the contents go into the card inside it.
    prompt->UI = d.root;
    UiBuilder card = ui.Into(d.card);
    // The text wraps at its set size and is not shrunk, so a longer translation needs room in this
    // rectangle.
    card.KeyLabel("Text", At({0.5f, 1}, {0, -220}, {760, 250}), TextKeys::TxtRecall,
                  {.size = 54, .color = ScreenLook::Muted, .wrap = true, .shrinkToFit = false});
    card.TextButton("Continue", At({0.5f, 0}, {0, 250}, {740, 170}), TextKeys::BtnContinue,
                    [prompt] { prompt->RecallData(); }, UiTheme::Positive, {.size = 70, .bold = true});
    card.TextButton("NewGame", At({0.5f, 0}, {0, 70}, {740, 140}), TextKeys::BtnNewGame,
                    [prompt] { prompt->NewGame(); }, UiTheme::Neutral, {.size = 58, .bold = true});
    // Hidden only after the whole tree is built; UIShow reveals it.
    d.root->SetActive(false);
    return prompt;
}

}  // namespace Ostrelle::Tarvix
