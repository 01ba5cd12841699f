// The small dialog the back key (Escape on a desktop) opens: leave the game or stay. It pauses the game while
// it is open. Nothing needs saving on the way out: the saved game is the last completed turn, whenever the
// app ends.
#pragma once

#include "common/Component.h"
#include "common/SceneObject.h"

namespace Ostrelle::Common {
class Scene;
class UiBuilder;
class UiRect;
}  // namespace Ostrelle::Common

namespace Ostrelle::Tarvix {

class QuitDialog : public Common::Component {
public:
    static inline QuitDialog* instance = nullptr;

    Common::SceneObject* UI = nullptr;    // the dialog, set by Build
    Common::SceneObject* Body = nullptr;  // "your game is saved": said only while a game is in progress
    Common::UiRect* Card = nullptr;       // shorter by the body's line while that is not said
    // The card's height in canvas units, and the room its body line takes under the title.
    static constexpr float kCardHeight = 760;
    static constexpr float kBodyHeight = 140;

    // The dialog's controller on its own root object and its dialog (hidden) under ui (QuitDialogLayout.cpp).
    static QuitDialog* Build(Common::Scene& scene, Common::UiBuilder& ui);

    ~QuitDialog() override;
    void Awake() override;

    // The back key: acts on the topmost open dialog (on this one: stay); with none open, opens this one.
    void Back();
    void UIShow();
    void UIHide();
    bool IsOpen() const;

    // Buttons.
    void Stay();
    void Quit();

    // A game is in progress unless the game-over screen is up (the lost game is no longer kept).
    static bool GameInProgress();

    // The player chose to leave; the app ends its run after this frame.
    bool QuitChosen() const { return quitChosen_; }

private:
    bool quitChosen_ = false;
};

}  // namespace Ostrelle::Tarvix
