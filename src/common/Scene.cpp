#include "common/Scene.h"

#include <algorithm>
#include <bit>
#include <unordered_map>
#include <unordered_set>

#include "common/Assert.h"
#include "common/Log.h"
#include "common/Physics2D.h"
#include "common/Time.h"

namespace Ostrelle::Common {

// ---- Routine frames --------------------------------------------------------------------------------------

namespace {

// Main loop only, like the rest of the runtime.
class FrameCache {
public:
    static constexpr std::size_t kGrain = 64;
    static constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are kept for reuse

    void* Take(std::size_t size) {
        const std::size_t k = (size + kGrain - 1) / kGrain;
        if (k >= kClasses) return ::operator new(size);
        auto& list = free_[k];
        if (list.empty()) {
            // Room to keep every frame of this size ever made, so handing one back allocates nothing.
            list.reserve(++made_[k]);
            return ::operator new(k* kGrain);
        }
        void* p = list.back();
        list.pop_back();
        return p;
    }
    void Give(void* p, std::size_t size) noexcept {
        const std::size_t k = (size + kGrain - 1) / kGrain;
        if (k < kClasses) {
            try {
                free_[k].push_back(p);
                return;
            } catch (...) {}
        }
        ::operator delete(p);
    }

private:
    std::vector<void*> free_[kClasses];
    std::size_t made_[kClasses] = {};
};

FrameCache& Frames() {
    // Never destroyed: a scene torn down during static destruction still hands its frames back.
    static FrameCache* cache = new FrameCache;
    return *cache;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return Frames().Take(size); }
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    Frames().Give(frame, size);
}

// ---- Routine waits ---------------------------------------------------------------------------------------

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::Seconds;
    resumeAt = Time::time() + double(w.seconds);
    frame = Time::frameCount();
    return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::NextFrame;
    frame = Time::frameCount();
    return {};
}
std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    wait = Wait::EndOfFrame;
    return {};
}

// ---- Scene ----------------------------------------------------------------------------------------------

Scene::Scene() : physics_(std::make_unique<Physics2D>()) {
    delayed_.reserve(16);  // a handful wait at once; room now rather than in the frame that adds one
    live_.push_back(this);
    current_ = this;
    Time::Reset();
}

Scene::~Scene() {
    tearingDown_ = true;
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    delayed_.clear();
    roots_.clear();  // colliders leave the world while it still exists
    physics_.reset();
    // Scenes may end in any order: the newest one still alive becomes current, never one already gone.
    std::erase(live_, this);
    current_ = live_.empty() ? nullptr : live_.back();
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = obj.get();
    raw->parent_ = parent;
    raw->activeInHierarchy_ = !parent || parent->ActiveInHierarchy();
    (parent ? parent->children_ : roots_).push_back(std::move(obj));
    return raw;
}

SceneObject* Scene::Instantiate(const Template& tmpl, SceneObject* parent) {
    SceneObject* root = CreateObject(tmpl.name + "(Clone)", parent);
    root->SetLocalScale(tmpl.localScale);
    root->SetWorldPosition(tmpl.position);
    if (tmpl.build) tmpl.build(*root);
    if (root->ActiveInHierarchy()) WakeSubtree(*root);
    return root;
}

SceneObject* Scene::MakeAhead(const Template& tmpl, SceneObject* holder) {
    TARVIX_ASSERT(holder && !holder->ActiveInHierarchy(), "copies made ahead wait under an inactive holder");
    TARVIX_ASSERT(!makingAhead_, "a copy made ahead cannot make another");
    SceneObject* root = CreateObject(tmpl.name + "(Clone)", holder);
    root->SetLocalScale(tmpl.localScale);
    root->SetWorldPosition(tmpl.position);
    makingAhead_ = root;
    if (tmpl.build) tmpl.build(*root);
    makingAhead_ = nullptr;
    return root;
}

SceneObject* Scene::Revive(SceneObject* obj, const Template& tmpl, SceneObject* parent) {
    TARVIX_ASSERT(obj && !obj->ActiveInHierarchy(), "only a parked copy can be revived");
    // Off while it moves and takes the template's place, so it wakes where a fresh copy would.
    const bool active = obj->activeSelf_;
    obj->activeSelf_ = false;
    obj->SetParent(parent, false);
    obj->name.assign(tmpl.name).append("(Clone)");
    obj->SetLocalScale(tmpl.localScale);
    obj->SetWorldPosition(tmpl.position);
    if (active) obj->SetActive(true);
    return obj;
}

