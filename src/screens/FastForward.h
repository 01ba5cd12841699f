// The controls of a long volley: once it has flown a while, a fast-forward button (2x, then 3x, then back to
// 1x) and a "bring the balls back" button, small, under the playfield's bottom-right corner. Speeding up
// runs more whole frames of the usual length per frame shown (the loop asks FramesPerShownFrame), so it
// never changes what happens in the game; the speed drops back to 1x when the volley ends.
#pragma once

#include "common/Component.h"
#include "common/Physics2D.h"
#include "common/SceneObject.h"
#include "common/UiText.h"

namespace Ostrelle::Common {
class Scene;
class UiBuilder;
}  // namespace Ostrelle::Common

namespace Ostrelle::Tarvix {

class FastForward : public Common::Component {
public:
    static inline FastForward* instance = nullptr;

    float showAfter = 3;  // seconds of flight before the controls appear
    int maxSpeed = 3;

    // Set by Build.
    Common::SceneObject* controls = nullptr;  // shown while they apply
    Common::SceneObject* speedBtn = nullptr;
    Common::SceneObject* recallBtn = nullptr;
    Common::SceneObject* speedGlyph = nullptr;  // the fast-forward arrows
    Common::UiText* speedTxt = nullptr;         // the speed's number ("2", "3") while sped up
    const Common::BoxCollider2D* floor = nullptr;
    const Common::BoxCollider2D* rightWall = nullptr;

    // The controls under ui (a child of the canvas), placed from the playfield's walls
    // (FastForwardLayout.cpp).
    static FastForward* Build(Common::Scene& scene, Common::UiBuilder& ui);

    ~FastForward() override;
    void Awake() override;
    void Update() override;

    // Game frames to run for each frame shown: the chosen speed while the controls are up, else 1.
    static int FramesPerShownFrame();
    int Speed() const { return speed_; }
    bool Shown() const { return controls && controls->ActiveSelf(); }

    // Buttons.
    void CycleSpeed();
    void BringBallsBack();

private:
    void Place();
    void ShowSpeed();

    int speed_ = 1;
    float flown_ = 0;
};

}  // namespace Ostrelle::Tarvix
