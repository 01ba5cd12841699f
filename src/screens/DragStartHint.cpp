#include "screens/DragStartHint.h"

#include <algorithm>

#include "common/Scene.h"
#include "common/Time.h"
#include "common/UiLayout.h"
#include "flow/GameState.h"
#include "launcher/InputManager.h"
#include "launcher/Player.h"
#include "screens/LookSprite.h"
#include "screens/PlayfieldEdges.h"

namespace Ostrelle::Tarvix {

using namespace Common;

DragStartHint::~DragStartHint() {
    if (instance == this) instance = nullptr;
}

void DragStartHint::Awake() {
    instance = this;
    zone_ = LookSprite(Object(), "DragZone", Shape::Rect, 30);
    edge_ = LookSprite(Object(), "DragZoneEdge", Shape::Rect, 31);
    plate_ = LookSprite(Object(), "DragZonePlate", Shape::RoundedRect, 32);
    plate_->cornerRadius = 0.5f;
    label_ = GetScene().CreateObject("DragZoneText", &Object())->AddComponent<TextLabel>();
    label_->bold = true;
    label_->order = 31;
    label_->text.reserve(160);  // the longest text in any language: showing it allocates nothing
    label_->Object().SetActive(false);
}

void DragStartHint::Update() {
    text_.Text();  // looked up in the frame after a language switch, not when the hint comes
    Scene& scene = GetScene();
    const PointerInput& input = scene.input;
    const GameState* gm = GameState::instance;
    const Player* player = gm ? gm->player : nullptr;
    const InputManager* swipes = InputManager::Instance;
    const int limit = (scene.camera.pixelHeight / 3) * 2;  // as the swipe input draws the line
    if (input.GetDown()) {
        const Vec2 at = input.Position();
        const Vec2 screen{float(scene.camera.pixelWidth), float(scene.camera.pixelHeight)};
        // Presses the game has another use for, or none, are not the player's try at a drag.
        following_ = player && player->Listening() && swipes && !swipes->Blocked() &&
                     !UiLayout::ButtonAt(scene, at, screen);
        inTop_ = at.y > float(limit);
        pressedAt_ = at;
    } else if (following_ && (input.GetHeld() || input.GetUp())) {
        const Vec3 from = scene.camera.ScreenToWorldPoint({pressedAt_.x, pressedAt_.y, 0});
        const Vec3 to = scene.camera.ScreenToWorldPoint({input.Position().x, input.Position().y, 0});
        const float cancel = player ? player->cancelSwipe * player->BallScale : 0;
        const bool dragged = (from - to).SqrLength() >= cancel * cancel;
        // A drag from the top third shows it as soon as it moves; a tap when it is let go.
        if ((inTop_ && (dragged || input.GetUp())) || (input.GetUp() && !dragged)) {
            following_ = false;
            if (gm && shownTurn_ != gm->nTurn && player->Listening()) {
                shownTurn_ = gm->nTurn;
                Show();
            }
        }
        if (input.GetUp()) following_ = false;
    }
    if (life_ <= 0) return;
    life_ -= Time::unscaledDeltaTime();
    if (life_ <= 0) {
        for (SpriteRenderer* s : {zone_, edge_, plate_}) s->Object().SetActive(false);
        label_->Object().SetActive(false);
        return;
    }
    Draw();
}

void DragStartHint::Show() {
    life_ = duration;
    for (SpriteRenderer* s : {zone_, edge_, plate_}) s->Object().SetActive(true);
    label_->Object().SetActive(true);
    const std::string& text = text_.Text();
    if (label_->text != text) label_->text.assign(text);
    Draw();
}

void DragStartHint::Draw() {
    const std::optional<PlayfieldEdges> e = PlayfieldEdges::Of(GameState::instance);
    if (!e) return;
    const Scene& scene = GetScene();
    const float limit = float((scene.camera.pixelHeight / 3) * 2);
    const float top = scene.camera.ScreenToWorldPoint({0, limit, 0}).y;
    const float s = e->step;
    const float strength = std::min(1.0f, life_ / (duration / 3));
    // The lit part: from the line the swipe input draws down to the floor; a drag may start below that too.
    const float height = std::max(0.0f, top - e->floor);
    zone_->Object().SetWorldPosition({e->CentreX(), e->floor + height / 2, 0});
    zone_->Object().SetLocalScale({e->Width(), height, 1});
    zone_->color = {1, 1, 1, 0.10f * strength};
    edge_->Object().SetWorldPosition({e->CentreX(), top, 0});
    edge_->Object().SetLocalScale({e->Width(), s * 0.06f, 1});
    edge_->color = {color.r, color.g, color.b, 0.9f * strength};
    label_->height = FittedHeight(label_->text, s * 0.45f, e->Width() - s * 0.4f);
    label_->color = {color.r, color.g, color.b, 0.95f * strength};
    const Vec3 at{e->CentreX(), top - s * 0.7f, 0};
    label_->Object().SetWorldPosition(at);
    plate_->Object().SetWorldPosition(at);
    const float plateWidth = std::min(e->Width(), EstimatedWidth(label_->text, label_->height) + s * 0.6f);
    plate_->Object().SetLocalScale({plateWidth, label_->height * 1.9f, 1});
    plate_->color = {plateColor.r, plateColor.g, plateColor.b, plateColor.a * strength};
}

}  // namespace Ostrelle::Tarvix
