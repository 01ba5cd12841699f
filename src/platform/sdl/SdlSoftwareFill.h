// Triangles on SDL 2.26's software renderer, drawn as SDL_RenderGeometry draws them but faster. SDL fills a
// triangle pixel by pixel, testing its three edges at each one, and blends a see-through one through its
// slowest path: a playfield-sized rectangle made of triangles cost milliseconds at phone sizes. This walks
// the triangles as SDL does (the same pairs taken for rectangles, the same order) and fills the ones of
// one colour as runs of whole rows with SDL_RenderFillRects instead: the same pixels, found with the same
// integer edge tests, written with the same colour (a memset when opaque) or blended with the same
// arithmetic. Everything else goes to SDL as it would have.
#pragma once

#include <SDL.h>

#include <vector>

namespace Ostrelle::Platform {

class SdlSoftwareFill {
public:
    // True when renderer is SDL's software renderer drawing one to one (no scale, no viewport offset):
    // only then does Draw give SDL's own pixels.
    static bool Applies(SDL_Renderer* renderer);

    // Draws what SDL_RenderGeometry(renderer, tint, vertices, indices, count) would. tint is nullptr or a
    // white texture (every uv 0) that the triangles' colours blend through; without it only opaque
    // triangles are filled here. False if SDL refused something.
    bool Draw(SDL_Renderer* renderer, SDL_Texture* tint, const std::vector<SDL_Vertex>& vertices,
              const int* indices, int count);

private:
    struct Span {
        int row, begin, end;  // pixels begin..end-1 of the row
    };
    bool Quad(const SDL_Vertex* v, const int* prev, const int* cur, SDL_FRect& rect) const;
    // Adds the pixels SDL would cover for the triangle to the pending spans; false when it cannot be done
    // exactly (coordinates too far out for SDL's integer arithmetic).
    bool AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
    bool FlushSpans(SDL_Renderer* renderer, bool blended);
    bool FlushTriangles(SDL_Renderer* renderer, SDL_Texture* tint, const std::vector<SDL_Vertex>& vertices,
                        const int* indices);

    SDL_Rect bounds_{};  // the output cut to the clip rectangle
    SDL_Color color_{};  // of the pending spans
    std::vector<Span> spans_;
    std::vector<int> rowFirst_;
    std::vector<Span> sorted_;
    std::vector<SDL_Rect> rects_;
    std::vector<int> open_, nextOpen_;       // rects_ still growing downwards, by the previous row's runs
    int pendingBegin_ = 0, pendingEnd_ = 0;  // triangles (index offsets) still to hand to SDL
};

}  // namespace Ostrelle::Platform
