#include "common/Component.h"

#include "common/Log.h"
#include "common/Scene.h"

namespace Ostrelle::Common {

Component::~Component() = default;

Scene& Component::GetScene() const { return object_->GetScene(); }

// The step lists skip it from now on by these flags; they need no rebuild for it.
void Component::Update() { noUpdate_ = true; }
void Component::FixedUpdate() { noFixedUpdate_ = true; }

// The null check lets this be asked of a component that has no object yet.
bool Component::ActiveAndEnabled() const { return enabled && object_ && object_->ActiveInHierarchy(); }

void Component::StartRoutine(Routine routine) {
    if (!object_->ActiveInHierarchy()) {
        Log::Warn("routine not started: \"{}\" is inactive", object_->name);
        return;
    }
    GetScene().StartRoutine(this, std::move(routine));
}

void Component::StopAllRoutines() { GetScene().StopRoutines(this); }

void Component::Invoke(std::function<void()> fn, float delay) {
    GetScene().Invoke(this, std::move(fn), delay);
}

}  // namespace Ostrelle::Common
