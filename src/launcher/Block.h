// A numbered brick: every hit lowers the number and scores; at zero it breaks and goes back to its pool.
#pragma once

#include <cstdint>
#include <vector>

#include "common/Component.h"
#include "common/Math.h"
#include "common/Routine.h"
#include "common/Sprite.h"
#include "launcher/IHitableByBall.h"

namespace Ostrelle::Tarvix {

class Block final : public Common::Component, public IHitableByBall {
public:
    Common::SpriteRenderer* spriteRenderer =
        nullptr;  // on a child object, so the punch leaves the number alone
    Common::TextLabel* number = nullptr;
    // A white copy of the sprite's shape over it (a child of the sprite, so it punches with it): lit at a
    // hit, faded out by the end of the punch. A look only.
    Common::SpriteRenderer* flash = nullptr;
    static constexpr float kFlashAlpha = 0.7f;
    int Type = 0;
    Common::Vec3 startScale;
    OnDestroyedEventHandler OnDestroyedByBall;
    int _count = 0;
    int colorStep = 0;
    const std::vector<Common::Rgba>* colors = nullptr;  // the controller's palette, not a copy

    // The number's look (scene settings of the template), in the brick's own units before its scale: the
    // height of a one-digit number, and for a triangle the turn of its filled corner, where the number sits.
    float numberHeight = 0.42f;
    bool numberInCorner = false;
    float cornerDegrees = 0;
    // Width of one digit per unit of label height in the bold face (tabular figures), and the share of that
    // height the digits' ink takes; a test holds the font to them.
    static constexpr float kDigitWidth = 0.75f;
    static constexpr float kInkShare = 0.8f;
    // The inside of the drawn sprite less a margin: a square's usable width, a triangle's legs and
    // hypotenuse.
    static constexpr float kSquareRoom = 0.76f;
    static constexpr float kLegInset = 0.43f;       // the legs at -0.46, less a margin
    static constexpr float kHypotenuseGap = 0.04f;  // x + y stays this far below the hypotenuse (x + y = 0)
    static constexpr float kCornerSeat = -0.2f;     // a short number's centre on both axes

    void Awake() override;
    void OnDisable() override;

    int Count() const { return _count; }
    void SetCountProperty(int value);  // the Count setter: stores and shows, colour untouched
    Common::Rgba Color() const;
    void SetColor(const Common::Rgba& c);

    void SetCount(int count);
    // Sizes and places the number so that it fits inside the brick however many digits it has.
    void FitNumber(std::size_t digits);
    void SetColors(const std::vector<Common::Rgba>& palette, int step);
    Common::Rgba GetColorFromCount(int count) const;
    void ReSet();
    Common::Routine DOPunchScaleCoroutine(float amplitude, float time);
    // The flash's strength t seconds after the latest hit, for a punch of this length.
    static float FlashAlpha(double sinceHit, float punchTime);

    void AddOnDestroyedByBall(void* target, OnDestroyedEventHandler::Thunk listener) override;
    void RemoveOnDestroyedByBall(void* target, OnDestroyedEventHandler::Thunk listener) override;
    void BallHit(Ball& ball) override;

private:
    void ShowFlash(float punchTime);
    struct Fit {
        std::size_t digits = 0;
        float height = 0;
        bool inCorner = false;
        float degrees = 0;
        bool operator==(const Fit&) const = default;
    };
    Fit fitted_;           // what the number was last sized and placed for
    double lastHit_ = -1;  // game time of the latest hit: overlapping punches all fade the same flash
    // The running punch (one at a time; a hit starts it over): its shape, how far into its half it is, and
    // the frame of its latest step.
    bool StepPunch();  // false: it is over
    bool punching_ = false;
    bool punchGrowing_ = false;
    float punchAmplitude_ = 0, punchTime_ = 0, punchElapsed_ = 0;
    std::uint64_t punchFrame_ = 0;
};

}  // namespace Ostrelle::Tarvix
