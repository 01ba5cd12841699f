#include "flow/CameraTools.h"

#include "common/Scene.h"

namespace Ostrelle::Tarvix {

Common::FloatRect CameraTools::GetScreenRect() {
    const Common::Scene* scene = Common::Scene::Current();
    return scene ? scene->camera.VisibleRect() : Common::FloatRect{};
}

}  // namespace Ostrelle::Tarvix
