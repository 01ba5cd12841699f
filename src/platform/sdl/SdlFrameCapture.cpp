/*
 * Draws scenes into textures on the game's renderer and copies the pixels back to memory.
 * CreateTarget makes the texture and hands it to a target object, which destroys it at the end of
 * its life. Render fills the texture and Read copies it out, so Render has to come first for the
 * pixels to mean anything. Both bind the texture as the renderer's current target, a setting
 * shared with all other drawing, and so put the previous target back.
 */
#include "platform/sdl/SdlFrameCapture.h"

#include <SDL.h>

#include "common/Log.h"
#include "platform/sdl/SdlRenderer.h"

namespace Ostrelle::Platform {

using namespace Common;

namespace {

class SdlRenderTarget final : public IRenderTarget {
public:
    SdlRenderTarget(SdlRenderer& renderer, SDL_Texture* texture, int w, int h)
        : renderer_(renderer), texture_(texture), w_(w), h_(h) {}
    ~SdlRenderTarget() override { SDL_DestroyTexture(texture_); }

    int Width() const override { return w_; }
    int Height() const override { return h_; }

    void Render(const Scene& scene) override {
        SDL_Renderer* sdl = renderer_.Sdl();
        SDL_Texture* previous = SDL_GetRenderTarget(sdl);
        if (SDL_SetRenderTarget(sdl, texture_) != 0) {
            Log::Error("cannot draw into the screenshot target: {}", SDL_GetError());
            return;
        }
        renderer_.Render(scene, w_, h_);
        SDL_SetRenderTarget(sdl, previous);
    }

    RgbImage Read() override {
        SDL_Renderer* sdl = renderer_.Sdl();
        SDL_Texture* previous = SDL_GetRenderTarget(sdl);
        RgbImage image;
        image.width = w_;
        image.height = h_;
        image.pixels.resize(std::size_t(w_) * std::size_t(h_) * 3);
        // The bind is tested first: if it fails, nothing is read, since the pixels would come from
        // some other target.
        const bool ok =
            SDL_SetRenderTarget(sdl, texture_) == 0 &&
            SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGB24, image.pixels.data(), w_ * 3) == 0;
        // Logged before the target is put back, because that call could replace SDL's error text.
        if (!ok) Log::Error("cannot read the screenshot target: {}", SDL_GetError());
        SDL_SetRenderTarget(sdl, previous);
        return ok ? image : RgbImage{};
    }

private:
    SdlRenderer& renderer_;
    SDL_Texture* texture_;
    int w_, h_;
};

}  // namespace

std::unique_ptr<IRenderTarget> SdlFrameCapture::CreateTarget(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_.Sdl(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        Log::Warn("no off-screen target of {}x{}: {}", width, height, SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SdlRenderTarget>(renderer_, texture, width, height);
}

}  // namespace Ostrelle::Platform
