#include "screens/BADSize.h"

#include "common/Canvas.h"
#include "common/Log.h"
#include "common/SceneObject.h"
#include "common/Screen.h"

namespace Ostrelle::Plus {

using namespace Common;

void BADSize::Start() {
    imgRT = Object().GetComponent<UiRect>();
    if (!imgRT) {
        Log::Error("BADSize on \"{}\" has no layout rectangle", Object().name);
        return;
    }
    imgRT->pivot = {0.5f, 0};
    imgRT->anchoredPosition = {0, 0};
    layoutSize_ = imgRT->sizeDelta;
}

bool BADSize::BandSize(int width, int height, Vec2& size) {
    if (width <= 0 || height <= 0) return false;
    // Single precision throughout: 1000 x 1650 must compare equal to 1.65 and be left alone.
    const float r = float(height) / float(width);
    if (!(r > 1.65f)) return false;
    const int k = int(r * 10.0f);
    size = {float(width), float(height / k)};
    return true;
}

void BADSize::Update() {
    if (!imgRT) return;
    Vec2 pixels;
    if (!BandSize(Screen::width(), Screen::height(), pixels)) {
        // A window resized to a shorter shape gets the band a fresh start at that shape would have.
        imgRT->sizeDelta = layoutSize_;
        return;
    }
    // The band is measured in screen pixels (a full-width banner's height); the layout under a scaled
    // canvas counts in its own units, so the pixels are converted, or the band would shrink with the scale.
    const Canvas* canvas = nullptr;
    for (const SceneObject* o = &Object(); o && !canvas; o = o->Parent()) canvas = o->GetComponent<Canvas>();
    const float k = canvas ? canvas->ScaleFactor({float(Screen::width()), float(Screen::height())}) : 1.0f;
    imgRT->sizeDelta = k > 0 ? pixels / k : pixels;
}

}  // namespace Ostrelle::Plus
