// The first game's lesson: a finger presses above the launcher, drags back and lets go while a dotted line
// shows the shot that drag aims, under a line of text in the player's language. It plays between volleys
// until the first volley fires (a continued saved game counts as one) and, stored, never shows again. It
// blocks nothing: it hides while the pointer is down or a dialog is open, and changes nothing the game reads.
#pragma once

#include <vector>

#include "common/Component.h"
#include "common/Math.h"
#include "common/Sprite.h"
#include "screens/TextKeys.h"
#include "screens/WorldText.h"

namespace Ostrelle::Tarvix {

struct PlayfieldEdges;

class FirstVolleyHint : public Common::Component {
public:
    static inline FirstVolleyHint* instance = nullptr;
    // Set once a volley has fired in any game on this device.
    static constexpr const char* kStoreKey = "Tarvix_FirstVolley";

    float cycle = 2.6f;  // seconds of one press, drag and release
    int dotCount = 8;
    Common::Rgba fingerColor = Common::Rgba::Hex(0xF6E3D4);
    Common::Rgba textColor = Common::Rgba::Hex(0xF2F4FA);

    ~FirstVolleyHint() override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // The lesson is learnt: a volley fired or a saved game was continued. Stored at once.
    void Passed();
    bool Done() const { return done_; }
    // Drawn this frame.
    bool Showing() const;
    const Common::TextLabel* Label() const { return label_; }

private:
    void Show(bool shown);
    void Animate(const PlayfieldEdges& edges);

    Common::SceneObject* root_ = nullptr;
    Common::SpriteRenderer *tip_ = nullptr, *finger_ = nullptr, *press_ = nullptr;
    std::vector<Common::SpriteRenderer*> dots_;
    Common::TextLabel* label_ = nullptr;
    KeyText text_{Plus::TextKeys::TxtHintAim};
    bool done_ = false;
    float clock_ = 0;
};

}  // namespace Ostrelle::Tarvix
