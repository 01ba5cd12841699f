/*
 * Keeps dormant copies of a template as children of an inactive holder, so the number waiting is
 * simply the holder's child count. SetUp must come first. Fill tops the holder up and reserves
 * room by what the new copies contain, and Take revives the first child or instantiates a copy
 * when none waits.
 */
#include "common/Stock.h"

#include <cstdint>

#include "common/Physics2D.h"
#include "common/Scene.h"

namespace Ostrelle::Common {

namespace {
struct Counts {
    std::size_t components = 0, colliders = 0;
    std::uint32_t layers = 0;  // of the colliders
};
void Count(const SceneObject& obj, Counts& n) {
    for (const auto& c : obj.Components()) {
        ++n.components;
        if (dynamic_cast<const Collider2D*>(c.get())) {
            ++n.colliders;
            n.layers |= LayerBit(obj.layer);
        }
    }
    for (const auto& child : obj.Children()) Count(*child, n);
}
}  // namespace

void Stock::SetUp(Scene& scene, Template tmpl, SceneObject* parent) {
    scene_ = &scene;
    tmpl_ = std::move(tmpl);
    parent_ = parent;
}

void Stock::Fill(std::size_t count) {
    if (!scene_ || Waiting() >= count) return;
    if (!holder_) {
        holder_ = scene_->CreateObject(tmpl_.name + " made ahead", parent_);
        holder_->SetActive(false);
    }
    // The early return leaves Waiting() below count, so this unsigned subtraction cannot wrap: 3
    // waiting of 8 gives 5.
    const std::size_t more = count - holder_->ChildCount();
    holder_->ReserveChildren(count);
    Counts n;
    for (std::size_t i = 0; i < more; ++i) Count(*scene_->MakeAhead(tmpl_, holder_), n);
    scene_->MakeRoom(more, n.components);
    scene_->Physics().ReserveBodies(n.colliders, n.layers);
}

std::size_t Stock::Waiting() const { return holder_ ? holder_->ChildCount() : 0; }

SceneObject* Stock::Take() {
    if (Waiting() > 0) return scene_->Revive(holder_->Child(0), tmpl_);
    return scene_->Instantiate(tmpl_);
}

}  // namespace Ostrelle::Common
