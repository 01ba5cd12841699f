// The end-of-game screenshot: when a game is lost the playfield is drawn once into an off-screen target of
// the screen's size, before the game-over panel opens, and read back as an RGB image only when something
// asks for the picture (most games end without one). The target is made at start and made again at a
// capture when the window has been resized since.
#pragma once

#include <memory>

#include "common/Component.h"
#include "common/FrameCapture.h"
#include "common/Routine.h"

namespace Ostrelle::Plus {

class TakeShot : public Common::Component {
public:
    // The first one made; a later one removes its own object.
    static TakeShot* Instance() { return instance_; }

    bool dontDestroyOnLoad = false;

    ~TakeShot() override;
    void Awake() override;
    // Makes the target at the screen's current size.
    void Start() override;

    Common::Routine CRCaptureScreenshot(float delay);
    void ShotToShare();

    // The image of the latest capture, read from the target at the first ask after it; empty before the
    // first one of the run.
    const Common::RgbImage& capturedScreenshot();
    bool HasTarget() const { return static_cast<bool>(screenshotRT_); }
    // How many pictures have been drawn into the target: what is drawn after one changes no picture.
    unsigned Pictures() const { return pictures_; }

private:
    static inline TakeShot* instance_ = nullptr;
    std::unique_ptr<Common::IRenderTarget> screenshotRT_;
    Common::RgbImage captured_;
    bool unread_ = false;  // the target holds a picture newer than captured_
    unsigned pictures_ = 0;
};

}  // namespace Ostrelle::Plus
