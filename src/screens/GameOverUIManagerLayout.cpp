// The game-over screen's layout tree: a dialog card with the scores, replay, share and "more", and the
// rewarded-video offer hanging below the card.
#include <string>

#include "common/Scene.h"
#include "common/UiBuilder.h"
#include "common/UiButton.h"
#include "common/UiImage.h"
#include "common/UiText.h"
#include "screens/GameOverUIManager.h"
#include "screens/RtlMirror.h"
#include "screens/ScreenLook.h"
#include "screens/ShareManager.h"
#include "screens/TextKeys.h"
#include "services/AdSettings.h"

namespace Ostrelle::Tarvix {

using namespace Common;
using Plus::TextKeys;
using ScreenLook::At;
using ScreenLook::Gem;

namespace {

// Three dots: "more".
void MoreGlyph(UiBuilder& ui) {
    for (int i = 0; i < 3; ++i)
        ui.Image("Dot", UiPlacement::Center({-40.0f + 40.0f * float(i), 0}, {22, 22}), UiTheme::Text,
                 Shape::Circle);
}

}  // namespace

GameOverUIManager* GameOverUIManager::Build(Scene& scene, UiBuilder& ui, const ScreenSettings& settings) {
    auto* screen = scene.CreateObject("GameOverUIManager")->AddComponent<GameOverUIManager>();
    screen->makerPage = settings.makerPage;

    constexpr Vec2 kCard{900, 1100};
    UiBuilder::DialogParts d = ui.Dialog("GameOverUI", kCard, TextKeys::TxtGameOver);
    screen->UI = d.root;
    UiBuilder card = ui.Into(d.card);
    screen->ScoreTitle = &card.KeyLabel("ScoreTitle", At({0.5f, 1}, {0, -208}, {700, 70}), TextKeys::TxtScore,
                                        {.size = 50, .color = ScreenLook::Muted, .bold = true})
                              ->Object();
    // The caption's place, in the offer's colour, when the score beat the best.
    UiImage* badge = card.Panel("NewBest", At({0.5f, 1}, {0, -196}, {680, 94}), UiTheme::Accent, 47);
    card.Into(badge).KeyLabel("Text", UiPlacement::Stretch(24, 0, 24, 0), TextKeys::TxtNewBest,
                              {.size = 58, .color = UiTheme::Dark, .bold = true});
    screen->NewBestBadge = &badge->Object();
    badge->Object().SetActive(false);
    screen->CurrentScoreTxt =
        card.Label("CurrentScoreTxt", At({0.5f, 1}, {0, -278}, {800, 240}), "0", {.size = 220, .bold = true});
    screen->BestScoreTxt = card.Label("BestScoreTxt", At({0.5f, 1}, {0, -530}, {800, 80}), "",
                                      {.size = 60, .color = UiTheme::Accent, .bold = true});

    // The video offer hangs below the card, so the card looks the same without it.
    const UiPlacement below = UiPlacement::Center({0, -(kCard.y / 2 + 110)}, {620, 140});
    UiButton* reward = ui.Into(*d.root).Button(
        "RewardButton", below, UiTheme::Accent, [screen] { screen->ShowRewardVideo(); }, 70);
    screen->RewardButton = &reward->Object();
    UiBuilder r = card.Into(reward->Object());
    // The word, what the video gives, the gem; the word's box ends short of the number, so a long word
    // shrinks before it reaches it.
    r.KeyLabel("Text", At({0.5f, 0.5f}, {-130, 0}, {300, 90}), TextKeys::TxtFreeCoins,
               {.size = 60, .color = UiTheme::Dark, .bold = true, .align = TextAlign::MiddleRight});
    r.Label("Amount", At({0.5f, 0.5f}, {78, 0}, {84, 90}), std::to_string(Plus::kRewardDiamondsFromGameOver),
            {.size = 60, .color = UiTheme::Dark, .bold = true, .align = TextAlign::MiddleRight});
    Gem(r, At({0.5f, 0.5f}, {172, 0}, {62, 62}));
    screen->Object().AddComponent<RtlMirror>()->rows = {&reward->Object()};
    reward->Object().SetActive(false);

    card.TextButton("Repaly", At({0.5f, 0}, {0, 250}, {740, 170}), TextKeys::BtnRestart,
                    [screen] { screen->Repaly(); }, UiTheme::Positive, {.size = 70, .bold = true});

    // The picture of the lost game from one control, the message with the store links from the other.
    auto shareImage = [] {
        if (Plus::ShareManager::instance) Plus::ShareManager::instance->ShareImg();
    };
    auto shareText = [] {
        if (Plus::ShareManager::instance) Plus::ShareManager::instance->ShareString();
    };
    // The row: share, the links and "more", with equal gaps between them.
    constexpr float kRowMargin = 59, kShareWidth = 440, kLinkWidth = 124, kMoreWidth = 150;
    constexpr float kRowGap = (kCard.x - 2 * kRowMargin - kShareWidth - kLinkWidth - kMoreWidth) / 2;
    UiButton* android =
        card.TextButton("ShareBtnAndroid", At({0, 0}, {kRowMargin, 70}, {kShareWidth, 140}),
                        TextKeys::BtnShare, shareImage, UiTheme::Neutral, {.size = 56, .bold = true});
    UiButton* ios =
        card.TextButton("ShareBtniOS", At({0, 0}, {kRowMargin, 70}, {kShareWidth, 140}), TextKeys::BtnShare,
                        shareText, UiTheme::Neutral, {.size = 56, .bold = true});
    screen->ShareBtnAndroid = &android->Object();
    screen->ShareBtniOS = &ios->Object();
    ios->Object().SetActive(false);
    // The store links as text, beside the picture's button: two links of a chain.
    UiButton* link =
        card.Button("ShareLink", At({0, 0}, {kRowMargin + kShareWidth + kRowGap, 70}, {kLinkWidth, 140}),
                    UiTheme::Neutral, shareText);
    UiBuilder l = card.Into(link->Object());
    for (float dx : {-16.0f, 16.0f})
        l.Image("Ring", UiPlacement::Center({dx, 0}, {54, 54}), UiTheme::Text, Shape::Ring)->raycastTarget =
            false;

    UiButton* more = card.Button("More", At({1, 0}, {-kRowMargin, 70}, {kMoreWidth, 140}), UiTheme::Neutral,
                                 [screen] { screen->More(); });
    UiBuilder m = card.Into(more->Object());
    MoreGlyph(m);

    d.root->SetActive(false);
    return screen;
}

}  // namespace Ostrelle::Tarvix
