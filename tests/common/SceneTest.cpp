/*
 * Runs small scenes frame by frame and checks when objects wake, start, update, resume their
 * routines and go away. The components here are recorders: their hooks write to a log or a counter
 * that the test compares with the expected order. A test sets up its objects and fills their
 * fields, then calls RunFrame, or WakeAll where hooks must have run before the first frame. The
 * steps are 1/60 s long, and the expected frame counts rest on that.
 */
#include "common/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/Physics2D.h"
#include "common/Time.h"

using namespace Ostrelle::Common;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The hooks use the log without checking it, so it must be set before the object wakes. That works
// because AddComponent on a new object does not call Awake at once.
struct Probe : Component {
    std::vector<std::string>* log = nullptr;
    int updates = 0, fixedUpdates = 0;
    void Awake() override { log->push_back(Object().name + ".Awake"); }
    void OnEnable() override { log->push_back(Object().name + ".OnEnable"); }
    void Start() override { log->push_back(Object().name + ".Start"); }
    void OnDisable() override { log->push_back(Object().name + ".OnDisable"); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
};

// Its routines note each point they reach, which shows on which frame they were resumed.
struct Waiter : Component {
    std::vector<std::string> steps;
    // Everything up to the first co_await runs inside StartRoutine; the rest waits for the scene.
    Routine Run(float seconds) {
        steps.push_back("begin");
        co_await WaitForSeconds{seconds};
        steps.push_back("after-wait");
        co_await NextFrame{};
        steps.push_back("next-frame");
    }
    Routine EndOfFrameStep() {
        co_await EndOfFrame{};
        steps.push_back("end-of-frame");
    }
};

// Logs its own label, so two on one object can be told apart.
struct Labelled : Component {
    std::vector<std::string>* log = nullptr;
    std::string label;
    void Awake() override { log->push_back(label + ".Awake"); }
    void OnEnable() override { log->push_back(label + ".OnEnable"); }
    void Start() override { log->push_back(label + ".Start"); }
};

// Builds the same template twice: first in the usual way to record the order of hooks, then ahead
// of time under an inactive holder. After Revive the second log has to equal the first.
TEST(Scene, ACopyMadeAheadSleepsUntilRevivedThenWakesAndStartsAsAFreshCopyWould) {
    std::vector<std::string> log;
    Template t;
    t.name = "Kind";
    t.position = {1, 2, 0};
    t.localScale = {2, 2, 1};
    // Components added root, child, root, root: the start order follows the order they were added.
    t.build = [&log](SceneObject& root) {
        auto add = [&log](SceneObject& o, const char* label) {
            auto* c = o.AddComponent<Labelled>();
            c->log = &log;
            c->label = label;
        };
        add(root, "a");
        add(*root.GetScene().CreateObject("kid", &root), "b");
        // It logs nothing, but it sits between two labelled ones and gives the test a physics body
        // to look for.
        root.AddComponent<CircleCollider2D>();
        add(root, "c");
    };
    std::vector<std::string> fresh;
    {
        Scene scene;
        scene.Instantiate(t);
        scene.RunFrame(kFrame);
        fresh = log;
    }
    // Three labelled components with Awake, OnEnable and Start each make nine entries; an empty
    // log would otherwise match an empty log at the end.
    ASSERT_EQ(fresh.size(), 9u);

    log.clear();
    Scene scene;
    SceneObject* holder = scene.CreateObject("holder");
    // The holder is switched off before the copy is made, so the copy never has an active chain
    // above it and cannot wake.
    holder->SetActive(false);
    SceneObject* copy = scene.MakeAhead(t, holder);
    auto* circle = copy->GetComponent<CircleCollider2D>();
    // Changed on purpose, to show that Revive puts the template's scale back.
    copy->SetLocalScale({5, 5, 5});
    scene.RunFrame(kFrame);
    EXPECT_TRUE(log.empty()) << "a copy made ahead neither wakes nor starts";
    EXPECT_EQ(circle->body(), nullptr) << "nor is it in the physics world";

    EXPECT_EQ(scene.Revive(copy, t), copy);
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_EQ(copy->name, "Kind(Clone)");
    EXPECT_EQ(copy->WorldPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(copy->LocalScale(), (Vec3{2, 2, 1}));
    // The body is there as soon as Revive returns, before any frame.
    EXPECT_NE(circle->body(), nullptr);
    scene.RunFrame(kFrame);
    EXPECT_EQ(log, fresh);
}

TEST(Scene, LifecycleOrderAndActivation) {
    Scene scene;
    std::vector<std::string> log;
    SceneObject* parent = scene.CreateObject("p");
    SceneObject* child = scene.CreateObject("c", parent);
    parent->AddComponent<Probe>()->log = &log;
    auto* c = child->AddComponent<Probe>();
    c->log = &log;
    EXPECT_TRUE(log.empty()) << "Awake waits so builders can fill fields first";

    scene.RunFrame(kFrame);
    // An object's Awake and OnEnable come together, parent before child, and no Start runs until
    // everything has woken.
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "p.Start",
                                             "c.Start"}));
    EXPECT_EQ(c->updates, 1);

    log.clear();
    // The hooks run inside SetActive, so the log is read without a frame in between. The child
    // hears of it as well, although its own flag is still on.
    parent->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    scene.RunFrame(kFrame);
    EXPECT_EQ(c->updates, 1) << "an inactive object gets no steps";

    log.clear();
    child->SetActive(false);  // already off through the parent: nothing to say
    parent->SetActive(true);
    // The child's own flag is off now, so its parent coming back does not enable it.
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnEnable"}));
}

