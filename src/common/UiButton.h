// A button of the screen layout: a tap (press and release inside the same button) runs its listeners.
// The button's area is its UiRect; a UiImage on the same object is its face. Hidden or disabled buttons
// (inactive object, component disabled, interactable off) take nothing.
#pragma once

#include <functional>
#include <vector>

#include "common/Component.h"

namespace Ostrelle::Common {

class UiButton : public Component {
public:
    UiButton() = default;
    explicit UiButton(std::function<void()> onClick) { AddListener(std::move(onClick)); }
    ~UiButton() override;

    bool interactable = true;
    float pressedShade = 0.8f;    // the face's colour is multiplied by this while held
    float disabledAlpha = 0.45f;  // and its alpha by this while not interactable
    // Faded as if not interactable while taps still reach it: for a control whose owner refuses the action
    // for now and says so itself.
    bool looksShut = false;

    void AddListener(std::function<void()> onClick);
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }
    // Runs the listeners in the order added, as a tap does (whatever the button's state).
    void Click();
    bool CanTakeTaps() const { return interactable && ActiveAndEnabled(); }
    bool LooksDisabled() const { return !interactable || looksShut; }

    // The button the pointer went down on and is still held over, if any (one pointer, so one button).
    static UiButton* Held() { return held_; }
    static void SetHeld(UiButton* b) { held_ = b; }

    void OnDisable() override;

private:
    std::vector<std::function<void()>> listeners_;
    static inline UiButton* held_ = nullptr;
};

}  // namespace Ostrelle::Common
