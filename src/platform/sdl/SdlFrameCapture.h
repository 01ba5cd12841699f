// Off-screen targets on the game's SDL renderer: the scene drawn as the screen shows it (world, then the
// screen layout) into a texture of its own size, read back as RGB.
#pragma once

#include <memory>

#include "common/FrameCapture.h"

struct SDL_Texture;

namespace Ostrelle::Platform {

class SdlRenderer;

class SdlFrameCapture final : public Common::IFrameCapture {
public:
    // The renderer must outlive every target made.
    explicit SdlFrameCapture(SdlRenderer& renderer) : renderer_(renderer) {}
    std::unique_ptr<Common::IRenderTarget> CreateTarget(int width, int height) override;

private:
    SdlRenderer& renderer_;
};

}  // namespace Ostrelle::Platform
