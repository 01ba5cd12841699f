#include "screens/BADSize.h"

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
    // A window resized to a shorter shape gets the band a fresh start at that shape would have.
    if (!BandSize(Screen::width(), Screen::height(), imgRT->sizeDelta)) imgRT->sizeDelta = layoutSize_;
}

}  // namespace Ostrelle::Plus