TEST(Scene, TheCurrentSceneIsAlwaysOneStillAlive) {
    // May be null or a scene made elsewhere; the test only needs it to be current again at the
    // end.
    Scene* const outside = Scene::Current();
    {
        // Held by pointers so that the scenes can end in either order, which plain locals would
        // not allow.
        auto first = std::make_unique<Scene>();
        auto second = std::make_unique<Scene>();
        EXPECT_EQ(Scene::Current(), second.get());
        first.reset();  // the older one ends first
        EXPECT_EQ(Scene::Current(), second.get());
        second.reset();
        EXPECT_EQ(Scene::Current(), outside) << "the first scene is gone and must not come back";
    }
    auto first = std::make_unique<Scene>();
    auto second = std::make_unique<Scene>();
    // Here the newer scene ends first, and the older one, still alive, becomes current again.
    second.reset();
    EXPECT_EQ(Scene::Current(), first.get());
    first.reset();
    EXPECT_EQ(Scene::Current(), outside);
}

TEST(Scene, InactiveObjectWakesOnFirstActivation) {
    Scene scene;
    std::vector<std::string> log;
    SceneObject* o = scene.CreateObject("o");
    o->SetActive(false);
    o->AddComponent<Probe>()->log = &log;
    scene.RunFrame(kFrame);
    EXPECT_TRUE(log.empty());
    o->SetActive(true);
    // Awake was put off, not lost: it runs within the first SetActive(true), while Start still
    // waits for a frame.
    EXPECT_EQ(log, (std::vector<std::string>{"o.Awake", "o.OnEnable"}));
    scene.RunFrame(kFrame);
    EXPECT_EQ(log.back(), "o.Start");
}

TEST(Scene, AStillTreeStillStartsWhatIsEnabledOrAddedLater) {
    // Frames in which nothing moves skip the wake pass; what changes without touching the tree must not be
    // skipped with it.
    Scene scene;
    std::vector<std::string> log;
    SceneObject* o = scene.CreateObject("o");
    auto* off = o->AddComponent<Probe>();
    off->log = &log;
    // The flag holds back Start and Update but not waking, so Awake and OnEnable are logged all
    // the same.
    off->enabled = false;
    // Several frames, so that the scene has settled and the later ones find nothing new to wake.
    for (int i = 0; i < 3; ++i) scene.RunFrame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"o.Awake", "o.OnEnable"})) << "disabled: awake, not started";

    off->enabled = true;  // a plain field: no hook tells the scene
    scene.RunFrame(kFrame);
    EXPECT_EQ(log.back(), "o.Start");
    // Start and the first Update fall in the same frame.
    EXPECT_EQ(off->updates, 1);

    for (int i = 0; i < 3; ++i) scene.RunFrame(kFrame);
    SceneObject* late = scene.CreateObject("late", o);
    late->AddComponent<Probe>()->log = &log;
    scene.RunFrame(kFrame);
    EXPECT_EQ(log.back(), "late.Start");
}

