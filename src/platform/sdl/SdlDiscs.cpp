#include "platform/sdl/SdlDiscs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/Log.h"

namespace Ostrelle::Platform {

namespace {
// Diameters outside this range are drawn as they come: smaller ones are a few pixels, larger ones rare.
constexpr int kMinDiameter = 2, kMaxDiameter = 256;
// Clear pixels around the disc: the software renderer's sampling reaches a texel past the quad's far edges,
// which would cut the disc flat there.
constexpr int kBorder = 1;

// SDL's blitter modulates a colour only when it is not white and an alpha only when it is not opaque.
int ModulationOf(SDL_Color c) { return ((c.r & c.g & c.b) != 255 ? 1 : 0) | (c.a != 255 ? 2 : 0); }
}  // namespace

SdlDiscs::~SdlDiscs() { Drop(); }

void SdlDiscs::Drop() {
    for (const Picture& p : pictures_) SDL_DestroyTexture(p.texture);
    pictures_.clear();
    pending_ = nullptr;
    vertices_.clear();
    indices_.clear();
    blits_.clear();
}

void SdlDiscs::Follow(SDL_Renderer* renderer) {
    if (renderer == renderer_) return;
    Drop();
    renderer_ = renderer;
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SDL_Texture* SdlDiscs::PictureFor(SDL_Renderer* renderer, int diameter, int kind) {
    Follow(renderer);
    for (std::size_t i = 0; i < pictures_.size(); ++i)
        if (pictures_[i].diameter == diameter && pictures_[i].kind == kind) {
            std::rotate(pictures_.begin(), pictures_.begin() + std::ptrdiff_t(i),
                        pictures_.begin() + std::ptrdiff_t(i) + 1);
            return pictures_.front().texture;
        }
    const int side = diameter + 2 * kBorder;
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, side, side);
    if (!t) return nullptr;
    // White, its alpha the share of each pixel inside the circle (about a pixel of fading rim).
    pixels_.assign(std::size_t(side) * std::size_t(side), 0);
    const float r = float(diameter) * 0.5f, c = float(side) * 0.5f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
            const float cover = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            const auto a = Uint32(std::lround(cover * 255.0f));
            // RGBA32 is R, G, B, A in memory.
            const Uint8 bytes[4] = {255, 255, 255, Uint8(a)};
            std::memcpy(&pixels_[std::size_t(y * side + x)], bytes, 4);
        }
    SDL_UpdateTexture(t, nullptr, pixels_.data(), side * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (pictures_.size() == kPictures) {
        if (pending_ == pictures_.back().texture) Flush(renderer);
        SDL_DestroyTexture(pictures_.back().texture);
        pictures_.pop_back();
    }
    pictures_.insert(pictures_.begin(), {diameter, kind, t});
    return t;
}

bool SdlDiscs::Add(SDL_Renderer* renderer, SDL_FPoint centre, SDL_FPoint ex, SDL_FPoint ey, SDL_Color color) {
    const float rx = std::hypot(ex.x, ex.y), ry = std::hypot(ey.x, ey.y);
    const int diameter = int(std::lround(2 * std::max(rx, ry)));
    if (diameter < kMinDiameter || diameter > kMaxDiameter) return false;
    // The software renderer blits the picture unscaled: only a round disc is the picture.
    Follow(renderer);
    if (software_ && std::fabs(rx - ry) > 0.25f) return false;
    SDL_Texture* t = PictureFor(renderer, diameter, software_ ? ModulationOf(color) : 0);
    if (!t) return false;
    if (t != pending_ && !Empty()) Flush(renderer);
    pending_ = t;
    if (software_) {
        const int side = diameter + 2 * kBorder;
        blits_.push_back({{int(std::lround(centre.x - float(side) * 0.5f)),
                           int(std::lround(centre.y - float(side) * 0.5f)), side, side},
                          color});
        return true;
    }
    // The quad covers the border too.
    const float grow = float(diameter + 2 * kBorder) / float(diameter);
    ex = {ex.x * grow, ex.y * grow};
    ey = {ey.x * grow, ey.y * grow};
    const int first = int(vertices_.size());
    auto corner = [&](float u, float v) {
        const float a = u * 2 - 1, b = v * 2 - 1;  // -1..1 across the quad
        vertices_.push_back(
            {{centre.x + ex.x * a + ey.x * b, centre.y + ex.y * a + ey.y * b}, color, {u, v}});
    };
    corner(0, 0);
    corner(1, 0);
    corner(1, 1);
    corner(0, 1);
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + k);
    return true;
}

bool SdlDiscs::Flush(SDL_Renderer* renderer) {
    if (Empty()) return true;
    if (software_) {
        bool ok = true;
        SDL_Color tint{255, 255, 255, 255};
        SDL_SetTextureColorMod(pending_, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(pending_, tint.a);
        for (const Blit& b : blits_) {
            if (b.color.r != tint.r || b.color.g != tint.g || b.color.b != tint.b || b.color.a != tint.a) {
                tint = b.color;
                SDL_SetTextureColorMod(pending_, tint.r, tint.g, tint.b);
                SDL_SetTextureAlphaMod(pending_, tint.a);
            }
            // Only the disc itself: the clear border only matters where the picture is sampled.
            const SDL_Rect from{kBorder, kBorder, b.to.w - 2 * kBorder, b.to.h - 2 * kBorder};
            const SDL_Rect to{b.to.x + kBorder, b.to.y + kBorder, from.w, from.h};
            ok = SDL_RenderCopy(renderer, pending_, &from, &to) == 0 && ok;
        }
        blits_.clear();
        if (!ok) Common::Log::Error("SDL_RenderCopy failed for discs: {}", SDL_GetError());
        return ok;
    }
    const bool ok = SDL_RenderGeometry(renderer, pending_, vertices_.data(), int(vertices_.size()),
                                       indices_.data(), int(indices_.size())) == 0;
    if (!ok) Common::Log::Error("SDL_RenderGeometry failed for discs: {}", SDL_GetError());
    vertices_.clear();
    indices_.clear();
    return ok;
}

}  // namespace Ostrelle::Platform
