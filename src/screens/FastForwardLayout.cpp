// The volley controls' layout: two small square buttons side by side, hanging under the playfield's
// bottom-right corner, drawn with shapes (fast-forward arrows, with the speed's number under them while
// sped up; an arrow down onto the floor line).
#include "common/Physics2D.h"
#include "common/Scene.h"
#include "common/UiBuilder.h"
#include "common/UiButton.h"
#include "common/UiImage.h"
#include "common/UiRect.h"
#include "common/UiText.h"
#include "screens/FastForward.h"

namespace Ostrelle::Tarvix {

using namespace Common;

namespace {

constexpr float kButton = 132;  // canvas units: 47 px at 390 px across, above the 44 px a finger needs
constexpr float kGap = 24;

// A triangle pointing right: a diamond whose left half the button's face covers again.
void RightArrowHead(UiBuilder& ui, Vec2 centre, float size, Rgba face) {
    ui.Image("Head", UiPlacement::Center(centre, {size, size}), UiTheme::Text, Shape::Diamond)
        ->raycastTarget = false;
    ui.Image("Cut", UiPlacement::Center(centre - Vec2{size * 0.25f, 0}, {size * 0.5f, size}), face)
        ->raycastTarget = false;
}

void DownArrowHead(UiBuilder& ui, Vec2 centre, float size, Rgba face) {
    ui.Image("Head", UiPlacement::Center(centre, {size, size}), UiTheme::Text, Shape::Diamond)
        ->raycastTarget = false;
    ui.Image("Cut", UiPlacement::Center(centre + Vec2{0, size * 0.25f}, {size, size * 0.5f}), face)
        ->raycastTarget = false;
}

}  // namespace

FastForward* FastForward::Build(Scene& scene, UiBuilder& ui) {
    SceneObject* root = ui.Group("VolleyControls", UiPlacement::Anchored({1, 0}, {-kGap * 0.5f, -kGap},
                                                                         {kButton * 2 + kGap, kButton}));
    root->GetComponent<UiRect>()->pivot = {1, 1};
    auto* ff = root->AddComponent<FastForward>();
    if (SceneObject* o = scene.Find("Floor")) ff->floor = o->GetComponent<BoxCollider2D>();
    if (SceneObject* o = scene.Find("RightWall")) ff->rightWall = o->GetComponent<BoxCollider2D>();

    UiBuilder r = ui.Into(*root);
    ff->controls = r.Group("Controls", UiPlacement::Stretch());
    UiBuilder c = r.Into(*ff->controls);
    const Rgba face = UiTheme::Neutral;

    UiButton* speed = c.Button(
        "SpeedBtn", UiPlacement::Anchored({0, 0.5f}, {0, 0}, {kButton, kButton}), face,
        [ff] { ff->CycleSpeed(); }, 30);
    ff->speedBtn = &speed->Object();
    UiBuilder s = c.Into(speed->Object());
    ff->speedGlyph = s.Group("Arrows", UiPlacement::Center({0, 0}, {kButton, kButton}));
    UiBuilder g = s.Into(*ff->speedGlyph);
    // The right one first: each cut would hide the half of a neighbour drawn before it.
    RightArrowHead(g, {14, 0}, 52, face);
    RightArrowHead(g, {-12, 0}, 52, face);
    // The speed as a bare number under the arrows while sped up.
    ff->speedTxt = s.Label("SpeedTxt", UiPlacement::Anchored({0.5f, 0}, {0, 8}, {kButton, 56}), "1",
                           {.size = 50, .bold = true});

    UiButton* recall = c.Button(
        "RecallBtn", UiPlacement::Anchored({1, 0.5f}, {0, 0}, {kButton, kButton}), face,
        [ff] { ff->BringBallsBack(); }, 30);
    ff->recallBtn = &recall->Object();
    UiBuilder b = c.Into(recall->Object());
    DownArrowHead(b, {0, -4}, 52, face);
    b.Panel("Stem", UiPlacement::Center({0, 24}, {16, 40}), UiTheme::Text, 0)->raycastTarget = false;
    b.Panel("Floor", UiPlacement::Center({0, -34}, {62, 10}), UiTheme::Text, 4)->raycastTarget = false;

    ff->ShowSpeed();
    ff->controls->SetActive(false);
    return ff;
}

}  // namespace Ostrelle::Tarvix
