// Turns the primary pointer into swipe events in world coordinates, ignoring the top third of the screen.
#pragma once

#include "common/Component.h"
#include "common/Event.h"
#include "common/Math.h"

namespace Ostrelle::Tarvix {

class InputManager : public Common::Component {
public:
    static inline InputManager* Instance = nullptr;

    // Class-wide: listeners add themselves without holding the instance.
    static inline Common::Event<Common::Vec3> OnSwipeStarted;  // world position of the press
    static inline Common::Event<Common::Vec3> OnSwipe;         // swipe vector: start minus current point
    static inline Common::Event<Common::Vec3> OnSwipeEnded;    // swipe vector at release

    Common::Vec3 startPosition;
    bool BLOCK_INPUT = false;

    ~InputManager() override;
    void Awake() override;
    void Update() override;
};

}  // namespace Ostrelle::Tarvix
