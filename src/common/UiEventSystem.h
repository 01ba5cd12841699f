// Turns the primary pointer into button taps for every canvas of the scene, once per frame. It only reads
// the scene's pointer state, so the swipe input sees the same presses and releases.
// A tap is a press and a release over the same button; sliding off and back on before the release still
// counts. One per scene (UiBuilder::CreateCanvas adds it).
#pragma once

#include "common/Component.h"

namespace Ostrelle::Common {

class UiEventSystem : public Component {
public:
    void Update() override;
};

}  // namespace Ostrelle::Common
