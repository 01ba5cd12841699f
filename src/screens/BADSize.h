// Keeps the banner band at the bottom of the layout sized from the screen on tall phones, as room for the
// banner ad: the screen's width and a share of its height, in screen pixels whatever the canvas's scale. On
// screens of ratio 1.65 or less the band has the size the layout gave it, also after a resize.
#pragma once

#include "common/Component.h"
#include "common/UiRect.h"

namespace Ostrelle::Plus {

class BADSize : public Common::Component {
public:
    Common::UiRect* imgRT = nullptr;  // the band's own layout rectangle, taken at start

    void Start() override;
    void Update() override;
    // The band for a screen of this size, in pixels; false (and size untouched) when the ratio is 1.65 or
    // less.
    static bool BandSize(int screenWidth, int screenHeight, Common::Vec2& size);

private:
    Common::Vec2 layoutSize_;
};

}  // namespace Ostrelle::Plus
