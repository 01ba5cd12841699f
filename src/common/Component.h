// Base of every game component. The scene calls the hooks below; a component overrides only what it needs.
#pragma once

#include <cstddef>

#include <functional>
#include <string>

#include "common/Math.h"
#include "common/Routine.h"

namespace Ostrelle::Common {

class Collider2D;
class Scene;
class SceneObject;

class Component {
public:
    virtual ~Component();
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *object_; }
    Scene& GetScene() const;

    // A disabled component gets no Update or FixedUpdate; renderers draw only enabled components.
    bool enabled = true;
    bool ActiveAndEnabled() const;

    // Lifecycle hooks. Awake: once, when the object is first active after the component was added.
    // Start: once, before the component's first frame step. OnEnable/OnDisable: on activation changes.
    virtual void Awake() {}
    virtual void Start() {}
    // The base versions tell the scene to stop calling them: most components have no steps at all.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnTriggerEnter(Collider2D& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Runs the routine's first step now; the rest follows on the scene's clocks until it ends or the
    // object is deactivated. Does nothing (and logs) if the object is inactive.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    // Calls fn once, delay seconds from now. Cancelled only when the component is destroyed.
    void Invoke(std::function<void()> fn, float delay);
    template <auto Method, class T>
    void Invoke(T* self, float delay) {
        Invoke([self] { (self->*Method)(); }, delay);
    }

protected:
    // Set by a component that must hear of every change to its object's world transform or layer (a
    // collider); OnTransformChanged then runs on each, turnedOrScaled false when only the position moved.
    bool followsTransform_ = false;
    virtual void OnTransformChanged(bool /*turnedOrScaled*/) {}

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* object_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    std::size_t pendingSlot_ = 0;  // where it stands in the scene's pending list until it starts
    bool noUpdate_ = false;
    bool noFixedUpdate_ = false;
};

}  // namespace Ostrelle::Common
