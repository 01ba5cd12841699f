// Where a drag must start, for a moment: a press in the top third (the HUD's, which the swipe input ignores)
// or a tap without a drag lights the part of the playfield a drag may start from, under a line of text in
// the player's language. At most once per turn; a look that changes nothing the game reads.
#pragma once

#include "common/Component.h"
#include "common/Math.h"
#include "common/Sprite.h"
#include "screens/TextKeys.h"
#include "screens/WorldText.h"

namespace Ostrelle::Tarvix {

class DragStartHint : public Common::Component {
public:
    static inline DragStartHint* instance = nullptr;

    float duration = 1.6f;  // seconds, the last third fading
    Common::Rgba color = Common::Rgba::Hex(0xF2F4FA);
    // Behind the text, which may cross the first rows' bricks.
    Common::Rgba plateColor = Common::Rgba::Hex(0x141722, 0.88f);

    ~DragStartHint() override;
    void Awake() override;
    void Update() override;

    bool Showing() const { return life_ > 0; }
    const Common::TextLabel* Label() const { return label_; }

private:
    void Show();
    void Draw();

    Common::SpriteRenderer *zone_ = nullptr, *edge_ = nullptr, *plate_ = nullptr;
    Common::TextLabel* label_ = nullptr;
    KeyText text_{Plus::TextKeys::TxtHintStart};
    // The press being followed: one the launcher could not take, or one that may end as a tap.
    bool following_ = false, inTop_ = false;
    Common::Vec2 pressedAt_;
    int shownTurn_ = -1;
    float life_ = 0;
};

}  // namespace Ostrelle::Tarvix
