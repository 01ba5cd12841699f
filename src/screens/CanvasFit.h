// Picks the layout scaler's width/height match from the screen's shape, at start and again whenever the
// screen changes size, so the whole layout stays on screen: screens relatively wider than the design fit
// their height, the others their width. A match set by hand holds until the next change of size.
#pragma once

#include "common/CanvasScaler.h"
#include "common/Component.h"

namespace Tamberly::Plus {

class CanvasFit : public Ostrelle::Common::Component {
public:
    Ostrelle::Common::CanvasScaler* GameCanvas = nullptr;  // the scaler on this object, found at start
    float SystemNum = 0;                                   // screen height / width, pixels
    float CanvasNum = 0;                                   // reference height / width

    void Start() override;
    void Update() override;
    void SetCanvasBySize();
    void SetMatch1();
    void SetMatch0();

private:
    void Measure();
    int measuredWidth_ = 0, measuredHeight_ = 0;
};

}  // namespace Tamberly::Plus
