// The resume prompt at start-up when a saved game is stored: continue it or start a new one.
#pragma once

#include "common/Component.h"
#include "common/SceneObject.h"

namespace Ostrelle::Tarvix {

class RecallManager : public Common::Component {
public:
    static inline RecallManager* instance = nullptr;

    Common::SceneObject* UI = nullptr;  // the prompt's panel, set by the layout

    ~RecallManager() override;
    void Awake() override;

    void UIShow();
    void UIHide();
    // Buttons: continue the saved game / start afresh.
    void RecallData();
    void NewGame();
};

}  // namespace Ostrelle::Tarvix
