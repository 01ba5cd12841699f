// A numbered brick: every hit lowers the number and scores; at zero it breaks and goes back to its pool.
#pragma once

#include <vector>

#include "common/Component.h"
#include "common/Math.h"
#include "common/Routine.h"
#include "common/Sprite.h"
#include "launcher/IHitableByBall.h"

namespace Ostrelle::Tarvix {

class Block : public Common::Component, public IHitableByBall {
public:
    Common::SpriteRenderer* spriteRenderer =
        nullptr;  // on a child object, so the punch leaves the number alone
    Common::TextLabel* number = nullptr;
    int Type = 0;
    Common::Vec3 startScale;
    OnDestroyedEventHandler OnDestroyedByBall;
    int _count = 0;
    int colorStep = 0;
    const std::vector<Common::Rgba>* colors = nullptr;  // the controller's palette, not a copy

    void Awake() override;
    void OnDisable() override;

    int Count() const { return _count; }
    void SetCountProperty(int value);  // the Count setter: stores and shows, colour untouched
    Common::Rgba Color() const;
    void SetColor(const Common::Rgba& c);

    void SetCount(int count);
    void SetColors(const std::vector<Common::Rgba>& palette, int step);
    Common::Rgba GetColorFromCount(int count) const;
    void ReSet();
    Common::Routine DOPunchScaleCoroutine(float amplitude, float time);

    void AddOnDestroyedByBall(void* target, OnDestroyedEventHandler::Thunk listener) override;
    void RemoveOnDestroyedByBall(void* target, OnDestroyedEventHandler::Thunk listener) override;
    void BallHit(Ball& ball) override;
};

}  // namespace Ostrelle::Tarvix
