/*
 * Draws the scene off screen on request and leaves the read-back until the picture is wanted.
 * ShotToShare starts a routine that waits, renders and, two frames later, sets unread_;
 * capturedScreenshot then reads the target once and returns the cached image until the next
 * capture.
 */
#include "screens/TakeShot.h"

#include "common/Log.h"
#include "common/Scene.h"
#include "common/Services.h"

namespace Ostrelle::Plus {

using namespace Common;

TakeShot::~TakeShot() {
    // A duplicate removed by Awake is destroyed too and must not clear the pointer to the first
    // one.
    if (instance_ == this) instance_ = nullptr;
}

void TakeShot::Awake() {
    if (instance_ && instance_ != this) {
        GetScene().Destroy(&Object());
        return;
    }
    instance_ = this;
    dontDestroyOnLoad = true;
}

void TakeShot::Start() {
    const Camera& camera = GetScene().camera;
    screenshotRT_ = Services::Get<IFrameCapture>().CreateTarget(camera.pixelWidth, camera.pixelHeight);
    if (!screenshotRT_) Log::Debug("no off-screen target; losses are not captured");
}

Routine TakeShot::CRCaptureScreenshot(float delay) {
    co_await WaitForSeconds{delay};
    co_await EndOfFrame{};
    if (!screenshotRT_) co_return;
    // A target of the start size would squeeze a resized window's view into the old shape.
    const Camera& camera = GetScene().camera;
    if (screenshotRT_->Width() != camera.pixelWidth || screenshotRT_->Height() != camera.pixelHeight) {
        auto resized = Services::Get<IFrameCapture>().CreateTarget(camera.pixelWidth, camera.pixelHeight);
        if (!resized) {
            Log::Error("no off-screen target of the window's new size; the previous picture stays");
            co_return;
        }
        screenshotRT_ = std::move(resized);
    }
    screenshotRT_->Render(GetScene());
    ++pictures_;
    // Until these two frames have passed unread_ is not set by this capture, so an earlier ask can
    // still get the previous image.
    co_await NextFrame{};
    co_await NextFrame{};
    unread_ = true;
}

const RgbImage& TakeShot::capturedScreenshot() {
    if (!unread_) return captured_;
    // Cleared before the read, so a failed read is not tried again at every ask.
    unread_ = false;
    RgbImage image = screenshotRT_->Read();
    if (image.Empty())
        Log::Error("the screenshot could not be read; the previous one stays");
    else
        captured_ = std::move(image);
    return captured_;
}

void TakeShot::ShotToShare() { StartRoutine(CRCaptureScreenshot(0.01f)); }

}  // namespace Ostrelle::Plus
