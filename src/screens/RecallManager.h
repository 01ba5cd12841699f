// The resume prompt at start-up when a saved game is stored: continue it or start a new one.
#pragma once

#include "common/Component.h"
#include "common/SceneObject.h"

namespace Ostrelle::Common {
class Scene;
class UiBuilder;
}  // namespace Ostrelle::Common

namespace Ostrelle::Tarvix {

class RecallManager : public Common::Component {
public:
    static inline RecallManager* instance = nullptr;

    Common::SceneObject* UI = nullptr;  // the prompt's panel, set by Build

    // The prompt's controller on its own root object and its dialog (hidden) under ui
    // (RecallManagerLayout.cpp).
    static RecallManager* Build(Common::Scene& scene, Common::UiBuilder& ui);

    ~RecallManager() override;
    void Awake() override;

    void UIShow();
    void UIHide();
    // Buttons: continue the saved game / start afresh.
    void RecallData();
    void NewGame();
};

}  // namespace Ostrelle::Tarvix
