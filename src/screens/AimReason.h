// While an aim would be refused, a short label near the launcher says why: too flat, or too close to the
// wall. Shown during the drag only; the release itself stays silent, as a refused release does nothing. A
// look: it listens to the swipe events and changes nothing the game reads.
#pragma once

#include <string>

#include "common/Component.h"
#include "common/Math.h"
#include "common/Sprite.h"
#include "launcher/Player.h"
#include "screens/TextKeys.h"
#include "screens/WorldText.h"

namespace Ostrelle::Tarvix {

class AimReason : public Common::Component {
public:
    static inline AimReason* instance = nullptr;

    // Light grey beside the grey line: well over 3:1 against the playfield.
    Common::Rgba color = Common::Rgba::Hex(0xD3D7E4);
    float height = 0.5f;  // grid steps

    ~AimReason() override;
    void Awake() override;
    void Update() override;

    // What the label says now; none while it is hidden.
    AimRefusal Shown() const { return shown_; }
    const Common::TextLabel* Label() const { return label_; }

private:
    void OnAimStarted(Common::Vec3 at);
    void OnAim(Common::Vec3 swipe);
    void OnAimEnded(Common::Vec3 swipe);
    void Show(AimRefusal why, Common::Vec3 swipe);

    Common::TextLabel* label_ = nullptr;
    AimRefusal shown_ = AimRefusal::None;
    // A drag from the top third sends no start, so the launcher draws no line for it: nothing to explain.
    bool aiming_ = false;
    KeyText flat_{Plus::TextKeys::TxtAimFlat}, wall_{Plus::TextKeys::TxtAimWall};
};

}  // namespace Ostrelle::Tarvix
