#include "screens/FirstVolleyHint.h"

#include <algorithm>
#include <cmath>

#include "common/Scene.h"
#include "common/Services.h"
#include "common/Time.h"
#include "flow/GameState.h"
#include "launcher/Player.h"
#include "screens/LookSprite.h"
#include "screens/PlayfieldEdges.h"
#include "screens/RecallManager.h"

namespace Ostrelle::Tarvix {

using namespace Common;

namespace {
// 0 to 1 over [from, to], eased at both ends.
float Ease(float t, float from, float to) {
    const float x = std::clamp((t - from) / (to - from), 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}
}  // namespace

FirstVolleyHint::~FirstVolleyHint() {
    if (instance == this) instance = nullptr;
}

void FirstVolleyHint::Awake() {
    instance = this;
    root_ = GetScene().CreateObject("HintLook", &Object());
    // Over the bricks and the burst pieces.
    for (int i = 0; i < dotCount; ++i)
        dots_.push_back(LookSprite(*root_, "HintDot", Shape::Circle, 40, true));
    press_ = LookSprite(*root_, "HintPress", Shape::Ring, 41, true);
    press_->ringWidth = 0.12f;
    finger_ = LookSprite(*root_, "HintFinger", Shape::RoundedRect, 42, true);
    finger_->cornerRadius = 0.5f;
    tip_ = LookSprite(*root_, "HintTip", Shape::Circle, 43, true);
    label_ = GetScene().CreateObject("HintText", root_)->AddComponent<TextLabel>();
    label_->bold = true;
    label_->order = 40;
    label_->text.reserve(160);  // the longest text in any language
    root_->SetActive(false);
}

void FirstVolleyHint::Start() { done_ = Services::Store().GetInt(kStoreKey, 0) != 0; }

void FirstVolleyHint::Passed() {
    if (!done_) Services::Store().SetInt(kStoreKey, 1);
    done_ = true;
    Show(false);
}

bool FirstVolleyHint::Showing() const { return root_ && root_->ActiveSelf(); }

void FirstVolleyHint::Show(bool shown) {
    if (root_ && root_->ActiveSelf() != shown) root_->SetActive(shown);
}

void FirstVolleyHint::Update() {
    if (done_) return;
    const GameState* gm = GameState::instance;
    const Player* player = gm ? gm->player : nullptr;
    if (player && player->InFlight()) {
        Passed();
        return;
    }
    const Scene& scene = GetScene();
    const RecallManager* recall = RecallManager::instance;
    const bool prompt = recall && recall->UI && recall->UI->ActiveSelf();
    const std::optional<PlayfieldEdges> edges = PlayfieldEdges::Of(gm);
    // Between volleys only, and out of the way of a drag or a dialog.
    if (!edges || !player->Listening() || !scene.dialogs.Empty() || scene.input.GetHeld() || prompt) {
        Show(false);
        clock_ = 0;
        return;
    }
    Show(true);
    clock_ = std::fmod(clock_ + Time::deltaTime(), cycle);
    Animate(*edges);
}

void FirstVolleyHint::Animate(const PlayfieldEdges& e) {
    const float s = e.step, t = clock_;
    // The press above the launcher, the drag back down and to the right: the shot goes up and to the left.
    // The drag ends with the whole finger (a step and a tenth below its tip) still above the floor's line,
    // clear of the ball count in the margin under it.
    const Vec3 pulled{e.launcher.x + s * 1.4f, e.floor + s * 1.4f, 0};
    const Vec3 press = pulled - Vec3{s * 1.1f, -s * 2.0f, 0};
    const float appear = Ease(t, 0.0f, 0.3f);
    const float down = Ease(t, 0.35f, 0.5f);
    const float drag = Ease(t, 0.5f, 1.5f);
    const float lift = Ease(t, 1.85f, 2.15f);
    const Vec3 at = Vec3::Lerp(press, pulled, drag) + Vec3{0, s * 0.4f * lift, 0};
    const float fade = appear * (1 - lift);

    const Vec3 pointing = Vec3{-0.35f, 1, 0}.Normalized();  // up and to the left, as a right hand's finger
    tip_->Object().SetWorldPosition(at);
    tip_->Object().SetLocalScale(Vec3{0.42f, 0.42f, 1} * (s * (1 - 0.08f * down * (1 - lift))));
    tip_->color = {fingerColor.r, fingerColor.g, fingerColor.b, 0.95f * fade};
    finger_->Object().SetWorldPosition(at - pointing * (s * 0.55f));
    finger_->Object().SetLocalRotation(std::atan2(pointing.y, pointing.x) * kRad2Deg - 90);
    finger_->Object().SetLocalScale({s * 0.42f, s * 1.1f, 1});
    finger_->color = tip_->color;
    // The ring of the press: held while dragging, widening away at the release.
    const float held = down * (1 - Ease(t, 1.85f, 2.0f));
    press_->Object().SetWorldPosition(at);
    press_->Object().SetLocalScale(Vec3{0.8f, 0.8f, 1} * (s * (1 + 0.8f * lift)));
    press_->color = {1, 1, 1, 0.75f * std::max(held, (1 - lift) * Ease(t, 1.85f, 1.9f))};

    // The dotted line the drag aims, from the launcher, growing with the pull and gone at the release.
    const Vec3 pull = press - at;
    const float length = pull.Length() * 2.2f;
    const Vec3 d = pull.Length() > 1e-6f ? pull * (1 / pull.Length()) : Vec3{0, 1, 0};
    const float spacing = s * 0.55f;
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        SpriteRenderer* dot = dots_[i];
        const float along = spacing * float(i + 1);
        const Vec3 p = e.launcher + d * along;
        const bool inside = along <= length && p.x > e.left + s * 0.1f && p.x < e.right - s * 0.1f;
        dot->Object().SetWorldPosition(p);
        dot->Object().SetLocalScale(Vec3{0.2f, 0.2f, 1} * s);
        dot->color = {1, 1, 1, inside ? 0.9f * (1 - lift) * drag : 0};
    }

    const std::string& text = text_.Text();
    if (label_->text != text) label_->text.assign(text);
    label_->height = FittedHeight(label_->text, s * 0.5f, e.Width() - s * 0.4f);
    label_->color = {textColor.r, textColor.g, textColor.b, 0.95f};
    const float width = EstimatedWidth(label_->text, label_->height);
    label_->Object().SetWorldPosition({e.ClampedX(e.CentreX(), width), e.floor + s * 4.8f, 0});
}

}  // namespace Ostrelle::Tarvix
