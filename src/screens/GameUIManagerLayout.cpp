// The HUD's layout tree: a band above the playfield (fitted by HudFit) holding settings and buy on the left,
// the scores in the centre, the diamond count and the free-diamonds offer on the right. Beside the settings
// button an empty spot ("PromoSpot") holds the cross-promotion panel, so it never hangs over the grid.
#include <string>

#include "common/Physics2D.h"
#include "common/Scene.h"
#include "common/UiBuilder.h"
#include "common/UiButton.h"
#include "common/UiImage.h"
#include "common/UiRect.h"
#include "common/UiText.h"
#include "flow/GameManager.h"
#include "flow/Utils.h"
#include "screens/GameUIManager.h"
#include "screens/HudFit.h"
#include "screens/RtlMirror.h"
#include "screens/ScreenLook.h"
#include "screens/TextKeys.h"
#include "services/AdSettings.h"

namespace Ostrelle::Tarvix {

using namespace Common;
using Plus::TextKeys;
using ScreenLook::At;
using ScreenLook::Gem;

namespace {

const Rgba kBuy = Rgba::Hex(0x2FB36A);
const Rgba kBuyBadge = Rgba::Hex(0x1B7A45);
const Vec2 kHudTall{1080, 340};
// The wide row is narrow and its buttons tall for it, so they stay a finger's height (44 px) in the framed
// playfield of a 16:9 landscape window; the best score keeps clear of the band's lower edge.
const Vec2 kHudWide{1620, 236};
constexpr float kTallButton = 138, kWideButton = 146;

// Three bars: the menu glyph of the settings button.
void MenuGlyph(UiBuilder& ui) {
    for (int i = 0; i < 3; ++i)
        ui.Panel("Bar", UiPlacement::Center({0, 22.0f - 22.0f * float(i)}, {58, 11}), UiTheme::Text, 6);
}

// A ball with a plus badge: "one more ball".
void BallPlusGlyph(UiBuilder& ui, const UiPlacement& placement) {
    SceneObject* glyph = ui.Group("BallPlus", placement);
    UiBuilder g = ui.Into(*glyph);
    g.Image("Ball", UiPlacement::Center({-6, -6}, {62, 62}), UiTheme::Text, Shape::Circle);
    UiImage* badge = g.Image("Badge", UiPlacement::Center({24, 24}, {40, 40}), kBuyBadge, Shape::Circle);
    UiBuilder b = g.Into(badge);
    b.Panel("H", UiPlacement::Center({0, 0}, {22, 7}), UiTheme::Text, 3);
    b.Panel("V", UiPlacement::Center({0, 0}, {7, 22}), UiTheme::Text, 3);
}

}  // namespace

GameUIManager* GameUIManager::Build(Scene& scene, UiBuilder& ui) {
    SceneObject* root = ui.Group("HUD", UiPlacement::Stretch());
    auto* hud = root->AddComponent<GameUIManager>();
    SceneObject* band = ui.Into(*root).Group("HudBand", UiPlacement::Stretch());
    SceneObject* content = ui.Into(*band).Group("HudContent", UiPlacement::Center({0, 0}, kHudTall));
    auto* fit = band->AddComponent<HudFit>();
    fit->content = content;
    fit->tallSize = kHudTall;
    fit->wideSize = kHudWide;
    fit->wideButtonGain = kWideButton / kTallButton;
    if (SceneObject* wall = scene.Find("TopWall")) fit->topWall = wall->GetComponent<BoxCollider2D>();
    fit->background = scene.Find("Background");
    // Built in the tall arrangement; the wide one puts everything in a row.
    auto slot = [fit](Component* c, const UiPlacement& wide) {
        auto* rect = c->Object().GetComponent<UiRect>();
        fit->slots.push_back({rect, rect->Placement(), wide});
    };

    UiBuilder c = ui.Into(*content);

    // Left: settings above the buy button.
    UiButton* settings = c.Button(
        "SettingBtn", At({0, 1}, {40, -20}, {124, kTallButton}), UiTheme::Neutral,
        [hud] { hud->ShowSettingUI(); }, 34);
    slot(settings, At({0, 0.5f}, {46, 0}, {124, kWideButton}));
    UiBuilder s = c.Into(settings->Object());
    MenuGlyph(s);

    // Free room right of the settings button in both arrangements, as wide as the row leaves: room for the
    // shown game's name.
    SceneObject* promo = c.Group("PromoSpot", At({0, 1}, {188, -20}, {164, kTallButton}));
    fit->slots.push_back({promo->GetComponent<UiRect>(), promo->GetComponent<UiRect>()->Placement(),
                          At({0, 0.5f}, {194, 0}, {138, kWideButton})});

    UiButton* buy =
        c.Button("AddBallBtn", At({0, 0}, {40, 20}, {300, kTallButton}), kBuy, [hud] { hud->AddBall(); });
    slot(buy, At({0, 0.5f}, {356, 0}, {300, kWideButton}));
    hud->AddBallBtn = &buy->Object();
    UiBuilder b = c.Into(buy->Object());
    BallPlusGlyph(b, At({0, 0.5f}, {14, 0}, {100, 100}));
    hud->itemDiamondsTxt = b.Label("itemDiamondsTxt", UiPlacement::Stretch(118, 0, 92, 0), "",
                                   {.size = 62, .bold = true, .align = TextAlign::MiddleRight});
    Gem(b, At({1, 0.5f}, {-24, 0}, {58, 58}));

    // Centre: the score and the best score.
    hud->CurrentScoreTxt =
        c.Label("CurrentScoreTxt", At({0.5f, 1}, {0, -16}, {370, 196}), "", {.size = 176, .bold = true});
    slot(hud->CurrentScoreTxt, At({0.5f, 1}, {0, -2}, {300, 150}));
    hud->BestScoreTxt = c.Label("BestScoreTxt", At({0.5f, 1}, {0, -222}, {370, 70}), "",
                                {.size = 50, .color = ScreenLook::Muted, .bold = true});
    slot(hud->BestScoreTxt, At({0.5f, 0}, {0, 16}, {300, 56}));

    // Right: the diamond count above the free-diamonds button.
    UiImage* pill = c.Panel("Diamonds", At({1, 1}, {-40, -30}, {300, 120}), UiTheme::Card, 60);
    slot(pill, At({1, 0.5f}, {-358, 0}, {240, 130}));
    UiBuilder p = c.Into(pill);
    hud->DiamondsGem = &Gem(p, At({0, 0.5f}, {30, 0}, {64, 64}))->Object();
    hud->DiamondsNum =
        p.Label("DiamondsNum", UiPlacement::Stretch(100, 0, 24, 0), "", {.size = 64, .bold = true});

    UiButton* free = c.Button("FreeDiamondsBtn", At({1, 0}, {-40, 26}, {300, kTallButton}), UiTheme::Accent,
                              [hud] { hud->PlayFreeDiamondsVideo(); });
    slot(free, At({1, 0.5f}, {-46, 0}, {300, kWideButton}));
    hud->FreeDiamondsBtn = &free->Object();
    // Shown when the rewarded-video controller reports a loaded video; until then there is nothing to offer.
    free->Object().SetActive(false);
    UiBuilder f = c.Into(free->Object());
    // The word over what a video gives: the word has the button's whole width, which it needs in many
    // languages.
    f.KeyLabel("Text", UiPlacement::Stretch(14, 66, 14, 6), TextKeys::TxtFreeCoins,
               {.size = 48, .color = UiTheme::Dark, .bold = true});
    SceneObject* gives = f.Group("Gives", UiPlacement::Stretch(14, 8, 14, 72));
    UiBuilder g = f.Into(*gives);
    g.Label("Amount", At({0.5f, 0.5f}, {-34, 0}, {96, 58}), std::to_string(Plus::kRewardDiamondsFromHud),
            {.size = 46, .color = UiTheme::Dark, .bold = true, .align = TextAlign::MiddleRight});
    Gem(g, At({0.5f, 0.5f}, {36, 0}, {42, 42}));
    root->AddComponent<RtlMirror>()->rows = {gives};

    // What the HUD shows before the first game starts (under the resume prompt).
    const GameManager* gm = nullptr;
    if (SceneObject* o = scene.Find("GameManager")) gm = o->GetComponent<GameManager>();
    hud->SetGameUICurrentScore(gm ? gm->nScore : 0);
    hud->ResetCost(gm ? gm->ballCost : 3);
    hud->SetGameUIDiamonds(Utils::GetCoins());
    hud->SetGameUIBestScore(Utils::GetBestScore());
    return hud;
}

}  // namespace Ostrelle::Tarvix
