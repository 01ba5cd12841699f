/*
 * Reaches the current scene's camera for reading and framing, and cuts wide views down to a
 * centred portrait part.
 */
#include "flow/CameraTools.h"

#include "common/Scene.h"

namespace Ostrelle::Tarvix {

using Common::FloatRect;

FloatRect CameraTools::GetScreenRect() {
    const Common::Scene* scene = Common::Scene::Current();
    return scene ? scene->camera.VisibleRect() : FloatRect{};
}

FloatRect CameraTools::PortraitPart(const FloatRect& visible) {
    const float widest = visible.height * kLayoutAspect;
    if (!(visible.width > widest)) return visible;
    // A 1000 by 1600 view has widest = 900, so 50 is cut from each side.
    return {visible.x + (visible.width - widest) / 2, visible.y, widest, visible.height};
}

void CameraTools::Frame(const FloatRect& rect) {
    if (Common::Scene* scene = Common::Scene::Current()) scene->camera.Frame(rect);
}

}  // namespace Ostrelle::Tarvix
