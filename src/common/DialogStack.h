// The dialogs that cover the game (settings, language picker, rate-us, review sheet, link notice, ad cards,
// quit prompt), most recent last. While any is open the swipe input is deaf and only the topmost dialog
// takes taps; while any open dialog pauses, the scene's game time stands still. Closing one dialog never
// lifts either while another is still open.
//
// The back key acts on the topmost dialog only, as a phone's does: each dialog says what it means there
// (its close control, as a rule); one that gives nothing swallows the key.
//
// The stack only refers to the dialogs' objects; the scene drops an entry when its object is destroyed.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace Ostrelle::Common {

class SceneObject;

class DialogStack {
public:
    // Opening one that is already open moves it to the top with the new pause choice and back action.
    void Push(SceneObject& dialog, bool pausesGame, std::function<void()> onBack = {});
    // Removes it wherever it sits in the stack; closing one that is not open does nothing.
    void Pop(const SceneObject& dialog);
    // Drops the dialog and every dialog inside its subtree (called when objects are destroyed).
    void Forget(const SceneObject& subtree);
    void Clear() { open_.clear(); }

    bool Empty() const { return open_.empty(); }
    std::size_t Count() const { return open_.size(); }
    bool IsOpen(const SceneObject& dialog) const;
    SceneObject* Top() const { return open_.empty() ? nullptr : open_.back().dialog; }
    // Whether the game stands still: some open dialog asked for a pause.
    bool Pausing() const;
    // The back key: runs the topmost dialog's back action. False when no dialog is open (the key is free).
    bool Back();
    // Whether a tap on this object may act: nothing is open, or it lies inside the topmost dialog.
    bool Reachable(const SceneObject& object) const;

private:
    struct Entry {
        SceneObject* dialog;
        bool pauses;
        std::function<void()> onBack;
    };
    std::vector<Entry> open_;
};

}  // namespace Ostrelle::Common
