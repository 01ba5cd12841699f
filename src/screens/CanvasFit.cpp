/*
 * Compares the screen's height/width ratio with the design's and sets the scaler to match one
 * side. Start finds the scaler, and Update measures again only when the size differs from the last
 * one measured.
 */
#include "screens/CanvasFit.h"

#include "common/Log.h"
#include "common/SceneObject.h"
#include "common/Screen.h"

namespace Tamberly::Plus {

using namespace Ostrelle::Common;

void CanvasFit::Start() {
    GameCanvas = Object().GetComponent<CanvasScaler>();
    if (!GameCanvas) {
        Log::Error("CanvasFit on \"{}\" finds no layout scaler; the match stays as it is", Object().name);
        return;
    }
    Measure();
}

void CanvasFit::Update() {
    if (GameCanvas && (Screen::width() != measuredWidth_ || Screen::height() != measuredHeight_)) Measure();
}

void CanvasFit::Measure() {
    measuredWidth_ = Screen::width();
    measuredHeight_ = Screen::height();
    SystemNum = float(measuredHeight_) / float(measuredWidth_);
    CanvasNum = GameCanvas->referenceResolution.y / GameCanvas->referenceResolution.x;
    SetCanvasBySize();
}

// A 1000 x 1500 screen (1.5) under a 1000 x 2000 design (2.0) matches height; equal ratios match
// width.
void CanvasFit::SetCanvasBySize() {
    if (SystemNum < CanvasNum)
        SetMatch1();
    else
        SetMatch0();
}

void CanvasFit::SetMatch1() {
    if (GameCanvas) GameCanvas->matchWidthOrHeight = 1;
}

void CanvasFit::SetMatch0() {
    if (GameCanvas) GameCanvas->matchWidthOrHeight = 0;
}

}  // namespace Tamberly::Plus
