// A sprite on a child object of its own, for the playfield's looks: made at start, shown when needed.
#pragma once

#include "common/Scene.h"
#include "common/SceneObject.h"
#include "common/Sprite.h"

namespace Ostrelle::Tarvix {

inline Common::SpriteRenderer* LookSprite(Common::SceneObject& parent, const char* name, Common::Shape shape,
                                          int order, bool shown = false) {
    Common::SceneObject* o = parent.GetScene().CreateObject(name, &parent);
    auto* sprite = o->AddComponent<Common::SpriteRenderer>();
    sprite->shape = shape;
    sprite->order = order;
    o->SetActive(shown);
    return sprite;
}

}  // namespace Ostrelle::Tarvix