TEST(Scene, SleepersStartInTheOrderTheyWereAddedWhateverOrderTheyWakeIn) {
    Scene scene;
    std::vector<std::string> log;
    std::vector<SceneObject*> sleepers;
    for (int i = 0; i < 150; ++i) {  // more than one word of marks, and freed slots in between
        SceneObject* o = scene.CreateObject("s" + std::to_string(i));
        o->SetActive(false);
        auto* p = o->AddComponent<Labelled>();
        p->log = &log;
        p->label = o->name;
        sleepers.push_back(o);
    }
    scene.RunFrame(kFrame);
    EXPECT_TRUE(log.empty());
    for (int i : {3, 70, 140}) scene.Destroy(sleepers[std::size_t(i)]);
    // The frame frees the three destroyed objects. Their pointers stay in the list, so the indexes
    // used below must avoid 3, 70 and 140.
    scene.RunFrame(kFrame);

    for (int i : {149, 5, 64, 0}) sleepers[std::size_t(i)]->SetActive(true);
    // Awake and OnEnable have already been logged by SetActive in the order of switching on;
    // clearing here leaves only the starts, which follow the order of adding.
    log.clear();
    scene.RunFrame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"s0.Start", "s5.Start", "s64.Start", "s149.Start"}));

    // Awake, then parked before its first frame: it starts on the frame after it comes back, not before.
    log.clear();
    sleepers[100]->SetActive(true);
    sleepers[100]->SetActive(false);
    auto* off = sleepers[101]->GetComponent<Labelled>();
    off->enabled = false;
    sleepers[101]->SetActive(true);
    for (int i = 0; i < 3; ++i) scene.RunFrame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"s100.Awake", "s100.OnEnable", "s101.Awake", "s101.OnEnable"}))
        << "neither starts yet";
    log.clear();
    sleepers[101]->SetActive(false);
    off->enabled = true;
    // 101 comes back before 100, so OnEnable is logged in that order while Start still goes by the
    // order of adding. Awake does not appear, since it runs once in a component's life.
    sleepers[101]->SetActive(true);
    sleepers[100]->SetActive(true);
    scene.RunFrame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"s101.OnEnable", "s100.OnEnable", "s100.Start", "s101.Start"}));
}

// Says its label at each Update; can switch another object on from there.
struct Stepper : Component {
    std::vector<std::string>* log = nullptr;
    SceneObject* switchOn = nullptr;
    void Update() override {
        log->push_back(Object().name);
        if (switchOn) switchOn->SetActive(true);
    }
};

