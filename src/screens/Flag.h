// One entry of the language list: a button that switches to its language and stores its object's name as
// the player's choice. The picker stays open; the entry of the current language is highlighted.
#pragma once

#include "common/Component.h"
#include "common/Language.h"
#include "common/Math.h"

namespace Ostrelle::Plus {

class Flag : public Common::Component {
public:
    Common::Language language = Common::Language::English;
    bool loadNextLevel = false;
    // The face's colours for the current language and the others.
    Common::Rgba currentColor;
    Common::Rgba otherColor;

    ~Flag() override;
    // Attaches the press handler to the entry's own button.
    void Start() override;
    void OnPressed();
    // Recolours the face after a language switch.
    void Highlight();

private:
    bool listening_ = false;
};

}  // namespace Ostrelle::Plus
