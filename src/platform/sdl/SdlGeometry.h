// A batch of coloured triangles in screen pixels (y down), drawn with one SDL_RenderGeometry call.
// The world pass and the screen-layout pass both fill shapes through it. Flush before drawing a texture,
// so that what was added earlier stays underneath.
#pragma once

#include <SDL.h>

#include <vector>

#include "common/Math.h"
#include "platform/sdl/SdlSoftwareFill.h"

namespace Ostrelle::Platform {

SDL_Color ToSdlColor(const Common::Rgba& c);

// A 1x1 white texture for one renderer, made on first use; geometry drawn through it takes the vertex
// colours. Must go before its renderer, like any texture.
class SdlWhiteTexture {
public:
    SdlWhiteTexture() = default;
    ~SdlWhiteTexture();
    SdlWhiteTexture(SdlWhiteTexture&& o) noexcept;
    SdlWhiteTexture& operator=(SdlWhiteTexture&&) = delete;
    SdlWhiteTexture(const SdlWhiteTexture&) = delete;
    SdlWhiteTexture& operator=(const SdlWhiteTexture&) = delete;

    // nullptr if SDL cannot make it: the geometry is then drawn untextured.
    SDL_Texture* For(SDL_Renderer* renderer);

private:
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

class SdlGeometry {
public:
    // Segments for a circle of this radius in pixels: the outline stays within a quarter pixel of round.
    static int CircleSegments(float radiusPixels);
    // Closed outlines, counter-clockwise in a y-up frame, appended to out. segments counts the whole turn.
    static void EllipseOutline(Common::Vec2 centre, float rx, float ry, int segments,
                               std::vector<Common::Vec2>& out);
    // Corners of radius (rx, ry), each with segmentsPerCorner steps.
    static void RoundedRectOutline(Common::Vec2 centre, float halfWidth, float halfHeight, float rx, float ry,
                                   int segmentsPerCorner, std::vector<Common::Vec2>& out);

    // Draws the triangles (indices in threes) in order. SDL 2.26's software renderer blends an untextured
    // triangle through an intermediate surface of its own, four heap allocations a triangle (thousands a
    // frame). So runs of opaque triangles are written without blending (the same pixels, and fast), and
    // the others are blended through the white texture, which SDL does in place: the same pixels covered,
    // colours within a few levels of the intermediate surface's, and an opaque target stays opaque. On
    // the software renderer fill draws the same pixels faster.
    static bool Draw(SDL_Renderer* renderer, SdlWhiteTexture& white, SdlSoftwareFill& fill,
                     const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);

    bool Empty() const { return indices_.empty(); }
    void Clear();
    // Draws what was added (nothing when empty) and clears. Returns false if SDL refused.
    bool Flush(SDL_Renderer* renderer);

    // A convex polygon, points in order (either winding).
    void AddConvex(const SDL_FPoint* points, int count, SDL_Color color);
    // A convex polygon whose edges fade out over feather pixels, half inside and half outside the outline, so
    // that slanted edges look as smooth as straight ones (coverage 50 % on the outline itself).
    void AddConvexSmooth(const SDL_FPoint* points, int count, SDL_Color color, float feather);
    // A fan around centre over a closed outline (centre must see every edge: circles, rounded rectangles).
    void AddFan(SDL_FPoint centre, const SDL_FPoint* outline, int count, SDL_Color color);
    // The band between two closed outlines with the same number of points (rings).
    void AddBand(const SDL_FPoint* outer, const SDL_FPoint* inner, int count, SDL_Color color);

    // Screen-space conveniences for layout drawing.
    void AddRect(const SDL_FRect& rect, SDL_Color color);
    void AddRoundedRect(const SDL_FRect& rect, float radius, SDL_Color color);
    void AddCircle(SDL_FPoint centre, float radius, SDL_Color color);
    void AddRing(SDL_FPoint centre, float outerRadius, float innerRadius, SDL_Color color);

    std::size_t VertexCount() const { return vertices_.size(); }

private:
    int Push(SDL_FPoint p, SDL_Color c);
    SdlWhiteTexture white_;
    SdlSoftwareFill fill_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Common::Vec2> outline_;
    std::vector<SDL_FPoint> scratch_;
};

}  // namespace Ostrelle::Platform
