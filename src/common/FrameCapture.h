// Rendering the scene once into an off-screen target and reading it back: the end-of-game screenshot.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Ostrelle::Common {

class Scene;

// 8 bits per channel, RGB, rows from the top, no padding.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 3

    bool Empty() const {
        return width <= 0 || height <= 0 || pixels.size() != std::size_t(width) * height * 3;
    }
};

// A target of a fixed pixel size, made once and kept.
class IRenderTarget {
public:
    virtual ~IRenderTarget() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Draws the scene as the screen shows it (world, then the screen layout) into the target.
    virtual void Render(const Scene& scene) = 0;
    // The target's pixels; empty on failure (logged).
    virtual RgbImage Read() = 0;
};

class NoFrameCapture;

class IFrameCapture {
public:
    using Silent = NoFrameCapture;
    virtual ~IFrameCapture() = default;
    // nullptr when the platform cannot draw off screen.
    virtual std::unique_ptr<IRenderTarget> CreateTarget(int width, int height) = 0;
};

// Nothing draws: there is no target, so no capture is ever made.
class NoFrameCapture final : public IFrameCapture {
public:
    std::unique_ptr<IRenderTarget> CreateTarget(int, int) override { return nullptr; }
};

}  // namespace Ostrelle::Common