void Scene::MakeRoom(std::size_t objects, std::size_t components) {
    auto room = [](auto& list, std::size_t more) { list.reserve(list.capacity() + more); };
    for (auto* list : {&pending_, &scratch_, &fixedList_, &frameList_}) room(*list, components);
    wakeMarks_.reserve(pending_.capacity() / 64 + 1);
    room(routines_, objects);
    room(toDestroy_, objects);
    // A copy handed out passes through the roots on its way to its place.
    roots_.reserve(roots_.size() + 8);
}

void Scene::Register(SceneObject& obj) {
    for (Component* c : obj.ahead_) AddPending(c);
    obj.ahead_.clear();
}

void Scene::AddPending(Component* c) {
    c->pendingSlot_ = pending_.size();
    pending_.push_back(c);
    Mark(c->pendingSlot_);
}

void Scene::Mark(std::size_t slot) {
    if (slot / 64 >= wakeMarks_.size()) wakeMarks_.resize(slot / 64 + 1, 0);
    wakeMarks_[slot / 64] |= std::uint64_t(1) << (slot % 64);
}

std::size_t Scene::NextMarked(std::size_t from) const {
    const std::size_t end = pending_.size();
    for (std::size_t word = from / 64; word * 64 < end && word < wakeMarks_.size(); ++word) {
        std::uint64_t bits = wakeMarks_[word];
        if (word == from / 64) bits &= ~std::uint64_t(0) << (from % 64);
        if (bits) return std::min(end, word * 64 + std::size_t(std::countr_zero(bits)));
    }
    return end;
}

void Scene::MarkIfPending(Component* c) {
    if (c->pendingSlot_ < pending_.size() && pending_[c->pendingSlot_] == c) Mark(c->pendingSlot_);
}

void Scene::FreeSlot(std::size_t slot) {
    pending_[slot] = nullptr;
    Unmark(slot);
    firstHole_ = std::min(firstHole_, slot);
}

void Scene::Destroy(SceneObject* obj) {
    if (!obj || tearingDown_) return;
    if (std::find(toDestroy_.begin(), toDestroy_.end(), obj) != toDestroy_.end()) return;
    obj->SetActive(false);
    dialogs.Forget(*obj);
    toDestroy_.push_back(obj);
}

namespace {
SceneObject* FindIn(const std::vector<std::unique_ptr<SceneObject>>& list, std::string_view name) {
    for (const auto& o : list) {
        if (o->name == name) return o.get();
        if (auto* f = FindIn(o->Children(), name)) return f;
    }
    return nullptr;
}
}  // namespace

SceneObject* Scene::Find(std::string_view name) const { return FindIn(roots_, name); }

void Scene::WakeSubtree(SceneObject& obj) {
    if (!obj.ahead_.empty()) Register(obj);
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
        Component* c = obj.components_[i].get();
        if (!c->started_)
            MarkIfPending(c);  // active now: the next pass starts it
        else if (!c->noUpdate_ || !c->noFixedUpdate_)
            StepListsChanged();  // back in the active tree, maybe not in the lists
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (!obj.ActiveInHierarchy()) return;  // Awake may switch its own object off
        c->OnEnable();
    }
    for (std::size_t i = 0; i < obj.children_.size(); ++i) {
        SceneObject* ch = obj.children_[i].get();
        if (ch->activeSelf_) WakeSubtree(*ch);
    }
}

void Scene::WakeAll() {
    // Wake in the order components were added; Awake may add more, which join this pass.
    // A component under an inactive object loses its mark: the object's activation wakes it (WakeSubtree)
    // and marks it again.
    for (std::size_t i = NextMarked(0); i < pending_.size(); i = NextMarked(i + 1)) {
        Component* c = pending_[i];
        if (c->awoken_) continue;
        if (!c->object_->ActiveInHierarchy()) {
            Unmark(i);
            continue;
        }
        c->awoken_ = true;
        c->Awake();
        if (c->object_->ActiveInHierarchy()) c->OnEnable();
    }
    for (std::size_t i = NextMarked(0); i < pending_.size(); i = NextMarked(i + 1)) {
        Component* c = pending_[i];
        if (!c->object_->ActiveInHierarchy()) {
            Unmark(i);
            continue;
        }
        // A disabled one keeps its mark: its enabled flag changes without telling the scene.
        if (!c->awoken_ || !c->enabled) continue;
        c->started_ = true;
        FreeSlot(i);
        StepListsChanged();
        c->Start();
    }
    CompactPending();
    Reap();
}

