// Copies of one template made ahead of need, so that bringing one into play allocates nothing. They wait
// dormant (Scene::MakeAhead) under the stock's own inactive holder, and come out as fresh copies would.
#pragma once

#include <cstddef>

#include "common/Template.h"

namespace Ostrelle::Common {

class Scene;
class SceneObject;

class Stock {
public:
    // The holder is made under parent (a root when null) with the first copies.
    void SetUp(Scene& scene, Template tmpl, SceneObject* parent = nullptr);
    bool IsSetUp() const { return scene_ != nullptr; }
    const Template& Recipe() const { return tmpl_; }

    // Makes copies until `count` wait, with room for them in the scene's lists and its physics world.
    void Fill(std::size_t count);
    std::size_t Waiting() const;
    // A copy as Scene::Instantiate(Recipe()) makes it: one made ahead if one waits, else a new one.
    SceneObject* Take();

private:
    Scene* scene_ = nullptr;
    Template tmpl_;
    SceneObject* parent_ = nullptr;
    SceneObject* holder_ = nullptr;
};

}  // namespace Ostrelle::Common
