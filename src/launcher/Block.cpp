#include "launcher/Block.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/SceneObject.h"
#include "common/Time.h"
#include "flow/GameManager.h"
#include "flow/Recover.h"
#include "screens/PlayfieldFx.h"

namespace Ostrelle::Tarvix {

using namespace Common;

void Block::Awake() {
    // Taken once: a brick reused from its pool keeps the scale it was made with.
    if (spriteRenderer) startScale = spriteRenderer->Object().LocalScale();
}

// A brick broken in the middle of its punch stops the punch with it; one taken from the pool must look new.
void Block::OnDisable() {
    if (spriteRenderer) spriteRenderer->Object().SetLocalScale(startScale);
    if (flash) flash->color.a = 0;
}

float Block::FlashAlpha(double sinceHit, float punchTime) {
    if (sinceHit < 0 || sinceHit + Time::kEpsilon >= punchTime) return 0;
    const float left = 1 - float(sinceHit) / punchTime;
    return kFlashAlpha * left * left;  // bright at once, most of it gone by the punch's middle
}

void Block::ShowFlash(float punchTime) {
    if (flash) flash->color.a = FlashAlpha(Time::time() - lastHit_, punchTime);
}

void Block::SetCountProperty(int value) {
    _count = value;
    SetCount(value);
}

Rgba Block::Color() const { return spriteRenderer ? spriteRenderer->color : Rgba{}; }

void Block::SetColor(const Rgba& c) {
    if (spriteRenderer) spriteRenderer->color = c;
}

void Block::SetCount(int count) {
    if (!number) return;
    number->text = std::to_string(count);
    FitNumber(number->text.size());
}

void Block::FitNumber(std::size_t digits) {
    if (!number || digits == 0) return;
    // Size and place follow from these alone: most hits keep the number's length.
    const Fit fit{digits, numberHeight, numberInCorner, cornerDegrees};
    if (fit == fitted_) return;
    fitted_ = fit;
    const float n = float(digits);
    SceneObject& label = number->Object();
    if (!numberInCorner) {
        number->height = std::min(numberHeight, kSquareRoom / (n * kDigitWidth));
        return;
    }
    // The ink box (w by h) stands in the right-angled corner; its far corner must stay under the hypotenuse:
    // w + h <= 2 * inset - gap.
    const float room = 2 * kLegInset - kHypotenuseGap;
    const float height = std::min(numberHeight, room / (n * kDigitWidth + kInkShare));
    number->height = height;
    const float w = n * kDigitWidth * height, h = kInkShare * height;
    // Where it always sat when that fits; pushed towards the corner along the diagonal as it grows.
    const float slack = std::max(0.0f, (room - w - h) * 0.5f);
    auto place = [&](float size) {
        const float tight = -kLegInset + size * 0.5f;
        return std::max(tight, std::min(kCornerSeat, tight + slack));
    };
    // The text stays upright while the corner turns: a quarter turn swaps the box's sides in the base frame.
    const bool quarter = int(std::lround(cornerDegrees / 90)) % 2 != 0;
    const Vec2 centre{place(quarter ? h : w), place(quarter ? w : h)};
    const float r = cornerDegrees * kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    label.SetLocalPosition({centre.x * c - centre.y * s, centre.x * s + centre.y * c, 0});
}

void Block::SetColors(const std::vector<Rgba>& palette, int step) {
    colors = &palette;
    colorStep = step;
    SetColor(GetColorFromCount(_count));
}

Rgba Block::GetColorFromCount(int count) const {
    if (!colors || colors->empty()) return Rgba{};
    const std::vector<Rgba>& c = *colors;
    const std::size_t n = c.size();
    for (std::size_t k = 1; k < n; ++k) {
        if (count < colorStep * int(k)) {
            // The fraction is count / step for every span, not the position inside the span.
            return Rgba::Lerp(c[k - 1], c[k], float(count) / float(colorStep));
        }
    }
    return c[n - 1];
}

void Block::ReSet() {
    SetCount(_count);
    SetColor(GetColorFromCount(_count));
}

bool Block::StepPunch() {
    const float h = punchTime_ * 0.5f;
    while (!(punchElapsed_ < h)) {
        if (punchGrowing_) return false;
        punchGrowing_ = true;
        punchElapsed_ = 0;
    }
    punchElapsed_ += Time::deltaTime();
    const float k = std::clamp(punchElapsed_ / h, 0.0f, 1.0f);
    const Vec3 small = startScale * (1 - punchAmplitude_);
    spriteRenderer->Object().SetLocalScale(punchGrowing_ ? small + (startScale - small) * k
                                                         : startScale + (small - startScale) * k);
    ShowFlash(punchTime_);
    punchFrame_ = Time::frameCount();
    return true;
}

Routine Block::DOPunchScaleCoroutine(float amplitude, float time) {
    // Cleared however the routine ends, stopped with its object too.
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(punching_);
    punchAmplitude_ = amplitude;
    punchTime_ = time;
    punchElapsed_ = 0;
    punchGrowing_ = false;
    while (StepPunch()) {
        do {
            co_await NextFrame{};
        } while (punchFrame_ == Time::frameCount());  // a hit took this frame's step already
    }
    spriteRenderer->Object().SetLocalScale(startScale);
    ShowFlash(time);
}

void Block::AddOnDestroyedByBall(void* target, OnDestroyedEventHandler::Thunk listener) {
    OnDestroyedByBall.AddRaw(target, listener);
}

void Block::RemoveOnDestroyedByBall(void* target, OnDestroyedEventHandler::Thunk listener) {
    OnDestroyedByBall.RemoveRaw(target, listener);
}

void Block::BallHit(Ball& /*ball*/) {
    _count -= 1;
    if (GameManager::instance) GameManager::instance->AddScore();
    SetCount(_count);
    SetColor(GetColorFromCount(_count));
    lastHit_ = Time::time();
    // One punch at a time: a second routine would write the same scales as this one started over, after it.
    if (punching_) {
        punchElapsed_ = 0;
        punchGrowing_ = false;
        StepPunch();  // its first step at once, as a new routine's
    } else if (spriteRenderer) {
        StartRoutine(DOPunchScaleCoroutine(0.1f, 0.1f));
    }
    if (_count > 0) return;

    OnDestroyedByBall.Raise(this);
    if (PlayfieldFx* fx = PlayfieldFx::instance)
        fx->Burst(Object().WorldPosition(), Color(), std::fabs(Object().WorldScale().x));
    Recover::TakeOutOfGrid(&Object());
}

}  // namespace Ostrelle::Tarvix
