#include "screens/LossFlash.h"

#include <cmath>

#include "common/Scene.h"
#include "common/Time.h"
#include "flow/Constants.h"
#include "flow/GameState.h"
#include "launcher/Block.h"
#include "screens/LookSprite.h"
#include "screens/TakeShot.h"

namespace Ostrelle::Tarvix {

using namespace Common;

LossFlash::~LossFlash() {
    if (instance == this) instance = nullptr;
}

void LossFlash::Awake() {
    instance = this;
    for (int i = 0; i < overlayCount; ++i) {
        // Over the brick's fill; its number, a label, still reads on top.
        overlays_.push_back(LookSprite(Object(), "LossOverlay", Shape::Rect, 5));
    }
    killers_.reserve(std::size_t(overlayCount));
}

void LossFlash::Lost() {
    Hide();
    const GameState* gm = GameState::instance;
    if (!gm) return;
    // The loss probe starts from the oldest brick; every brick of its row stands as low.
    const SceneObject* oldest = nullptr;
    for (const SceneObject* o : gm->gameObjsList)
        if (o->tag != Constants::PICKABLE_TAG) {
            oldest = o;
            break;
        }
    if (!oldest) return;
    const float y = oldest->WorldPosition().y;
    for (SceneObject* o : gm->gameObjsList) {
        if (killers_.size() >= overlays_.size()) break;
        if (o->tag == Constants::PICKABLE_TAG || !o->GetComponent<Block>()) continue;
        if (std::fabs(o->WorldPosition().y - y) < gm->stepX * 0.5f) killers_.push_back(o);
    }
    const Plus::TakeShot* shot = Plus::TakeShot::Instance();
    waiting_ = shot && shot->HasTarget();
    picturesBefore_ = shot ? shot->Pictures() : 0;
    clock_ = waiting_ ? -1 : 0;
    waited_ = 0;
}

void LossFlash::Hide() {
    for (SpriteRenderer* s : overlays_) s->Object().SetActive(false);
    killers_.clear();
    waiting_ = false;
    clock_ = -1;
}

int LossFlash::Flashing() const {
    int n = 0;
    for (const SpriteRenderer* s : overlays_) n += s->Object().ActiveSelf() ? 1 : 0;
    return n;
}

void LossFlash::Update() {
    if (waiting_) {
        const Plus::TakeShot* shot = Plus::TakeShot::Instance();
        // A capture that fails draws no picture: after a few frames' worth the flash goes on without it.
        waited_ += Time::deltaTime();
        if (shot && shot->HasTarget() && shot->Pictures() == picturesBefore_ && waited_ < kPictureWait)
            return;
        // The picture was drawn at the end of an earlier frame: from this one on the flash is not in it.
        waiting_ = false;
        clock_ = 0;
    }
    if (clock_ < 0) return;
    clock_ += Time::deltaTime();
    if (clock_ >= duration) {
        Hide();
        return;
    }
    // On and off, starting on, strongest at each blink's middle.
    const float phase = std::fmod(clock_ / duration * blinks, 1.0f);
    const float alpha = phase < 0.6f ? 0.85f * std::sin(phase / 0.6f * kPi) : 0;
    for (std::size_t i = 0; i < overlays_.size(); ++i) {
        SpriteRenderer* overlay = overlays_[i];
        SceneObject& o = overlay->Object();
        const Block* block = i < killers_.size() ? killers_[i]->GetComponent<Block>() : nullptr;
        // The grid is parked at the game over: a brick back in its pool is not shown.
        if (!block || !block->spriteRenderer || !killers_[i]->ActiveInHierarchy()) {
            o.SetActive(false);
            continue;
        }
        const SpriteRenderer& fill = *block->spriteRenderer;
        const SceneObject& f = fill.Object();
        overlay->shape = fill.shape;
        overlay->cornerRadius = fill.cornerRadius;
        overlay->color = {color.r, color.g, color.b, alpha};
        o.SetWorldPosition(f.WorldPosition());
        o.SetLocalRotation(f.WorldRotation());
        o.SetLocalScale(f.WorldScale());
        o.SetActive(true);
    }
}

}  // namespace Ostrelle::Tarvix
