/*
 * Times each volley while balls are in flight and shows the controls once the flight has lasted
 * showAfter. Update runs that clock; the button handlers change speed_ or ask the player to recall
 * the balls. The chosen speed is read through a static call that gives 1 while the controls are
 * hidden or no instance exists.
 */
#include "screens/FastForward.h"

#include <algorithm>
#include <string>

#include "common/Canvas.h"
#include "common/Scene.h"
#include "common/Time.h"
#include "common/UiRect.h"
#include "flow/GameState.h"
#include "launcher/Player.h"

namespace Ostrelle::Tarvix {

using namespace Common;

FastForward::~FastForward() {
    if (instance == this) instance = nullptr;
}

void FastForward::Awake() { instance = this; }

int FastForward::FramesPerShownFrame() {
    const FastForward* ff = instance;
    return ff && ff->Shown() ? ff->speed_ : 1;
}

void FastForward::Update() {
    const GameState* gm = GameState::instance;
    const bool flying = gm && gm->player && gm->player->InFlight();
    flown_ = flying ? flown_ + Time::deltaTime() : 0;
    // The small tolerance lets a sum of frame times that rounds to just under showAfter still
    // count.
    const bool show = flying && flown_ >= showAfter - 1e-4f;
    if (!show && speed_ != 1) {
        speed_ = 1;
        ShowSpeed();
    }
    if (controls && controls->ActiveSelf() != show) controls->SetActive(show);
    if (show) Place();
}

void FastForward::CycleSpeed() {
    // With maxSpeed at 3, presses from 1 give 2, 3, then 1 again.
    speed_ = speed_ >= maxSpeed ? 1 : speed_ + 1;
    ShowSpeed();
}

void FastForward::BringBallsBack() {
    const GameState* gm = GameState::instance;
    if (gm && gm->player) gm->player->RecallBalls();
}

void FastForward::ShowSpeed() {
    // The arrows sit in the middle at 1x and make room above the number when sped up.
    if (speedGlyph)
        if (auto* rect = speedGlyph->GetComponent<UiRect>())
            rect->anchoredPosition = {0, speed_ == 1 ? 0.0f : 18.0f};
    if (speedTxt) {
        speedTxt->Object().SetActive(speed_ != 1);
        speedTxt->SetText(std::to_string(speed_));
    }
}

// Hangs from the playfield's bottom-right corner: the floor's face and the right wall's inner face.
void FastForward::Place() {
    auto* rect = Object().GetComponent<UiRect>();
    const Camera& cam = GetScene().camera;
    if (!rect || !floor || !rightWall || cam.pixelWidth <= 0 || cam.pixelHeight <= 0) return;
    const SceneObject& wall = rightWall->Object();
    // Half the scaled width left of the wall's centre: centre 5, size 1 and scale 2 give 4.
    const float inner = wall.WorldPosition().x - rightWall->size.x * wall.LocalScale().x * 0.5f;
    const Vec2 corner = cam.WorldToScreenPoint({inner, floor->Object().WorldPosition().y, 0});
    const Vec2 at{std::clamp(corner.x / float(cam.pixelWidth), 0.0f, 1.0f),
                  std::clamp(corner.y / float(cam.pixelHeight), 0.0f, 1.0f)};
    // Equal anchors pin the group to one point, a fraction of the screen, so it follows camera
    // changes.
    rect->anchorMin = rect->anchorMax = at;
}

}  // namespace Ostrelle::Tarvix
