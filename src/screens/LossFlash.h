// What ended the game: at the loss, once the end-of-game picture has been drawn (so the shared picture shows
// the grid as it stood), the bricks that reached the line flash until the grid is parked a moment later.
// Overlays of each brick's own shape, made at start; a look that changes nothing the game reads.
#pragma once

#include <vector>

#include "common/Component.h"
#include "common/Math.h"
#include "common/SceneObject.h"
#include "common/Sprite.h"

namespace Ostrelle::Tarvix {

class LossFlash : public Common::Component {
public:
    static inline LossFlash* instance = nullptr;

    Common::Rgba color = Common::Rgba::Hex(0xFFE3E0);
    int overlayCount = 9;    // a row's worth and more: the row that reached the line
    float duration = 0.85f;  // within the second between the loss and the game-over screen
    float blinks = 4;

    ~LossFlash() override;
    void Awake() override;
    void Update() override;

    // The controller found the loss: the bricks of the lowest row reached the line.
    void Lost();
    // The bricks flashing now (tests).
    int Flashing() const;
    const std::vector<Common::SceneObject*>& Killers() const { return killers_; }

private:
    void Hide();

    std::vector<Common::SpriteRenderer*> overlays_;
    std::vector<Common::SceneObject*> killers_;
    bool waiting_ = false;  // for the end-of-game picture
    unsigned picturesBefore_ = 0;
    float waited_ = 0;
    static constexpr float kPictureWait = 0.25f;  // the capture draws within two frames of the loss
    float clock_ = -1;  // seconds of flashing; negative when none
};

}  // namespace Ostrelle::Tarvix
