// Something a ball can hit and break.
#pragma once

#include "common/Event.h"

namespace Ostrelle::Tarvix {

class Ball;
class IHitableByBall;

// Raised with the thing that broke.
using OnDestroyedEventHandler = Common::Event<IHitableByBall*>;

class IHitableByBall {
public:
    virtual ~IHitableByBall() = default;
    virtual void AddOnDestroyedByBall(void* target, OnDestroyedEventHandler::Thunk listener) = 0;
    virtual void RemoveOnDestroyedByBall(void* target, OnDestroyedEventHandler::Thunk listener) = 0;
    virtual void BallHit(Ball& ball) = 0;
};

}  // namespace Ostrelle::Tarvix
