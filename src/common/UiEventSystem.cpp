/*
 * Turns press and release into clicks: a press records the button under the pointer in UiButton's
 * shared held slot, and the release clicks it if that same button is hit again.
 */
#include "common/UiEventSystem.h"

#include "common/Scene.h"
#include "common/UiButton.h"
#include "common/UiLayout.h"

namespace Ostrelle::Common {

void UiEventSystem::Update() {
    const Scene& scene = GetScene();
    const PointerInput& input = scene.input;
    if (!input.GetDown() && !input.GetUp()) return;
    const Vec2 screen{float(scene.camera.pixelWidth), float(scene.camera.pixelHeight)};
    UiButton* hit = UiLayout::ButtonAt(scene, input.Position(), screen);
    // An open dialog takes every tap: nothing beneath it may act.
    if (hit && !scene.dialogs.Reachable(hit->Object())) hit = nullptr;
    if (input.GetDown()) {
        UiButton::SetHeld(hit);
        return;
    }
    UiButton* held = UiButton::Held();
    // Cleared first, so a listener run by Click finds nothing held.
    UiButton::SetHeld(nullptr);
    if (held && held == hit) held->Click();
}

}  // namespace Ostrelle::Common
