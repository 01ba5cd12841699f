// The launcher's row pulses red while the next turn's loss test would end the game: the bricks are one row
// from the line, and the coming volley must clear them. Judged with the loss test's own probe, as the grid
// stands between slides (the next turn judges it there, before its slide), again whenever a brick or pickup
// leaves the grid, so the pulse stops once the danger has passed. No sound; a look that changes nothing.
#pragma once

#include <cstddef>

#include "common/Component.h"
#include "common/Math.h"
#include "common/Sprite.h"

namespace Ostrelle::Tarvix {

class DangerRow : public Common::Component {
public:
    static inline DangerRow* instance = nullptr;

    Common::Rgba color = Common::Rgba::Hex(0xE5484D);
    float period = 0.9f;  // seconds per pulse
    float faintest = 0.12f, strongest = 0.42f;

    ~DangerRow() override;
    void Awake() override;
    void Update() override;

    // At the loss: the warning has done its work, and the end-of-game picture shows the grid as it stood.
    // Off until the next game's grid is judged.
    void Clear();

    bool InDanger() const { return danger_; }
    const Common::SpriteRenderer* Band() const { return band_; }

private:
    Common::SpriteRenderer* band_ = nullptr;
    Common::SpriteRenderer* edge_ = nullptr;
    bool danger_ = false, judged_ = false;
    int turn_ = 0;
    std::size_t objects_ = 0;
    float clock_ = 0;
};

}  // namespace Ostrelle::Tarvix
