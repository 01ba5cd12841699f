// The scene tree as JSON, for --dump-scene: every object with name, tag, layer, active (its own flag),
// world position, local scale, the box collider's size when it has one, and its children.
#pragma once

#include <string>

#include "common/Scene.h"

namespace Ostrelle::Tarvix {

class SceneJson {
public:
    static std::string Write(const Common::Scene& scene);
    // A JSON string literal, quotes included.
    static std::string Quote(std::string_view text);
};

}  // namespace Ostrelle::Tarvix
