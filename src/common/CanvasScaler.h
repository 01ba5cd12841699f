// Maps the layout's reference resolution to the screen. The scale blends, in log space, between fitting the
// width (match 0) and fitting the height (match 1): scale = 2^lerp(log2(w / refW), log2(h / refH), match).
#pragma once

#include "common/Component.h"
#include "common/Math.h"

namespace Ostrelle::Common {

class CanvasScaler : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;  // 0..1

    // Screen pixels per canvas unit for a screen of this size (1 for an empty screen or reference).
    float ScaleFactor(Vec2 screenPixels) const;
};

}  // namespace Ostrelle::Common
