/*
 * Passes the pointer's state through a row of gates each frame: blocked, tap still to be ignored,
 * top third, button under the press. What gets through becomes one of the swipe events. The press
 * point stays in startPosition in world units, and later vectors are measured from it.
 */
#include "launcher/InputManager.h"

#include "common/Scene.h"
#include "common/UiLayout.h"

namespace Ostrelle::Tarvix {

using namespace Common;

InputManager::~InputManager() {
    // A newer instance that has registered itself in Awake stays registered.
    if (Instance == this) Instance = nullptr;
}

void InputManager::Awake() { Instance = this; }

bool InputManager::Blocked() const { return BLOCK_INPUT || !GetScene().dialogs.Empty(); }

void InputManager::Update() {
    Scene& scene = GetScene();
    const PointerInput& input = scene.input;
    if (Blocked()) {
        if (input.GetDown() || input.GetHeld()) tapInProgress_ = true;
        return;
    }
    // A fresh press gets through even if the old release was never noticed, as when it came while
    // blocked.
    if (tapInProgress_ && !input.GetDown()) {
        if (input.GetUp()) tapInProgress_ = false;
        return;
    }
    tapInProgress_ = false;
    const Vec2 pointer = input.Position();
    // The top third belongs to the HUD; integer division first, as the limit is a whole pixel count.
    const int limit = (scene.camera.pixelHeight / 3) * 2;
    // A height of 1000 gives 333 * 2 = 666; drags and releases above that raise nothing either.
    if (pointer.y > float(limit)) return;

    const Vec3 screen{pointer.x, pointer.y, 0};
    if (input.GetDown()) {
        const Vec2 screenSize{float(scene.camera.pixelWidth), float(scene.camera.pixelHeight)};
        if (UiLayout::ButtonAt(scene, pointer, screenSize)) {
            tapInProgress_ = true;
            return;
        }
        startPosition = scene.camera.ScreenToWorldPoint(screen);
        OnSwipeStarted.Raise(startPosition);
        return;
    }
    if (input.GetHeld()) {
        OnSwipe.Raise(startPosition - scene.camera.ScreenToWorldPoint(screen));
        return;
    }
    if (input.GetUp()) OnSwipeEnded.Raise(startPosition - scene.camera.ScreenToWorldPoint(screen));
}

}  // namespace Ostrelle::Tarvix