void Scene::CollectActive(SceneObject& obj, std::vector<Component*>& out, Step step) {
    if (!obj.activeSelf_) return;
    for (auto& c : obj.components_) {
        if (!c->enabled || !c->started_) continue;
        if ((step == Step::Fixed && c->noFixedUpdate_) || (step == Step::Frame && c->noUpdate_)) continue;
        out.push_back(c.get());
    }
    for (auto& ch : obj.children_) CollectActive(*ch, out, step);
}

void Scene::StepList(Step step, std::vector<Component*>& out) {
    if (stepListsStale_) {
        stepListsStale_ = false;
        fixedList_.clear();
        frameList_.clear();
        for (auto& r : roots_) CollectSteppers(*r);
    }
    // The same filter as a fresh walk, so the order and the set match it exactly. One found to have no such
    // step never has one: it leaves the list for good, or every later step would walk past it (a brick's
    // label and sprites, each started once with the others).
    out.clear();
    std::vector<Component*>& list = step == Step::Fixed ? fixedList_ : frameList_;
    std::size_t kept = 0;
    for (Component* c : list) {
        if (step == Step::Fixed ? c->noFixedUpdate_ : c->noUpdate_) continue;
        list[kept++] = c;
        if (c->enabled && c->object_->ActiveInHierarchy()) out.push_back(c);
    }
    list.resize(kept);
}

void Scene::CollectSteppers(SceneObject& obj) {
    if (!obj.activeSelf_) return;
    for (auto& c : obj.components_) {
        if (!c->started_) continue;
        if (!c->noFixedUpdate_) fixedList_.push_back(c.get());
        if (!c->noUpdate_) frameList_.push_back(c.get());
    }
    for (auto& ch : obj.children_) CollectSteppers(*ch);
}

void Scene::RunFrame(double realDt) {
    const double dt = dialogs.Pausing() ? 0.0 : realDt * double(timeScale);
    Time::frameCount_++;
    Time::unscaledDeltaTime_ = float(realDt);
    Time::deltaTime_ = float(dt);
    Time::time_ += dt;

    input.BeginFrame();
    WakeAll();

    physicsAccumulator_ += dt;
    const double step = Time::fixedDeltaTime_;
    int steps = 0;
    while (physicsAccumulator_ + Time::kEpsilon >= step) {
        if (steps == maxPhysicsStepsPerFrame) {
            physicsAccumulator_ = 0;  // a stall must not spiral
            break;
        }
        Time::inFixedStep_ = true;
        Time::fixedStepCount_++;
        StepList(Step::Fixed, scratch_);
        for (std::size_t i = 0; i < scratch_.size(); ++i)
            if (scratch_[i]->ActiveAndEnabled()) scratch_[i]->FixedUpdate();
        physics_->Step(float(step));
        Time::inFixedStep_ = false;
        physicsAccumulator_ -= step;
        ++steps;
    }

    StepList(Step::Frame, scratch_);
    for (std::size_t i = 0; i < scratch_.size(); ++i)
        if (scratch_[i]->ActiveAndEnabled()) scratch_[i]->Update();

    ResumeDue(false);
    const std::size_t n = delayed_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (delayed_[i].fn && delayed_[i].due <= Time::time_ + Time::kEpsilon) {
            auto fn = std::move(delayed_[i].fn);
            delayed_[i].fn = nullptr;
            fn();
        }
    }
    std::erase_if(delayed_, [](const Delayed& d) { return !d.fn; });

    if (render_) render_();
    ResumeDue(true);
    FlushDestroyed();
    Reap();
}

