// Turns the primary pointer into swipe events in world coordinates, ignoring the top third of the screen.
// Deaf while BLOCK_INPUT is set or any dialog of the scene's dialog stack is open. A press that lands on a
// button, or comes while deaf, is a tap and not a swipe: nothing of it reaches the launcher, not even the
// release that may come after the dialog has closed.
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
    bool BLOCK_INPUT = false;  // a manual switch; dialogs block through the scene's dialog stack

    // Whether the swipe input is deaf this frame.
    bool Blocked() const;

    ~InputManager() override;
    void Awake() override;
    void Update() override;

private:
    bool tapInProgress_ = false;  // the pointer went down on a button or while deaf; ignored until released
};

}  // namespace Ostrelle::Tarvix
