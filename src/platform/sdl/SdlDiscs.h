// Circles drawn from a disc picture per pixel diameter, its rim anti-aliased, made once per renderer:
// quads of the same picture go to SDL in one SDL_RenderGeometry call, so many balls of one look cost two
// triangles each instead of a fan of a few dozen (on SDL's software renderer, one blit each; see below).
#pragma once

#include <SDL.h>

#include <vector>

namespace Ostrelle::Platform {

class SdlDiscs {
public:
    SdlDiscs() = default;
    ~SdlDiscs();
    SdlDiscs(const SdlDiscs&) = delete;
    SdlDiscs& operator=(const SdlDiscs&) = delete;

    // An ellipse at centre with half-axes ex and ey in pixels (a circle: two perpendicular ones of one
    // length), tinted by colour. A disc of another diameter than those pending first draws them, so what
    // was added stays in order. False when SDL gives no picture: the caller draws it some other way.
    bool Add(SDL_Renderer* renderer, SDL_FPoint centre, SDL_FPoint ex, SDL_FPoint ey, SDL_Color color);
    bool Empty() const { return indices_.empty() && blits_.empty(); }
    // Draws what was added and clears. False if SDL refused.
    bool Flush(SDL_Renderer* renderer);

private:
    struct Picture {
        int diameter;
        int kind;  // which modulation the software renderer applies to it (ModulationOf), else 0
        SDL_Texture* texture;
    };
    SDL_Texture* PictureFor(SDL_Renderer* renderer, int diameter, int kind);
    void Follow(SDL_Renderer* renderer);
    void Drop();

    // A handful of sizes and tints in a frame (balls, aiming dots, pickups); beyond that the oldest goes.
    static constexpr std::size_t kPictures = 16;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<Picture> pictures_;
    SDL_Texture* pending_ = nullptr;
    // SDL 2's software renderer fills a textured triangle pixel by pixel through its slowest path (three
    // times the time of the untextured fans the balls were before); its plain blit of a small picture with
    // alpha is the fast one there. So on it each disc is a blit of its picture, one call a disc from a list
    // kept between frames; elsewhere the quads go in one geometry call. A picture there is only ever tinted
    // one way (white or not, opaque or not): SDL remaps a surface, allocating, each time its tint switches
    // between white and a colour, so a white ball after a coloured one would cost a malloc every frame.
    bool software_ = false;
    struct Blit {
        SDL_Rect to;
        SDL_Color color;
    };
    std::vector<Blit> blits_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Uint32> pixels_;
};

}  // namespace Ostrelle::Platform
