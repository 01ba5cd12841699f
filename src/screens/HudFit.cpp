/*
 * Each frame this turns the playfield's top edge into a screen fraction, stretches the band from
 * there to the top, and scales the content into it. Pixel sizes are divided by the canvas scale
 * factor first, so they compare directly with the design sizes.
 */
#include "screens/HudFit.h"

#include <algorithm>

#include "common/Canvas.h"
#include "common/Scene.h"

namespace Ostrelle::Tarvix {

using namespace Common;

namespace {
constexpr float kTopThird = 2.0f / 3.0f;

const Canvas* CanvasAbove(const SceneObject& obj) {
    for (const SceneObject* o = &obj; o; o = o->Parent())
        if (const auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}
}  // namespace

float HudFit::BandBottom() const {
    const Camera& cam = GetScene().camera;
    if (!topWall || cam.pixelHeight <= 0) return kTopThird;
    const SceneObject& wall = topWall->Object();
    const float halfThickness = topWall->size.y * wall.LocalScale().y * 0.5f;
    float top = wall.WorldPosition().y + halfThickness;
    if (background) top = std::max(top, background->WorldPosition().y + background->WorldScale().y * 0.5f);
    const Vec2 edge = cam.WorldToScreenPoint({0, top, 0});
    // The upper bound of 1 can leave a band of zero height, which Update then declines to fit.
    return std::clamp(edge.y / float(cam.pixelHeight), kTopThird, 1.0f);
}

void HudFit::Update() {
    auto* band = Object().GetComponent<UiRect>();
    if (!band) return;
    const float bottom = BandBottom();
    // Set before the early returns, so the band still follows the playfield when its content
    // cannot be fitted.
    band->Set(UiPlacement::Stretch());
    band->anchorMin = {0, bottom};

    const Camera& cam = GetScene().camera;
    const Canvas* canvas = CanvasAbove(Object());
    auto* rect = content ? content->GetComponent<UiRect>() : nullptr;
    if (!rect || !canvas || cam.pixelWidth <= 0 || cam.pixelHeight <= 0) return;
    const Vec2 screen{float(cam.pixelWidth), float(cam.pixelHeight)};
    const float k = canvas->ScaleFactor(screen);
    const Vec2 bandUnits{screen.x / k, (1 - bottom) * screen.y / k};
    if (!(bandUnits.y > 0)) return;  // a band squeezed to nothing keeps its last fit
    // Across, the HUD keeps to the playfield's width: never into the bars beside a framed playfield.
    const float across = std::min(cam.FramedPixels().width / k, bandUnits.x);
    if (!(across > 0)) return;
    auto fit = [&](Vec2 size) { return std::min({maxScale, across / size.x, bandUnits.y / size.y}); };
    const float tall = fit(tallSize), wide = fit(wideSize);
    // With 1080 by 340 units and a gain of 146/138, tall fits at 1 and wide at 0.67, about 0.71
    // after the gain, so tall stays; a tie also goes to tall.
    wide_ = wide * wideButtonGain > tall;
    const float s = wide_ ? wide : tall;
    // Placements are rewritten on every fit, so a change made directly to a slot's rect does not
    // last.
    for (Slot& slot : slots)
        if (slot.rect) slot.rect->Set(wide_ ? slot.wide : slot.tall);
    content->SetLocalScale({s, s, 1});
    // A playfield wider than the scaled design spreads the sides apart to its width.
    const Vec2 design = wide_ ? wideSize : tallSize;
    // Dividing by the scale cancels it: 1200 units across at scale 0.5 needs a width of 2400.
    rect->sizeDelta = {std::max(across / s, design.x), design.y};
}

}  // namespace Ostrelle::Tarvix
