/*
 * Builds one canvas with the HUD, the game-over dialog and the resume prompt. Each builder adds a
 * controller component to the scene, stores in it the widgets it has to reach later, and gives the
 * buttons lambdas that call back into it. Those lambdas hold raw pointers, so a controller must
 * live as long as its buttons. The HUD looks up TopWall and GameManager by name, so both should be
 * in the scene before BuildGameScreens runs. The two dialogs are built after the HUD and start
 * hidden.
 */
#include "app/GameScreens.h"

#include "app/HudFit.h"
#include "common/Log.h"
#include "common/Physics2D.h"
#include "common/UiBuilder.h"
#include "common/UiButton.h"
#include "common/UiImage.h"
#include "common/UiRect.h"
#include "common/UiText.h"
#include "flow/GameManager.h"
#include "flow/Utils.h"
#include "screens/BADSize.h"
#include "screens/CanvasFit.h"
#include "screens/GameOverUIManager.h"
#include "screens/GameUIManager.h"
#include "screens/RecallManager.h"
#include "screens/TextKeys.h"

namespace Ostrelle::Tarvix {

using namespace Common;
using Plus::TextKeys;

namespace {

const Rgba kGem = Rgba::Hex(0x38D6FF);
const Rgba kGemLight = Rgba::Hex(0xBFF3FF);
const Rgba kMuted = Rgba::Hex(0xA9B1CC);
const Rgba kBuy = Rgba::Hex(0x2FB36A);
const Rgba kBuyBadge = Rgba::Hex(0x1B7A45);
// Design sizes of the two HUD arrangements; the positions in BuildHud are worked out in these
// units. In the tall one the left column takes 30 + 120 + 130 + 30 = 310 of the 340 height, which
// leaves 30 between its two buttons.
const Vec2 kHudTall{1080, 340};
const Vec2 kHudWide{1660, 240};

UiPlacement At(Vec2 anchor, Vec2 position, Vec2 size) {
    return UiPlacement::Anchored(anchor, position, size);
}

// A cut gem: the diamond with a lighter facet, as the pickup looks in the playfield.
void Gem(UiBuilder& ui, const UiPlacement& placement) {
    UiImage* gem = ui.Image("Gem", placement, kGem, Shape::Diamond);
    // Some gems lie on buttons, so neither part may take the press meant for the button beneath.
    gem->raycastTarget = false;
    UiImage* facet = ui.Into(gem).Image("Facet", UiPlacement::Stretch(0, 0, 0, 0), kGemLight, Shape::Diamond);
    // The facet first fills the gem and is then scaled, so it keeps its proportion at any size: on
    // a 58-unit gem it is about 24 across.
    facet->Object().localScale = {0.42f, 0.42f, 1};
    facet->raycastTarget = false;
}

// Three bars: the menu glyph of the settings button.
void MenuGlyph(UiBuilder& ui) {
    for (int i = 0; i < 3; ++i)
        ui.Panel("Bar", UiPlacement::Center({0, 22.0f - 22.0f * float(i)}, {58, 11}), UiTheme::Text, 6);
}

// Three dots: "more".
void MoreGlyph(UiBuilder& ui) {
    for (int i = 0; i < 3; ++i)
        ui.Image("Dot", UiPlacement::Center({-40.0f + 40.0f * float(i), 0}, {22, 22}), UiTheme::Text,
                 Shape::Circle);
}

// A ball with a plus badge: "one more ball".
void BallPlusGlyph(UiBuilder& ui, const UiPlacement& placement) {
    SceneObject* glyph = ui.Group("BallPlus", placement);
    UiBuilder g = ui.Into(*glyph);
    // The ball is shifted down and left to make room for the badge, which overlaps its upper
    // right. Together they span -37 to 44 on both axes, inside the 100-unit group the buy button
    // gives them.
    g.Image("Ball", UiPlacement::Center({-6, -6}, {62, 62}), UiTheme::Text, Shape::Circle);
    UiImage* badge = g.Image("Badge", UiPlacement::Center({24, 24}, {40, 40}), kBuyBadge, Shape::Circle);
    UiBuilder b = g.Into(badge);
    // Two crossed bars of the same length and thickness form the plus.
    b.Panel("H", UiPlacement::Center({0, 0}, {22, 7}), UiTheme::Text, 3);
    b.Panel("V", UiPlacement::Center({0, 0}, {7, 22}), UiTheme::Text, 3);
}

void BuildHud(Scene& scene, UiBuilder& ui) {
    SceneObject* root = ui.Group("HUD", UiPlacement::Stretch());
    auto* hud = root->AddComponent<GameUIManager>();
    // The band stretches with the canvas while its content keeps a fixed design size. HudFit sits
    // on the band and gets the content, both sizes and the slots recorded below.
    SceneObject* band = ui.Into(*root).Group("HudBand", UiPlacement::Stretch());
    SceneObject* content = ui.Into(*band).Group("HudContent", UiPlacement::Center({0, 0}, kHudTall));
    auto* fit = band->AddComponent<HudFit>();
    fit->content = content;
    fit->tallSize = kHudTall;
    fit->wideSize = kHudWide;
    if (SceneObject* wall = scene.Find("TopWall")) fit->topWall = wall->GetComponent<BoxCollider2D>();
    // Built in the tall arrangement; the wide one puts everything in a row.
    auto slot = [fit](Component* c, const UiPlacement& wide) {
        // The tall placement is read back from the widget as just built, so call this before
        // anything moves it. The component must sit on an object that has a UiRect.
        auto* rect = c->Object().GetComponent<UiRect>();
        fit->slots.push_back({rect, rect->Placement(), wide});
    };

    UiBuilder c = ui.Into(*content);

    // Left: settings above the buy button.
    UiButton* settings = c.Button(
        "SettingBtn", At({0, 1}, {40, -30}, {120, 120}), UiTheme::Neutral, [hud] { hud->ShowSettingUI(); },
        32);
    // Wide row, left to right in 1660 units: settings 36 to 156, buy 180 to 480, scores 650 to
    // 1010, diamonds 1040 to 1300, free diamonds 1324 to 1624. Widening one item means checking
    // its neighbours.
    slot(settings, At({0, 0.5f}, {36, 0}, {120, 120}));
    UiBuilder s = c.Into(settings->Object());
    MenuGlyph(s);

    UiButton* buy = c.Button("AddBallBtn", At({0, 0}, {40, 30}, {300, 130}), kBuy, [hud] { hud->AddBall(); });
    slot(buy, At({0, 0.5f}, {180, 0}, {300, 130}));
    hud->AddBallBtn = &buy->Object();
    UiBuilder b = c.Into(buy->Object());
    BallPlusGlyph(b, At({0, 0.5f}, {14, 0}, {100, 100}));
    // The margins keep the price clear of the icons: the ball glyph ends at 114 and the gem takes
    // the last 82 units, which leaves 90 of the 300 for the number.
    hud->itemDiamondsTxt = b.Label("itemDiamondsTxt", UiPlacement::Stretch(118, 0, 92, 0), "",
                                   {.size = 62, .bold = true, .align = TextAlign::MiddleRight});
    Gem(b, At({1, 0.5f}, {-24, 0}, {58, 58}));

    // Centre: the score and the best score.
    hud->CurrentScoreTxt =
        c.Label("CurrentScoreTxt", At({0.5f, 1}, {0, -16}, {370, 196}), "", {.size = 176, .bold = true});
    // Stacked in both arrangements: in the wide one the score covers 4 to 168 from the top and the
    // best score 170 to 234 of the 240.
    slot(hud->CurrentScoreTxt, At({0.5f, 1}, {0, -4}, {360, 164}));
    hud->BestScoreTxt = c.Label("BestScoreTxt", At({0.5f, 1}, {0, -222}, {370, 70}), "",
                                {.size = 50, .color = kMuted, .bold = true});
    slot(hud->BestScoreTxt, At({0.5f, 0}, {0, 6}, {360, 64}));

    // Right: the diamond count above the free-diamonds button.
    UiImage* pill = c.Panel("Diamonds", At({1, 1}, {-40, -30}, {300, 120}), UiTheme::Card, 60);
    slot(pill, At({1, 0.5f}, {-360, 0}, {260, 120}));
    UiBuilder p = c.Into(pill);
    Gem(p, At({0, 0.5f}, {30, 0}, {64, 64}));
    // The left margin clears the gem, which ends at 94. Because the label stretches, it narrows
    // with the pill, from 176 units in the tall arrangement to 136 in the wide one.
    hud->DiamondsNum =
        p.Label("DiamondsNum", UiPlacement::Stretch(100, 0, 24, 0), "", {.size = 64, .bold = true});

    UiButton* free = c.Button("FreeDiamondsBtn", At({1, 0}, {-40, 30}, {300, 130}), UiTheme::Accent,
                              [hud] { hud->PlayFreeDiamondsVideo(); });
    slot(free, At({1, 0.5f}, {-36, 0}, {300, 130}));
    hud->FreeDiamondsBtn = &free->Object();
    // Shown when the rewarded-video controller reports a loaded video; until then there is nothing to offer.
    free->Object().SetActive(false);
    UiBuilder f = c.Into(free->Object());
    f.KeyLabel("Text", UiPlacement::Stretch(28, 0, 100, 0), TextKeys::TxtFreeCoins,
               {.size = 56, .color = UiTheme::Dark, .bold = true, .align = TextAlign::MiddleLeft});
    Gem(f, At({1, 0.5f}, {-28, 0}, {62, 62}));

    // What the HUD shows before the first game starts (under the resume prompt).
    const GameManager* gm = nullptr;
    // Without a GameManager object the HUD still gets starting values: score 0 and a ball cost of
    // 3.
    if (SceneObject* o = scene.Find("GameManager")) gm = o->GetComponent<GameManager>();
    hud->SetGameUICurrentScore(gm ? gm->nScore : 0);
    hud->ResetCost(gm ? gm->ballCost : 3);
    hud->SetGameUIDiamonds(Utils::GetCoins());
    hud->SetGameUIBestScore(Utils::GetBestScore());
}

void BuildGameOver(Scene& scene, UiBuilder& ui, const GameSettings& settings) {
    // The controller has its own scene object outside the dialog, so hiding the dialog root does
    // not deactivate it.
    auto* screen = scene.CreateObject("GameOverUIManager")->AddComponent<GameOverUIManager>();
    // A rejected link is never copied, so the controller keeps the makerPage it was created with.
    if (IsWebLink(settings.makerPage))
        screen->makerPage = settings.makerPage;
    else
        Log::Warn("the maker's page \"{}\" is not a web link; the more button opens nothing",
                  settings.makerPage);

    constexpr Vec2 kCard{900, 1100};
    UiBuilder::DialogParts d = ui.Dialog("GameOverUI", kCard, TextKeys::TxtGameOver);
    screen->UI = d.root;
    UiBuilder card = ui.Into(d.card);
    card.KeyLabel("ScoreTitle", At({0.5f, 1}, {0, -208}, {700, 70}), TextKeys::TxtScore,
                  {.size = 50, .color = kMuted, .bold = true});
    screen->CurrentScoreTxt =
        card.Label("CurrentScoreTxt", At({0.5f, 1}, {0, -278}, {800, 240}), "0", {.size = 220, .bold = true});
    screen->BestScoreTxt = card.Label("BestScoreTxt", At({0.5f, 1}, {0, -530}, {800, 80}), "",
                                      {.size = 60, .color = UiTheme::Accent, .bold = true});

    // The video offer hangs below the card, so the card looks the same without it.
    const UiPlacement below = UiPlacement::Center({0, -(kCard.y / 2 + 110)}, {620, 140});
    // Its parent is the dialog root, not the card. The centre lies 550 + 110 = 660 below the
    // card's centre, so the 140-high button starts 40 under the card's edge.
    UiButton* reward = ui.Into(*d.root).Button(
        "RewardButton", below, UiTheme::Accent, [screen] { screen->ShowRewardVideo(); }, 70);
    screen->RewardButton = &reward->Object();
    UiBuilder r = card.Into(reward->Object());
    r.KeyLabel("Text", At({0.5f, 0.5f}, {-50, 0}, {400, 90}), TextKeys::TxtFreeCoins,
               {.size = 60, .color = UiTheme::Dark, .bold = true});
    Gem(r, At({0.5f, 0.5f}, {130, 0}, {66, 66}));
    reward->Object().SetActive(false);

    card.TextButton("Repaly", At({0.5f, 0}, {0, 250}, {740, 170}), TextKeys::BtnRestart,
                    [screen] { screen->Repaly(); }, UiTheme::Positive, {.size = 70, .bold = true});

    // The share operations arrive with the share service; until then the buttons say so in the log.
    auto share = [] { Log::Info("no share service in this build"); };
    UiButton* android =
        card.TextButton("ShareBtnAndroid", At({0, 0}, {80, 70}, {420, 140}), TextKeys::BtnShare, share,
                        UiTheme::Neutral, {.size = 56, .bold = true});
    // Both share buttons occupy the same rectangle, so only one may be active at a time; the
    // Android one is left showing.
    UiButton* ios = card.TextButton("ShareBtniOS", At({0, 0}, {80, 70}, {420, 140}), TextKeys::BtnShare,
                                    share, UiTheme::Neutral, {.size = 56, .bold = true});
    screen->ShareBtnAndroid = &android->Object();
    screen->ShareBtniOS = &ios->Object();
    ios->Object().SetActive(false);

    // Shares the bottom row with the share button: that one ends at 500 and this one runs from 540
    // to 820 on the 900-wide card.
    UiButton* more = card.Button("More", At({1, 0}, {-80, 70}, {280, 140}), UiTheme::Neutral,
                                 [screen] { screen->More(); });
    UiBuilder m = card.Into(more->Object());
    MoreGlyph(m);

    // Hidden only once it is complete; screen->UI keeps the root, through which the dialog can be
    // shown again.
    d.root->SetActive(false);
}

void BuildRecall(Scene& scene, UiBuilder& ui) {
    auto* prompt = scene.CreateObject("RecallManager")->AddComponent<RecallManager>();
    UiBuilder::DialogParts d = ui.Dialog("RecallUI", {900, 960}, TextKeys::TitleRecall);
    prompt->UI = d.root;
    UiBuilder card = ui.Into(d.card);
    // The text wraps at a fixed font size instead of shrinking, so a long translation needs
    // height. The box ends 470 below the card's top and the Continue button starts at 540.
    card.KeyLabel("Text", At({0.5f, 1}, {0, -220}, {760, 250}), TextKeys::TxtRecall,
                  {.size = 54, .color = kMuted, .wrap = true, .shrinkToFit = false});
    card.TextButton("Continue", At({0.5f, 0}, {0, 250}, {740, 170}), TextKeys::BtnContinue,
                    [prompt] { prompt->RecallData(); }, UiTheme::Positive, {.size = 70, .bold = true});
    card.TextButton("NewGame", At({0.5f, 0}, {0, 70}, {740, 140}), TextKeys::BtnNewGame,
                    [prompt] { prompt->NewGame(); }, UiTheme::Neutral, {.size = 58, .bold = true});
    d.root->SetActive(false);
}

}  // namespace

void BuildGameScreens(Scene& scene, const GameSettings& settings) {
    SceneObject* canvas = UiBuilder::CreateCanvas(scene, "GameCanvas");
    canvas->AddComponent<Tamberly::Plus::CanvasFit>();
    UiBuilder ui(*canvas);
    BuildHud(scene, ui);
    // Room for the banner; it shows nothing itself.
    ui.Group("BannerBand", At({0.5f, 0}, {0, 0}, {1080, 0}))->AddComponent<Plus::BADSize>();
    // Later children of the canvas paint over earlier ones, so the dialogs must follow the HUD.
    BuildGameOver(scene, ui, settings);
    BuildRecall(scene, ui);
}

}  // namespace Ostrelle::Tarvix
