// Taps on the screen layout through the real pointer path, as a finger would: press on one frame, release on
// the next, both at the middle of the object's rectangle.
#pragma once

#include <optional>
#include <string_view>

#include <gtest/gtest.h>

#include "common/Scene.h"
#include "common/SceneObject.h"
#include "common/UiLayout.h"

namespace Ostrelle::Tarvix::Testing {

inline Common::SceneObject* FindBelow(Common::SceneObject* root, std::string_view name) {
    if (!root) return nullptr;
    for (const auto& child : root->Children()) {
        if (child->name == name) return child.get();
        if (Common::SceneObject* found = FindBelow(child.get(), name)) return found;
    }
    return nullptr;
}

inline std::optional<Common::Vec2> CentreOf(const Common::SceneObject* obj) {
    if (!obj) return std::nullopt;
    const std::optional<Common::FloatRect> r = Common::UiLayout::ScreenRect(*obj);
    if (!r) return std::nullopt;
    return Common::Vec2{r->x + r->width / 2, r->y + r->height / 2};
}

inline void TapAt(Common::Scene& scene, Common::Vec2 at, double dt = 1.0 / 60.0) {
    scene.input.PushDown(at);
    scene.RunFrame(dt);
    scene.input.PushUp(at);
    scene.RunFrame(dt);
}

// False (and a test failure) when the object is not on screen.
inline bool Tap(Common::Scene& scene, const Common::SceneObject* obj) {
    const std::optional<Common::Vec2> at = CentreOf(obj);
    EXPECT_TRUE(at) << (obj ? obj->name : "(null)") << " is not on screen";
    if (!at) return false;
    TapAt(scene, *at);
    return true;
}

}  // namespace Ostrelle::Tarvix::Testing