// Each list of names is the order of updates in one frame: parents before children, siblings in
// order, and inactive branches left out.
TEST(Scene, UpdatesFollowTheTreeAsItStandsWhenTheFrameBegins) {
    Scene scene;
    std::vector<std::string> log;
    std::vector<Stepper*> steppers;
    for (const char* name : {"a", "b", "c", "d"}) {
        steppers.push_back(scene.CreateObject(name)->AddComponent<Stepper>());
        steppers.back()->log = &log;
    }
    SceneObject* b = &steppers[1]->Object();
    SceneObject* c = &steppers[2]->Object();
    SceneObject* d = &steppers[3]->Object();
    // Returns a copy of the log, so each call gives the updates of just one frame.
    const auto frame = [&] {
        log.clear();
        scene.RunFrame(kFrame);
        return log;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(frame(), (Names{"a", "b", "c", "d"}));
    b->SetActive(false);
    d->SetActive(false);
    EXPECT_EQ(frame(), (Names{"a", "c"}));
    b->SetActive(true);
    // a updates before d's turn would come, so d is active by then and yet must not be reached in
    // this frame.
    steppers[0]->switchOn = d;
    EXPECT_EQ(frame(), (Names{"a", "b", "c"})) << "switched on during the frame's updates: from the next frame";
    steppers[0]->switchOn = nullptr;
    EXPECT_EQ(frame(), (Names{"a", "b", "c", "d"}));
    // c moves under d, so it now comes after its new parent instead of before it.
    c->SetParent(d);
    EXPECT_EQ(frame(), (Names{"a", "b", "d", "c"}));
    // The chain is now b, d, c, so switching b off silences all three.
    d->SetParent(b);
    b->SetActive(false);
    EXPECT_EQ(frame(), (Names{"a"}));
    c->SetParent(nullptr);
    b->SetActive(true);
    // The order is the same as before the switch but for another reason: d is under b, and c is a
    // root again, placed after b.
    EXPECT_EQ(frame(), (Names{"a", "b", "d", "c"}));
}

TEST(Scene, RoutineFirstStepAtOnceAndWaitCountsFrames) {
    Scene scene;
    auto* w = scene.CreateObject("w")->AddComponent<Waiter>();
    // The component has to be awake before it starts a routine, and running a frame for that would
    // upset the count.
    scene.WakeAll();
    w->StartRoutine(w->Run(0.05f));
    EXPECT_EQ(w->steps, (std::vector<std::string>{"begin"}));
    scene.RunFrame(kFrame);
    scene.RunFrame(kFrame);
    EXPECT_EQ(w->steps.size(), 1u);
    scene.RunFrame(kFrame);  // 0.05 s at 60 fps is three frames, not four
    EXPECT_EQ(w->steps.back(), "after-wait");
    // NextFrame was reached during the third frame, so it resumes on the fourth.
    scene.RunFrame(kFrame);
    EXPECT_EQ(w->steps.back(), "next-frame");
    // A finished routine is dropped from the scene's count within the frame it ends.
    EXPECT_EQ(scene.RunningRoutineCount(w), 0u);
}

// On a frame where both are due, routines waiting for the next frame resume before those waiting for a time,
// whatever order they started in: a slide that ends on the frame its timed waiter wakes has landed when the
// waiter looks (the save after a turn's slide depends on it).
struct SlideAndWait : Component {
    std::vector<std::string> steps;
    float position = 0;
    Routine Wait(float seconds) {
        co_await WaitForSeconds{seconds};
        steps.push_back("timed sees " + std::to_string(int(position)));
    }
    // Moves one unit a frame, so the position tells how many frames have resumed it.
    Routine Slide(int frames) {
        for (int i = 1; i <= frames; ++i) {
            co_await NextFrame{};
            position = float(i);
        }
        steps.push_back("landed");
    }
};

TEST(Scene, PerFrameWaitsResumeBeforeTimedOnesOnTheSameFrame) {
    Scene scene;
    auto* c = scene.CreateObject("c")->AddComponent<SlideAndWait>();
    scene.WakeAll();
    c->StartRoutine(c->Wait(0.5f));  // the timed one first, so list order cannot make it pass
    // Thirty frames of 1/60 s are 0.5 s, so both end on the same frame.
    c->StartRoutine(c->Slide(30));
    for (int i = 0; i < 29; ++i) scene.RunFrame(kFrame);
    EXPECT_TRUE(c->steps.empty()) << "both are due on frame 30";
    scene.RunFrame(kFrame);
    // If the timed one were resumed first, it would see 29 and its entry would come before the
    // landing.
    EXPECT_EQ(c->steps, (std::vector<std::string>{"landed", "timed sees 30"}));
}

TEST(Scene, RoutineStopsWhenItsObjectIsDeactivated) {
    Scene scene;
    SceneObject* o = scene.CreateObject("w");
    auto* w = o->AddComponent<Waiter>();
    scene.WakeAll();
    w->StartRoutine(w->Run(0.02f));
    // Off and on again without a frame between: the routine must end at the switch itself, not
    // when a frame finds the object inactive.
    o->SetActive(false);
    o->SetActive(true);
    // A wait of 0.02 s is over by the second frame, so five are enough to show that the routine is
    // not resumed.
    for (int i = 0; i < 5; ++i) scene.RunFrame(kFrame);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"begin"}));
    // Only the running routine was lost; the component can start a new one.
    w->StartRoutine(w->EndOfFrameStep());
    scene.RunFrame(kFrame);
    EXPECT_EQ(w->steps.back(), "end-of-frame");
}

