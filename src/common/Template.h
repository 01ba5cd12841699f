// A template is a named recipe for a fresh object tree (the engine's prefab). Scene::Instantiate runs it.
#pragma once

#include <functional>
#include <string>

#include "common/Math.h"

namespace Ostrelle::Common {

class SceneObject;

struct Template {
    std::string name;
    Vec3 localScale = Vec3::One();
    Vec3 position;  // where a fresh copy appears, in world space
    // Adds the components and children of the copy to root; root already carries name, scale and position.
    std::function<void(SceneObject& root)> build;
};

}  // namespace Ostrelle::Common
