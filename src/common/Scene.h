// The scene: object tree, clocks, routines and delayed calls, physics, camera and pointer input.
// RunFrame executes one frame in the order the game relies on:
//   pointer state -> wake and Start new components -> physics steps owed -> Update -> due routines and
//   delayed calls -> render hook -> end-of-frame routines -> deferred destruction.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Camera.h"
#include "common/DialogStack.h"
#include "common/PointerInput.h"
#include "common/Routine.h"
#include "common/SceneObject.h"
#include "common/Template.h"

namespace Ostrelle::Common {

class Physics2D;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene now running (the last one made). Class-wide helpers (Physics2D, Camera::main) go through it.
    static Scene* Current() { return current_; }

    Camera camera;
    PointerInput input;
    DialogStack dialogs;
    // Game time runs at this rate (0 stands it still); a pausing dialog stands it still too. Frames, input
    // and the screen layout go on either way.
    float timeScale = 1;
    Physics2D& Physics() { return *physics_; }

    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // A fresh copy of the template, named "<name>(Clone)", awake when it is active.
    SceneObject* Instantiate(const Template& tmpl, SceneObject* parent = nullptr);
    // A copy of the template made ahead of need under holder, which must be inactive. Until it is first
    // active it is dormant: no Awake, not in the scene's pending or step lists, no physics body, so parked
    // copies cost the frames nothing. Revive hands it out.
    SceneObject* MakeAhead(const Template& tmpl, SceneObject* holder);
    // Hands out a dormant copy as Instantiate would make it now: under parent (a root by default) at the
    // template's position and scale, named "<name>(Clone)", awake when active. Allocates nothing when the
    // scene has room (MakeRoom).
    SceneObject* Revive(SceneObject* madeAhead, const Template& tmpl, SceneObject* parent = nullptr);
    // Room in the scene's lists for this many more objects and components, so that bringing copies made
    // ahead into play later allocates nothing.
    void MakeRoom(std::size_t objects, std::size_t components);
    // Deactivates now; the object and its subtree are freed at the end of the frame.
    void Destroy(SceneObject* obj);
    SceneObject* Find(std::string_view name) const;  // depth-first, first match
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
    // Components in the tree, copies made ahead included: it grows only when objects are made, so a list
    // sized to it (the renderer's) grows only then.
    std::size_t ComponentCount() const { return componentCount_; }

    // One frame of dt seconds of real time.
    void RunFrame(double dt);
    // Wakes and starts pending components without advancing the clocks (scene set-up in tests and the app).
    void WakeAll();
    void SetApplicationPaused(bool paused);

    void SetRenderHook(std::function<void()> hook) { render_ = std::move(hook); }
    int maxPhysicsStepsPerFrame = 8;

    // Scheduler, reached through Component.
    void StartRoutine(Component* owner, Routine routine);
    void StopRoutines(Component* owner);
    void Invoke(Component* owner, std::function<void()> fn, float delay);
    std::size_t RunningRoutineCount(const Component* owner = nullptr) const;

private:
    friend class SceneObject;
    friend class Component;
    struct Running {
        Component* owner;
        Routine::Handle handle;
        bool dead = false;
    };
    struct Delayed {
        Component* owner;
        double due;
        std::function<void()> fn;
    };

    void Resume(std::size_t index);
    void ResumeDue(bool endOfFrame);
    void Reap();
    void WakeSubtree(SceneObject& obj);
    // Enters a dormant copy's components in the pending list, in the order they were added.
    void Register(SceneObject& obj);
    void ComponentGone(Component* c);
    void FlushDestroyed();
    enum class Step { Any, Fixed, Frame };
    void CollectActive(SceneObject& obj, std::vector<Component*>& out, Step step = Step::Any);
    // The components a step may call now, in tree order: what a fresh walk of the tree would collect.
    void StepList(Step step, std::vector<Component*>& out);
    void CollectSteppers(SceneObject& obj);
    void StepListsChanged() { stepListsStale_ = true; }

    static inline Scene* current_ = nullptr;
    static inline std::vector<Scene*> live_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::unique_ptr<Physics2D> physics_;
    std::vector<Running> routines_;
    std::vector<Delayed> delayed_;
    // Added but not yet started, in the order added; a slot freed by a start or a freeing holds nullptr until
    // the next compaction.
    std::vector<Component*> pending_;
    // One bit per pending slot: set for every component the wake pass could act on (added since the last
    // pass, or awake and not yet started). The rest, asleep under inactive objects, are woken by their
    // object's activation, which sets their bits again; so a pass looks at a handful, not at every panel
    // that was never opened.
    std::vector<std::uint64_t> wakeMarks_;
    std::size_t firstHole_ = SIZE_MAX;  // the lowest slot freed since the last compaction
    void AddPending(Component* c);
    void Mark(std::size_t slot);
    void MarkIfPending(Component* c);
    void Unmark(std::size_t slot) { wakeMarks_[slot / 64] &= ~(std::uint64_t(1) << (slot % 64)); }
    bool Marked(std::size_t slot) const { return (wakeMarks_[slot / 64] >> (slot % 64)) & 1; }
    // The first marked slot at or after from; pending_.size() when none.
    std::size_t NextMarked(std::size_t from) const;
    void FreeSlot(std::size_t slot);
    // Closes the freed slots, keeping the order and each one's mark.
    void CompactPending();
    std::vector<SceneObject*> toDestroy_;
    SceneObject* makingAhead_ = nullptr;  // the copy MakeAhead is building
    std::size_t componentCount_ = 0;
    std::vector<Component*> scratch_;
    // Started components with a FixedUpdate or an Update under active objects, enabled or not, as of the last
    // rebuild; each step filters them by their flags and their object's state now. So a deactivation or a
    // component found to have no step needs no rebuild; what can add one or reorder them does: a start, the
    // activation of an object holding a started one, a move within the active tree, and freeing.
    std::vector<Component*> fixedList_, frameList_;
    bool stepListsStale_ = true;
    std::function<void()> render_;
    Routine::Handle running_{};
    bool runningStopped_ = false;
    double physicsAccumulator_ = 0;
    bool tearingDown_ = false;
};

}  // namespace Ostrelle::Common
