/*
 * Keeps the open dialogs in a vector whose last entry is the top. Taps and the back key look only
 * at that entry, while pausing asks them all, so a pausing dialog still holds the game when one
 * that does not pause lies above it.
 */
#include "common/DialogStack.h"

#include <algorithm>

#include "common/SceneObject.h"

namespace Ostrelle::Common {

namespace {
bool Within(const SceneObject& object, const SceneObject& root) {
    // Starts at the object itself, so a dialog's own root counts as within it.
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (o == &root) return true;
    return false;
}
}  // namespace

void DialogStack::Push(SceneObject& dialog, bool pausesGame, std::function<void()> onBack) {
    // Removing any earlier entry first keeps each object in the stack at most once.
    Pop(dialog);
    open_.push_back({&dialog, pausesGame, std::move(onBack)});
}

bool DialogStack::Back() {
    if (open_.empty()) return false;
    // The action usually pops its own entry, so it runs from a copy.
    const std::function<void()> onBack = open_.back().onBack;
    if (onBack) onBack();
    return true;
}

void DialogStack::Pop(const SceneObject& dialog) {
    std::erase_if(open_, [&](const Entry& e) { return e.dialog == &dialog; });
}

void DialogStack::Forget(const SceneObject& subtree) {
    std::erase_if(open_, [&](const Entry& e) { return Within(*e.dialog, subtree); });
}

bool DialogStack::IsOpen(const SceneObject& dialog) const {
    return std::any_of(open_.begin(), open_.end(), [&](const Entry& e) { return e.dialog == &dialog; });
}

bool DialogStack::Pausing() const {
    return std::any_of(open_.begin(), open_.end(), [](const Entry& e) { return e.pauses; });
}

bool DialogStack::Reachable(const SceneObject& object) const {
    return open_.empty() || Within(object, *open_.back().dialog);
}

}  // namespace Ostrelle::Common
