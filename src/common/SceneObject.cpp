/*
 * Keeps the tree of scene objects consistent: ownership through the child lists, the active state
 * of each node, and its place in the world. A change of active flag or parent first rewrites the
 * kept state over the subtree and only then wakes or disables components, so their hooks read
 * finished state. Transforms are stored relative to the parent and composed by walking the parent
 * chain when asked. A setter that changes a value passes the news down to the components that
 * follow transforms.
 */
#include "common/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/Scene.h"

namespace Ostrelle::Common {

namespace {
Vec3 Rotate(const Vec3& v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// A scale of zero gives 0 instead of infinity, so a point under a flattened axis maps back to 0 on
// that axis.
float SafeDiv(float a, float b) { return b != 0 ? a / b : 0; }
}  // namespace

SceneObject::SceneObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene) {}

SceneObject::~SceneObject() {
    // Children first, so a component never outlives the object it could reach through its parent.
    children_.clear();
    for (auto& c : components_) scene_->ComponentGone(c.get());
    components_.clear();
}

void SceneObject::MarkActiveInHierarchy(bool active) {
    activeInHierarchy_ = active;
    for (auto& ch : children_)
        if (ch->activeSelf_) ch->MarkActiveInHierarchy(active);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool parentActive = !parent_ || parent_->ActiveInHierarchy();
    activeSelf_ = active;
    // Under an inactive parent only the object's own flag changes; the parent's later activation
    // reads it and carries the state down.
    if (!parentActive) return;
    // The whole subtree reads its new state before the first hook runs.
    MarkActiveInHierarchy(active);
    PropagateActive(active);
}

void SceneObject::PropagateActive(bool nowActive) {
    if (nowActive) {
        scene_->WakeSubtree(*this);
        return;
    }
    // Disable top-down; children that were inactive on their own are already off.
    for (auto& c : components_) {
        // A component that has not awoken gets no OnDisable.
        if (!c->awoken_) continue;
        scene_->StopRoutines(c.get());
        c->OnDisable();
    }
    for (auto& ch : children_)
        if (ch->activeSelf_) ch->PropagateActive(false);
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Both values are read before the move, because they depend on the old chain of parents.
    const Vec3 world = WorldPosition();
    const bool wasActive = ActiveInHierarchy();

    std::unique_ptr<SceneObject> self;
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    // Ownership leaves the list before the erase, which then removes an empty pointer instead of
    // freeing this object.
    self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    (newParent ? newParent->children_ : scene_->roots_).push_back(std::move(self));
    const bool nowActive = activeSelf_ && (!newParent || newParent->ActiveInHierarchy());
    // A subtree coming into the active tree tells the scene as it wakes; one leaving it is filtered out.
    if (wasActive && nowActive) scene_->StepListsChanged();
    if (nowActive != wasActive) MarkActiveInHierarchy(nowActive);

    if (followed_) {
        // MarkFollowed stops at the first marked object, so the mark must be cleared here for the
        // walk to reach the new parents.
        followed_ = false;
        MarkFollowed();  // its new parents too
    }
    if (worldPositionStays)
        SetWorldPosition(world);
    else
        Moved(true);
    // Hooks run last, when parent, active state and position are all settled.
    if (wasActive != nowActive) PropagateActive(nowActive);
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
    for (const auto& c : children_)
        if (c->name == childName) return c.get();
    return nullptr;
}

bool SceneObject::IsDescendantOf(const SceneObject* other) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == other) return true;
    return false;
}

Vec3 SceneObject::TransformPoint(const Vec3& local) const {
    Vec3 p = local;
    // Each level scales, then rotates, then shifts: (1, 0) under scale 2, rotation 90 and position
    // (5, 0) becomes (2, 0), then (0, 2), then (5, 2).
    for (const SceneObject* o = this; o; o = o->parent_)
        p = o->localPosition_ + Rotate(Vec3::Scale(o->localScale_, p), o->localRotation_);
    return p;
}

Vec3 SceneObject::InverseTransformPoint(const Vec3& world) const {
    // The recursion undoes the root's transform first and this object's last, each level in
    // reverse order: position, rotation, scale.
    const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vec3 r = Rotate(inParent - localPosition_, -localRotation_);
    if (localScale_ == Vec3::One()) return r;  // a division by one changes nothing
    return {SafeDiv(r.x, localScale_.x), SafeDiv(r.y, localScale_.y), SafeDiv(r.z, localScale_.z)};
}

void SceneObject::SetWorldPosition(const Vec3& world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void SceneObject::SetLocalPosition(const Vec3& p) {
    const bool same = p == localPosition_;
    localPosition_ = p;  // even when equal: a zero keeps the sign it was given
    if (!same) Moved(false);
}

void SceneObject::SetLocalRotation(float degrees) {
    const bool same = degrees == localRotation_;
    localRotation_ = degrees;  // even when equal: a zero keeps the sign it was given
    if (!same) Moved(true);
}

void SceneObject::SetLocalScale(const Vec3& s) {
    const bool same = s == localScale_;
    localScale_ = s;  // even when equal: a zero keeps the sign it was given
    if (!same) Moved(true);
}

void SceneObject::SetLayer(int newLayer) {
    if (newLayer == layer) return;
    layer = newLayer;
    for (auto& c : components_)
        if (c->followsTransform_) c->OnTransformChanged(true);
}

void SceneObject::MarkFollowed() {
    // A marked object has only marked ancestors, so the climb can end at the first one it meets.
    for (SceneObject* o = this; o && !o->followed_; o = o->parent_) o->followed_ = true;
}

void SceneObject::Moved(bool turnedOrScaled) {
    // No mark here means none below either, so the whole subtree can be skipped.
    if (!followed_) return;
    for (auto& c : components_)
        if (c->followsTransform_) c->OnTransformChanged(turnedOrScaled);
    for (auto& ch : children_) ch->Moved(turnedOrScaled);
}

float SceneObject::WorldRotation() const {
    return localRotation_ + (parent_ ? parent_->WorldRotation() : 0.0f);
}

Vec3 SceneObject::WorldScale() const {
    return parent_ ? Vec3::Scale(parent_->WorldScale(), localScale_) : localScale_;
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    ++scene_->componentCount_;
    if (SceneObject* ahead = scene_->makingAhead_) {
        // SIZE_MAX means the component holds no pending slot; the copy being built lists it
        // instead.
        c->pendingSlot_ = SIZE_MAX;
        ahead->ahead_.push_back(c.get());
    } else {
        scene_->AddPending(c.get());
    }
    if (c->followsTransform_) MarkFollowed();
    components_.push_back(std::move(c));
}

}  // namespace Ostrelle::Common
