// A short notice in a pill near the top of the screen that stays a few seconds of real time (it also counts
// while the game is paused). Its canvas scales as the game's does (it fits the height on screens relatively
// wider than the design, the width on the others), so the band above the centred cards stays free at
// every shape.
#pragma once

#include <string>

#include "common/Component.h"

namespace Ostrelle::Common {

class SceneObject;
class Scene;
class UiText;

class NoticePill : public Component {
public:
    // Shows text on the pill named pill (under a canvas named pill + "Canvas", made on first use) for
    // seconds, its top fromTop reference units below the screen's; a second call on the same pill replaces
    // its text and starts its time again.
    static void Show(Scene& scene, const std::string& pill, const std::string& text, float seconds,
                     float fromTop = 100);

    void Update() override;

private:
    void Fit();

    SceneObject* pill_ = nullptr;
    UiText* label_ = nullptr;
    float left_ = 0;
};

}  // namespace Ostrelle::Common
