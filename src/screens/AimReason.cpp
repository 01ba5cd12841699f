#include "screens/AimReason.h"

#include "common/Scene.h"
#include "flow/GameState.h"
#include "launcher/InputManager.h"
#include "screens/PlayfieldEdges.h"

namespace Ostrelle::Tarvix {

using namespace Common;

AimReason::~AimReason() {
    InputManager::OnSwipeStarted.Remove<&AimReason::OnAimStarted>(this);
    InputManager::OnSwipe.Remove<&AimReason::OnAim>(this);
    InputManager::OnSwipeEnded.Remove<&AimReason::OnAimEnded>(this);
    if (instance == this) instance = nullptr;
}

void AimReason::Awake() {
    instance = this;
    SceneObject* o = GetScene().CreateObject("AimReasonLabel", &Object());
    label_ = o->AddComponent<TextLabel>();
    label_->bold = true;
    label_->order = 30;
    label_->text.reserve(160);  // the longest reason in any language, so a switch of reason allocates nothing
    o->SetActive(false);
    InputManager::OnSwipeStarted.Add<&AimReason::OnAimStarted>(this);
    InputManager::OnSwipe.Add<&AimReason::OnAim>(this);
    InputManager::OnSwipeEnded.Add<&AimReason::OnAimEnded>(this);
}

void AimReason::Update() {
    // Looked up in the frame after a language switch, not in the middle of a later aim.
    flat_.Text();
    wall_.Text();
    // A release in the top third reaches no swipe listener, and a dialog may open mid-drag.
    if (!GetScene().input.GetHeld() && !GetScene().input.GetDown()) aiming_ = false;
    if (shown_ != AimRefusal::None && (!GetScene().input.GetHeld() || !GetScene().dialogs.Empty()))
        Show(AimRefusal::None, {});
}

void AimReason::OnAimStarted(Vec3) {
    aiming_ = true;
    Show(AimRefusal::None, {});
}

void AimReason::OnAimEnded(Vec3) {
    aiming_ = false;
    Show(AimRefusal::None, {});
}

void AimReason::OnAim(Vec3 swipe) {
    const GameState* gm = GameState::instance;
    const Player* player = gm ? gm->player : nullptr;
    // Only the aim the launcher is taking: between volleys, and not a tap (no line, nothing to explain).
    if (!aiming_ || !player || !player->Listening() || swipe.SqrLength() <= 0) {
        Show(AimRefusal::None, {});
        return;
    }
    const AimRefusal why = player->Refusal(swipe);
    Show(why == AimRefusal::Flat || why == AimRefusal::Wall ? why : AimRefusal::None, swipe);
}

void AimReason::Show(AimRefusal why, Vec3 swipe) {
    if (!label_) return;
    const std::optional<PlayfieldEdges> edges = PlayfieldEdges::Of(GameState::instance);
    if (why == AimRefusal::None || !edges) {
        shown_ = AimRefusal::None;
        label_->Object().SetActive(false);
        return;
    }
    const std::string& text = why == AimRefusal::Flat ? flat_.Text() : wall_.Text();
    if (shown_ != why || label_->text != text) label_->text.assign(text);
    shown_ = why;
    label_->color = color;
    label_->height = FittedHeight(label_->text, height * edges->step, edges->Width() - edges->step * 0.4f);
    // Above the launcher and to the side the line does not take, inside the walls.
    const float side = swipe.x > 0 ? -1.0f : 1.0f;
    const float width = EstimatedWidth(label_->text, label_->height);
    const float x = edges->ClampedX(edges->launcher.x + side * (width / 2 + edges->step * 0.4f), width);
    label_->Object().SetWorldPosition({x, edges->launcher.y + edges->step * 1.1f, 0});
    label_->Object().SetActive(true);
}

}  // namespace Ostrelle::Tarvix
