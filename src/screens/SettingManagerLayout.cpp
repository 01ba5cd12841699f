// The settings panel's layout tree: a dialog card with the sound and palette switches, language, rate us, the
// three social pages under "follow us", and "more"; an X in the corner closes it.
#include "common/Scene.h"
#include "common/UiBuilder.h"
#include "common/UiButton.h"
#include "common/UiImage.h"
#include "common/UiText.h"
#include "screens/ScreenLook.h"
#include "screens/SettingManager.h"
#include "screens/TextKeys.h"

namespace Ostrelle::Plus {

using namespace Common;
using Tarvix::ScreenLook::At;

namespace {

constexpr Rgba kFacebook = Rgba::Hex(0x1877F2);
constexpr Rgba kTwitter = Rgba::Hex(0x000000);
constexpr Rgba kTiktok = Rgba::Hex(0x111111);
constexpr Rgba kTiktokCyan = Rgba::Hex(0x25F4EE);
constexpr Rgba kTiktokRed = Rgba::Hex(0xFE2C55);
constexpr Rgba kOff = Rgba::Hex(0x5A6180);
constexpr float kRow = 150;

void Bar(UiBuilder& ui, Vec2 at, Vec2 size, Rgba color = UiTheme::Text) {
    ui.Panel("Bar", UiPlacement::Center(at, size), color, std::min(size.x, size.y) / 2)->raycastTarget =
        false;
}

// An X drawn as two diagonals of dots (the layout has no rotation).
void Cross(UiBuilder& ui, float span, float dot, Rgba color = UiTheme::Text) {
    const int n = 7;
    for (int i = 0; i < n; ++i) {
        const float t = -span / 2 + span * float(i) / float(n - 1);
        for (float sign : {1.0f, -1.0f})
            ui.Image("Dot", UiPlacement::Center({t, sign * t}, {dot, dot}), color, Shape::Circle)
                ->raycastTarget = false;
    }
}

// A lower-case f of bars.
void FacebookGlyph(UiBuilder& ui) {
    Bar(ui, {4, -10}, {22, 96});
    Bar(ui, {20, 36}, {42, 20});
    Bar(ui, {6, 8}, {52, 18});
}

// A note with the brand's offset colours behind it.
void TiktokGlyph(UiBuilder& ui) {
    for (auto [dx, color] :
         {std::pair{-4.0f, kTiktokCyan}, std::pair{4.0f, kTiktokRed}, std::pair{0.0f, UiTheme::Text}}) {
        ui.Image("Head", UiPlacement::Center({dx - 14, -24}, {42, 42}), color, Shape::Circle)->raycastTarget =
            false;
        Bar(ui, {dx + 4, 6}, {16, 84}, color);
        Bar(ui, {dx + 20, 38}, {34, 16}, color);
    }
}

// A toggle's two looks: a switch with its knob right (on) or left (off), and the state's caption.
void SwitchLook(UiBuilder& ui, const char* name, bool on, std::string_view key, bool twoLines = false) {
    SceneObject* look = ui.Group(name, UiPlacement::Stretch());
    UiBuilder l = ui.Into(*look);
    UiImage* track = l.Panel("Track", At({1, 0.5f}, {-36, 0}, {150, 80}), on ? UiTheme::Positive : kOff, 40);
    track->raycastTarget = false;
    l.Into(track)
        .Image("Knob", UiPlacement::Center({on ? 35.0f : -35.0f, 0}, {64, 64}), UiTheme::Text, Shape::Circle)
        ->raycastTarget = false;
    // Two lines at most, each word whole: a long compound shrinks rather than breaking in the middle.
    l.KeyLabel(
         "Text", UiPlacement::Stretch(40, 0, 210, 0), key,
         {.size = twoLines ? 52.0f : 58.0f, .bold = true, .align = TextAlign::MiddleLeft, .wrap = twoLines})
        ->maxLines = twoLines ? 2 : 0;
}

}  // namespace

SettingManager* SettingManager::Build(Scene& scene, UiBuilder& ui, const Tarvix::ScreenSettings& s) {
    auto* panel = scene.CreateObject("SettingManager")->AddComponent<SettingManager>();
    panel->facebookPage = s.facebookPage;
    panel->twitterPage = s.twitterPage;
    panel->tiktokPage = s.tiktokPage;
    panel->makerPage = s.makerPage;

    constexpr Vec2 kCard{1000, 1500};  // wide enough for the longest single-word title
    UiBuilder::DialogParts d = ui.Dialog("SettingUI", kCard, TextKeys::TxtSetting);
    panel->SettingUI = d.root;
    UiBuilder card = ui.Into(d.card);

    UiButton* close = card.Button(
        "Close", At({1, 1}, {-30, -30}, {124, 124}), UiTheme::Neutral, [panel] { panel->SettingUIHide(); },
        55);
    UiBuilder x = card.Into(close->Object());
    Cross(x, 44, 13);
    // The title's band ends before the close button (154 from the card's edge) on either side, so it stays
    // centred.
    if (d.title) d.title->Object().GetComponent<UiRect>()->Set(UiPlacement::TopBand(160, 40, 168));

    const Vec2 wide{860, kRow};
    UiButton* sound = card.Button("buttonSound", At({0.5f, 1}, {0, -220}, wide), UiTheme::Neutral,
                                  [panel] { panel->TurnSound(); });
    panel->buttonSound = &sound->Object();
    UiBuilder t = card.Into(sound->Object());
    SwitchLook(t, "SoundOn", true, TextKeys::TxtSoundOn);
    SwitchLook(t, "SoundOff", false, TextKeys::TxtSoundOff);

    // On: the colour-blind palette. The caption names it either way; the switch tells the state.
    UiButton* palette = card.Button("buttonPalette", At({0.5f, 1}, {0, -400}, wide), UiTheme::Neutral,
                                    [panel] { panel->TurnPalette(); });
    panel->buttonPalette = &palette->Object();
    UiBuilder pl = card.Into(palette->Object());
    // Its caption is longer than the sound's in most languages: it may take two lines.
    SwitchLook(pl, "PaletteColourBlind", true, TextKeys::TxtPalette, true);
    SwitchLook(pl, "PaletteStandard", false, TextKeys::TxtPalette, true);

    card.TextButton("Language", At({0.5f, 1}, {0, -580}, wide), TextKeys::BtnLanguage,
                    [panel] { panel->Language(); }, UiTheme::Neutral, {.size = 58, .bold = true});
    card.TextButton("Rate", At({0.5f, 1}, {0, -760}, wide), TextKeys::BtnRateUs, [panel] { panel->Rate(); },
                    UiTheme::Accent, {.size = 58, .color = UiTheme::Dark, .bold = true});

    card.KeyLabel("Follow", At({0.5f, 1}, {0, -940}, {740, 70}), TextKeys::BtnFollow,
                  {.size = 46, .color = Tarvix::ScreenLook::Muted, .bold = true});
    const Vec2 round{150, 150};
    UiButton* fb = card.Button(
        "Facebook", At({0.5f, 1}, {-220, -1030}, round), kFacebook, [panel] { panel->Facebook(); }, 75);
    UiBuilder f = card.Into(fb->Object());
    FacebookGlyph(f);
    UiButton* tw = card.Button(
        "Twitter", At({0.5f, 1}, {0, -1030}, round), kTwitter, [panel] { panel->Twitter(); }, 75);
    UiBuilder w = card.Into(tw->Object());
    Cross(w, 64, 16);
    UiButton* tk = card.Button(
        "Tiktok", At({0.5f, 1}, {220, -1030}, round), kTiktok, [panel] { panel->Tiktok(); }, 75);
    UiBuilder k = card.Into(tk->Object());
    TiktokGlyph(k);

    card.TextButton("More", At({0.5f, 0}, {0, 70}, wide), TextKeys::BtnMore, [panel] { panel->More(); },
                    UiTheme::Neutral, {.size = 58, .bold = true});

    d.root->SetActive(false);
    return panel;
}

}  // namespace Ostrelle::Plus