TEST(Scene, DelayedCallAndPhysicsStepCadence) {
    Scene scene;
    std::vector<std::string> log;
    auto* p = scene.CreateObject("p")->AddComponent<Probe>();
    p->log = &log;
    scene.WakeAll();
    int calls = 0;
    p->Invoke([&] { ++calls; }, 0.5f);
    for (int i = 0; i < 29; ++i) scene.RunFrame(kFrame);
    EXPECT_EQ(calls, 0);
    // A delay of 0.5 s is 30 frames of 1/60 s, so the call comes on this one and not before.
    scene.RunFrame(kFrame);
    EXPECT_EQ(calls, 1);
    // 30 frames of 1/60 s owe 25 steps of 0.02 s.
    EXPECT_EQ(p->fixedUpdates, 25);
}

TEST(Scene, ReparentingKeepsWorldPosition) {
    Scene scene;
    SceneObject* a = scene.CreateObject("a");
    a->SetLocalPosition({1, 2, 0});
    a->SetLocalScale({2, 2, 1});
    SceneObject* b = scene.CreateObject("b");
    b->SetLocalPosition({3, 3, 0});
    b->SetParent(a);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_FLOAT_EQ(b->WorldPosition().x, 3);
    EXPECT_FLOAT_EQ(b->WorldPosition().y, 3);
    // Keeping the world place means undoing the parent's offset and scale: (3 - 1) / 2 = 1.
    EXPECT_FLOAT_EQ(b->LocalPosition().x, 1);
    b->SetParent(nullptr, false);
    // With false the local 1 is kept instead and, without a parent, becomes the world place.
    EXPECT_FLOAT_EQ(b->WorldPosition().x, 1);
}

// Reads its own object's state from inside the hooks, where the whole subtree must already show the change.
struct StateInHooks : Component {
    int wrong = 0, hooks = 0;
    void OnEnable() override { Saw(true); }
    void OnDisable() override { Saw(false); }
    // Counts mismatches instead of failing at once; the test reads the totals at the end.
    void Saw(bool expected) {
        ++hooks;
        if (Object().ActiveInHierarchy() != expected) ++wrong;
    }
};

TEST(Scene, EveryObjectKnowsWhetherItsWholeChainIsActiveThroughRandomTogglesAndMoves) {
    Scene scene;
    std::vector<SceneObject*> objects;
    std::vector<StateInHooks*> watchers;
    for (int i = 0; i < 9; ++i) {
        // Builds a tree with two children to a parent: 1 and 2 under 0, 3 and 4 under 1, 7 and 8
        // under 3. It starts four levels deep.
        SceneObject* parent = i == 0 ? nullptr : objects[std::size_t(i - 1) / 2];
        objects.push_back(scene.CreateObject("o" + std::to_string(i), parent));
        watchers.push_back(objects.back()->AddComponent<StateInHooks>());
    }
    scene.WakeAll();
    // Works out the answer afresh by climbing the parents, so it does not depend on anything the
    // scene keeps.
    const auto walked = [](const SceneObject* o) {
        for (; o; o = o->Parent())
            if (!o->ActiveSelf()) return false;
        return true;
    };
    // The fixed seed makes the step number in a failure message lead to the same tree again.
    std::mt19937 rng(5);
    for (int step = 0; step < 3000; ++step) {
        SceneObject* o = objects[rng() % objects.size()];
        if (rng() % 3 == 0) {
            SceneObject* to = objects[rng() % objects.size()];
            // An object must not go under itself or its own descendant, which would close a loop;
            // such a draw moves it to the root.
            if (to == o || to->IsDescendantOf(o)) to = nullptr;
            o->SetParent(to);
        } else {
            o->SetActive(!o->ActiveSelf());
        }
        // The whole tree is compared after each step, since one toggle or move can change every
        // object below it.
        for (const SceneObject* each : objects)
            ASSERT_EQ(each->ActiveInHierarchy(), walked(each)) << each->name << " after step " << step;
    }
    int hooks = 0;
    for (const StateInHooks* w : watchers) {
        EXPECT_EQ(w->wrong, 0) << w->Object().name;
        hooks += w->hooks;
    }
    // Without this the count of wrong states could be 0 merely because no hook ran.
    EXPECT_GT(hooks, 1000) << "the moves and toggles reached the hooks";
}

