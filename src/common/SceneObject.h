// A node of the scene tree: name, tag, layer, active flag, transform, children and components.
// Owns its children and components; the scene owns the roots.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "common/Assert.h"
#include "common/Component.h"
#include "common/Math.h"

namespace Ostrelle::Common {

class Scene;

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    std::string tag;
    // 0..31. Set it before the object's colliders wake, or through SetLayer: a collider reads it only when
    // told its object changed.
    int layer = 0;
    void SetLayer(int newLayer);

    // Local transform, relative to the parent. Rotation is about z, in degrees. Every change tells the
    // colliders in the subtree, so physics syncs only those that moved.
    const Vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p);
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s);

    Scene& GetScene() const { return *scene_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Raises OnEnable/OnDisable over the subtree whose effective state changes; deactivation stops routines.
    void SetActive(bool active);

    SceneObject* Parent() const { return parent_; }
    // Moves this object under newParent (nullptr: a root). Keeps the world position unless told otherwise.
    void SetParent(SceneObject* newParent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return children_.size(); }
    // Room for n children, so parking that many here later allocates nothing.
    void ReserveChildren(std::size_t n) { children_.reserve(n); }
    SceneObject* Child(std::size_t i) const {
        TARVIX_ASSERT(i < children_.size(), "child index out of range");
        return children_[i].get();
    }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
    SceneObject* FindChild(std::string_view childName) const;
    bool IsDescendantOf(const SceneObject* other) const;

    Vec3 WorldPosition() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
    void SetWorldPosition(const Vec3& world);
    float WorldRotation() const;
    Vec3 WorldScale() const;  // product of the scales up the chain
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;

    // The component's Awake runs when the scene next wakes new components (Instantiate, the next frame, or
    // the object's first activation), so a builder can fill its fields first.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if constexpr (std::is_base_of_v<Component, T>) {
                if (IsA<T>(*c)) return static_cast<T*>(c.get());
            } else if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Scene;
    // Whether c is a T. A dynamic_cast that fails compares type names up the class tree, and the layout and
    // the screens ask tens of times a frame; the answer for each concrete class is kept, in a few slots a T
    // (more classes than that are asked the slow way).
    template <class T>
    static bool IsA(const Component& c) {
        constexpr int kSlots = 32;
        thread_local const std::type_info* seen[kSlots];
        thread_local bool answer[kSlots];
        thread_local int used = 0;
        const std::type_info* type = &typeid(c);
        for (int i = 0; i < used; ++i)
            if (seen[i] == type) return answer[i];
        const bool is = dynamic_cast<const T*>(&c) != nullptr;
        if (used < kSlots) {
            seen[used] = type;
            answer[used] = is;
            ++used;
        }
        return is;
    }
    void Attach(std::unique_ptr<Component> c);
    void PropagateActive(bool nowActive);
    // Sets the kept hierarchy state of this object and of the descendants active on their own.
    void MarkActiveInHierarchy(bool active);
    // turnedOrScaled false: only the world positions in the subtree changed.
    void Moved(bool turnedOrScaled);
    void MarkFollowed();

    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_ = Vec3::One();

    Scene* scene_;
    SceneObject* parent_ = nullptr;
    bool activeSelf_ = true;
    // Kept, not walked up to the root at each ask: it changes only through SetActive and SetParent.
    bool activeInHierarchy_ = true;
    // A component in this subtree hears of transform changes, or did once: without one, a change tells
    // nobody and is not walked down (a brick's punched sprite, a number label). Set on the way up from
    // such a component, kept when it goes.
    bool followed_ = false;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // A copy made ahead (Scene::MakeAhead): its subtree's components in the order they were added, known to
    // the scene only from its first wake on.
    std::vector<Component*> ahead_;
};

}  // namespace Ostrelle::Common
