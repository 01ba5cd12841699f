#include "launcher/InputManager.h"

#include "common/Scene.h"

namespace Ostrelle::Tarvix {

using namespace Common;

InputManager::~InputManager() {
    if (Instance == this) Instance = nullptr;
}

void InputManager::Awake() { Instance = this; }

void InputManager::Update() {
    if (BLOCK_INPUT) return;

    Scene& scene = GetScene();
    const PointerInput& input = scene.input;
    const Vec2 pointer = input.Position();
    // The top third belongs to the HUD; integer division first, as the limit is a whole pixel count.
    const int limit = (scene.camera.pixelHeight / 3) * 2;
    if (pointer.y > float(limit)) return;

    const Vec3 screen{pointer.x, pointer.y, 0};
    if (input.GetDown()) {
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