struct Shape : Component {};
struct Round : Shape {};
// Not a Component itself; the virtual destructor makes it polymorphic.
struct Marker {
    virtual ~Marker() = default;
};
struct MarkedRound : Round, Marker {};
template <int N>
struct Numbered : Component {};

TEST(Scene, GetComponentFindsTheFirstOfTheClassOrDerivedFromItAmongManyClasses) {
    Scene scene;
    SceneObject* o = scene.CreateObject("o");
    // More classes than the lookup remembers per asked class, asked before and after the ones that match.
    [&]<int... N>(std::integer_sequence<int, N...>) { (o->AddComponent<Numbered<N>>(), ...); }
    (std::make_integer_sequence<int, 40>{});
    // The second round asks again for what the first has already looked up, found or not.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(o->GetComponent<Shape>(), nullptr);
        EXPECT_NE(o->GetComponent<Numbered<39>>(), nullptr);
    }
    // Shape was asked for and not found just above, so an old "none" must not survive this
    // addition.
    auto* marked = o->AddComponent<MarkedRound>();
    o->AddComponent<Shape>();
    for (int ask = 0; ask < 2; ++ask) {
        EXPECT_EQ(o->GetComponent<Shape>(), marked) << "a derived one counts, and the first one wins";
        EXPECT_EQ(o->GetComponent<Round>(), marked);
        EXPECT_EQ(o->GetComponent<MarkedRound>(), marked);
        // The Marker part lies at its own place inside the object, so the lookup has to return an
        // adjusted pointer, as the cast does.
        EXPECT_EQ(o->GetComponent<Marker>(), static_cast<Marker*>(marked)) << "a side base is found too";
        // The forty numbered ones were added first and in order, so number 7 is at index 7.
        EXPECT_EQ(o->GetComponent<Numbered<7>>(), o->Components()[7].get());
    }
    SceneObject* plain = scene.CreateObject("plain");
    plain->AddComponent<Shape>();
    EXPECT_EQ(plain->GetComponent<Round>(), nullptr) << "a base is not one of its derived classes";
    // Asked for and missing a moment ago; it must be found once added, behind the Shape that came
    // first.
    auto* round = plain->AddComponent<Round>();
    EXPECT_EQ(plain->GetComponent<Round>(), round);
}

TEST(Scene, DestroyedObjectIsFreedAtEndOfFrame) {
    Scene scene;
    std::vector<std::string> log;
    SceneObject* o = scene.CreateObject("gone");
    o->AddComponent<Probe>()->log = &log;
    scene.RunFrame(kFrame);
    scene.Destroy(o);
    EXPECT_EQ(log.back(), "gone.OnDisable");
    // Destroy disables the object at once but does not free it, so it can still be found until the
    // next frame has run.
    EXPECT_EQ(scene.Find("gone"), o);
    scene.RunFrame(kFrame);
    EXPECT_EQ(scene.Find("gone"), nullptr);
}

}  // namespace