void Scene::SetApplicationPaused(bool paused) {
    std::vector<Component*> all;
    for (auto& r : roots_) CollectActive(*r, all);
    for (Component* c : all)
        if (c->ActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Scene::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    routines_.push_back({owner, h});
    Resume(routines_.size() - 1);
}

void Scene::Resume(std::size_t index) {
    Routine::Handle h = routines_[index].handle;
    const Routine::Handle outer = running_;
    running_ = h;
    h.promise().wait = Routine::promise_type::Wait::None;
    h.resume();
    running_ = outer;
    // The vector may have grown during the step; look the entry up again.
    if (h.done()) routines_[index].dead = true;
}

void Scene::ResumeDue(bool endOfFrame) {
    using Wait = Routine::promise_type::Wait;
    // Routines started during this pass wait for their own first wait. Per-frame waiters go before timed
    // ones, so a move that ends on the frame a timed wait ends has landed when the waiter looks.
    const std::size_t n = routines_.size();
    auto pass = [&](Wait kind) {
        for (std::size_t i = 0; i < n; ++i) {
            if (routines_[i].dead) continue;
            const auto& p = routines_[i].handle.promise();
            if (p.wait != kind) continue;
            bool due = false;
            switch (kind) {
                // Never in the frame of the suspension, even for a zero wait.
                case Wait::Seconds:
                    due = p.frame < Time::frameCount_ && p.resumeAt <= Time::time_ + Time::kEpsilon;
                    break;
                case Wait::NextFrame:
                    due = p.frame < Time::frameCount_;
                    break;
                case Wait::EndOfFrame:
                    due = true;
                    break;
                case Wait::None:
                    break;
            }
            if (due) Resume(i);
        }
    };
    if (endOfFrame) {
        pass(Wait::EndOfFrame);
        return;
    }
    pass(Wait::NextFrame);
    pass(Wait::Seconds);
}

void Scene::StopRoutines(Component* owner) {
    for (auto& r : routines_)
        if (r.owner == owner) r.dead = true;
}

std::size_t Scene::RunningRoutineCount(const Component* owner) const {
    std::size_t n = 0;
    for (const auto& r : routines_)
        if (!r.dead && (!owner || r.owner == owner)) ++n;
    return n;
}

void Scene::Reap() {
    if (running_) return;
    std::erase_if(routines_, [](Running& r) {
        if (!r.dead) return false;
        r.handle.destroy();
        return true;
    });
}

void Scene::Invoke(Component* owner, std::function<void()> fn, float delay) {
    delayed_.push_back({owner, Time::time_ + double(delay), std::move(fn)});
}

void Scene::ComponentGone(Component* c) {
    --componentCount_;
    StepListsChanged();
    StopRoutines(c);
    for (auto& d : delayed_)
        if (d.owner == c) d.fn = nullptr;
    // Its own slot: a scan would make destroying many objects cost the square of their number.
    if (c->pendingSlot_ < pending_.size() && pending_[c->pendingSlot_] == c) FreeSlot(c->pendingSlot_);
}

void Scene::CompactPending() {
    if (firstHole_ >= pending_.size()) {
        firstHole_ = SIZE_MAX;
        return;
    }
    // Slots before the first hole stand; the long-lived sleepers added at the start usually sit there.
    std::size_t kept = firstHole_;
    for (std::size_t j = firstHole_; j < pending_.size(); ++j) {
        Component* c = pending_[j];
        if (!c) continue;
        const bool marked = Marked(j);
        Unmark(j);
        c->pendingSlot_ = kept;
        pending_[kept] = c;
        if (marked) Mark(kept);
        ++kept;
    }
    pending_.resize(kept);
    firstHole_ = SIZE_MAX;
}

void Scene::FlushDestroyed() {
    if (toDestroy_.empty()) return;
    while (!toDestroy_.empty()) {
        std::vector<SceneObject*> batch;
        batch.swap(toDestroy_);
        // Objects under another destroyed object go with it. Sets keep this linear in the batch: a resumed
        // game may drop a hundred thousand balls at once.
        const std::unordered_set<SceneObject*> all(batch.begin(), batch.end());
        std::erase_if(batch, [&all](SceneObject* obj) {
            for (SceneObject* p = obj->parent_; p; p = p->parent_)
                if (all.count(p)) return true;
            return false;
        });
        StepListsChanged();
        std::unordered_map<SceneObject*, std::unique_ptr<SceneObject>> doomed;
        std::unordered_set<std::vector<std::unique_ptr<SceneObject>>*> lists;
        for (SceneObject* obj : batch) {
            doomed.emplace(obj, nullptr);
            lists.insert(obj->parent_ ? &obj->parent_->children_ : &roots_);
        }
        for (auto* list : lists) {
            for (auto& p : *list) {
                const auto it = doomed.find(p.get());
                if (it != doomed.end()) it->second = std::move(p);
            }
            std::erase(*list, nullptr);
        }
        // In the order they were destroyed, as before.
        for (SceneObject* obj : batch) doomed[obj].reset();
    }
    CompactPending();
}

}  // namespace Ostrelle::Common
