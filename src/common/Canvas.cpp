/*
 * Answers scale and size questions by looking up the scaler and the scene's camera on each call,
 * so no copy here can go stale.
 */
#include "common/Canvas.h"

#include "common/CanvasScaler.h"
#include "common/Scene.h"

namespace Ostrelle::Common {

CanvasScaler* Canvas::Scaler() const { return Object().GetComponent<CanvasScaler>(); }

float Canvas::ScaleFactor(Vec2 screen) const {
    const CanvasScaler* s = Scaler();
    return s ? s->ScaleFactor(screen) : 1.0f;
}

Vec2 Canvas::ScreenSize() const {
    const Camera& c = GetScene().camera;
    return {float(c.pixelWidth), float(c.pixelHeight)};
}

}  // namespace Ostrelle::Common
