/*
 * Builds coloured triangles in screen pixels as one vertex list and one index list, then draws
 * them in the order they were added. The Add calls only append, so nothing reaches SDL until
 * Flush, which passes both lists to Draw and empties them. Draw splits the indices into runs of
 * opaque and translucent triangles, so a batch can take several SDL calls. Circles, rings and
 * rounded rectangles are traced into outline_, copied to scratch_ as SDL points and passed on as a
 * fan or band; the next such shape overwrites both buffers.
 */
#include "platform/sdl/SdlGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/Log.h"

namespace Ostrelle::Platform {

using Common::Vec2;

SDL_Color ToSdlColor(const Common::Rgba& c) {
    // Clamping comes first because a value above 1 would wrap in the byte: 1.2 gives 255, and 0.5
    // gives 127.5, rounded to 128.
    auto byte = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

SdlWhiteTexture::~SdlWhiteTexture() {
    if (texture_) SDL_DestroyTexture(texture_);
}

// The source is left with null pointers, so its destructor does not destroy the texture a second
// time.
SdlWhiteTexture::SdlWhiteTexture(SdlWhiteTexture&& o) noexcept
    : renderer_(std::exchange(o.renderer_, nullptr)), texture_(std::exchange(o.texture_, nullptr)) {}

SDL_Texture* SdlWhiteTexture::For(SDL_Renderer* renderer) {
    // A texture works only with the renderer that made it, so another renderer gets a new one.
    // After a failed creation texture_ is null, and the next call tries again.
    if (renderer == renderer_ && texture_) return texture_;
    if (texture_) SDL_DestroyTexture(texture_);
    renderer_ = renderer;
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!texture_) return nullptr;
    const Uint32 white = 0xFFFFFFFF;
    SDL_UpdateTexture(texture_, nullptr, &white, 4);
    // Textured geometry blends by its texture's mode, not by the renderer's draw blend mode, so it
    // is set here once.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    return texture_;
}

int SdlGeometry::CircleSegments(float radiusPixels) {
    constexpr float kMaxError = 0.25f;  // pixels between the chord and the true circle
    // Tiny radii stop here, since below half the error the acos argument would fall under -1. The
    // negated test also catches NaN.
    if (!(radiusPixels > kMaxError)) return 12;
    // A chord spanning the angle step lies radius * (1 - cos(step / 2)) inside the circle at its
    // middle; this solves that for the allowed error. Radius 100 gives a step of about 0.1414 and
    // 44.4 segments, rounded up to 45.
    const float step = 2.0f * std::acos(1.0f - kMaxError / radiusPixels);
    const int n = int(std::ceil(2.0f * Common::kPi / step));
    return std::clamp(n, 12, 512);
}

void SdlGeometry::EllipseOutline(Vec2 centre, float rx, float ry, int segments, std::vector<Vec2>& out) {
    // The first point is not repeated at the end; whoever joins the points must close the outline
    // by wrapping the index.
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * Common::kPi * float(i) / float(segments);
        out.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
    }
}

void SdlGeometry::RoundedRectOutline(Vec2 centre, float halfWidth, float halfHeight, float rx, float ry,
                                     int segmentsPerCorner, std::vector<Vec2>& out) {
    // Radii stop at the half sizes so that opposite arcs cannot cross. The half sizes must not be
    // negative, because std::clamp needs ordered bounds.
    rx = std::clamp(rx, 0.0f, halfWidth);
    ry = std::clamp(ry, 0.0f, halfHeight);
    const Vec2 corners[4] = {{halfWidth - rx, halfHeight - ry},
                             {-(halfWidth - rx), halfHeight - ry},
                             {-(halfWidth - rx), -(halfHeight - ry)},
                             {halfWidth - rx, -(halfHeight - ry)}};
    const int steps = std::max(segmentsPerCorner, 1);
    for (int c = 0; c < 4; ++c) {
        // Both ends of the quarter turn are included, so the straight sides appear between one
        // corner's last point and the next one's first. Two steps give 0, 45 and 90 degrees, 12
        // points in all.
        for (int i = 0; i <= steps; ++i) {
            const float a = (float(c) + float(i) / float(steps)) * Common::kPi / 2;
            out.push_back(
                {centre.x + corners[c].x + rx * std::cos(a), centre.y + corners[c].y + ry * std::sin(a)});
        }
    }
}

void SdlGeometry::Clear() {
    vertices_.clear();
    indices_.clear();
}

bool SdlGeometry::Flush(SDL_Renderer* renderer) {
    if (indices_.empty()) {
        Clear();
        return true;
    }
    const bool ok = Draw(renderer, white_, fill_, vertices_, indices_);
    // Cleared after a failure too, so a refused batch is not drawn again with the next one.
    Clear();
    return ok;
}

bool SdlGeometry::Draw(SDL_Renderer* renderer, SdlWhiteTexture& white, SdlSoftwareFill& fill,
                       const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
    auto opaque = [&](std::size_t t) {
        return vertices[std::size_t(indices[t])].color.a == 255 &&
               vertices[std::size_t(indices[t + 1])].color.a == 255 &&
               vertices[std::size_t(indices[t + 2])].color.a == 255;
    };
    SDL_Texture* tint = white.For(renderer);
    const bool software = SdlSoftwareFill::Applies(renderer);
    bool ok = true;
    // One or two leftover indices are ignored, which keeps opaque from reading past the end.
    const std::size_t n = indices.size() - indices.size() % 3;
    // Only neighbouring triangles are grouped, never sorted, because overlaps depend on order:
    // opaque, opaque, translucent, opaque makes three runs.
    for (std::size_t begin = 0; begin < n;) {
        const bool solid = opaque(begin);
        std::size_t end = begin + 3;
        while (end < n && opaque(end) == solid) end += 3;
        SDL_SetRenderDrawBlendMode(renderer, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_Texture* texture = solid ? nullptr : tint;
        // The draw stands before "&& ok" so that later runs are still drawn after one fails.
        ok = (software ? fill.Draw(renderer, texture, vertices, indices.data() + begin, int(end - begin))
                       : SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()),
                                            indices.data() + begin, int(end - begin)) == 0) &&
             ok;
        begin = end;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (!ok) Common::Log::Error("SDL_RenderGeometry failed: {}", SDL_GetError());
    return ok;
}

int SdlGeometry::Push(SDL_FPoint p, SDL_Color c) {
    // Texture coordinates can stay at zero because the white texture has a single pixel.
    vertices_.push_back({p, c, {0, 0}});
    return int(vertices_.size()) - 1;
}

void SdlGeometry::AddConvex(const SDL_FPoint* points, int count, SDL_Color color) {
    if (count < 3) return;
    const int first = Push(points[0], color);
    for (int i = 1; i < count; ++i) Push(points[i], color);
    // Triangles share the first point, which covers the polygon only if it is convex: four points
    // give (0, 1, 2) and (0, 2, 3).
    for (int i = 1; i + 1 < count; ++i) indices_.insert(indices_.end(), {first, first + i, first + i + 1});
}

void SdlGeometry::AddConvexSmooth(const SDL_FPoint* points, int count, SDL_Color color, float feather) {
    if (count < 3) return;
    if (feather <= 0) return AddConvex(points, count, color);
    // Twice the signed area; its sign tells the winding, and zero means there is no surface to
    // fill.
    float area2 = 0;
    for (int i = 0; i < count; ++i) {
        const SDL_FPoint a = points[i], b = points[(i + 1) % count];
        area2 += a.x * b.y - b.x * a.y;
    }
    if (area2 == 0) return;
    // Outward normals: which side of an edge is outside follows from the winding (the sign of the area).
    const float side = area2 > 0 ? 1.0f : -1.0f;
    auto normal = [&](SDL_FPoint a, SDL_FPoint b) {
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        // Repeated points have no direction; a zero normal avoids the division and leaves the
        // corner to its other edge.
        if (len <= 0) return SDL_FPoint{0, 0};
        return SDL_FPoint{side * dy / len, -side * dx / len};
    };
    scratch_.clear();
    for (int i = 0; i < count; ++i) {
        const SDL_FPoint prev = points[(i + count - 1) % count], p = points[i],
                         next = points[(i + 1) % count];
        const SDL_FPoint n1 = normal(prev, p), n2 = normal(p, next);
        // The miter keeps both neighbouring edges half a feather out; sharp corners are capped.
        const float k = std::min(4.0f, 1.0f / std::max(0.25f, 0.5f * (1 + n1.x * n2.x + n1.y * n2.y)));
        // At a right angle the normals' dot product is 0, so k is 2 and the corner moves half a
        // feather along both normals. The cap of 4 takes hold when the normals are more than 120
        // degrees apart.
        const SDL_FPoint m{(n1.x + n2.x) * 0.5f * k * feather * 0.5f,
                           (n1.y + n2.y) * 0.5f * k * feather * 0.5f};
        scratch_.push_back({p.x - m.x, p.y - m.y});  // inner, even index
        scratch_.push_back({p.x + m.x, p.y + m.y});  // outer, odd index
    }
    // Same colour with zero alpha, so the edge fades out without shifting towards black.
    const SDL_Color clear{color.r, color.g, color.b, 0};
    const int base = int(vertices_.size());
    for (int i = 0; i < count; ++i) {
        Push(scratch_[std::size_t(2 * i)], color);
        Push(scratch_[std::size_t(2 * i + 1)], clear);
    }
    for (int i = 1; i + 1 < count; ++i)
        indices_.insert(indices_.end(), {base, base + 2 * i, base + 2 * (i + 1)});
    // Each edge gets two triangles from the inner to the outer points, the last edge wrapping to
    // the first corner.
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        const int in0 = base + 2 * i, out0 = in0 + 1, in1 = base + 2 * j, out1 = in1 + 1;
        indices_.insert(indices_.end(), {in0, out0, in1, in1, out0, out1});
    }
}

void SdlGeometry::AddFan(SDL_FPoint centre, const SDL_FPoint* outline, int count, SDL_Color color) {
    if (count < 3) return;
    const int c = Push(centre, color);
    for (int i = 0; i < count; ++i) Push(outline[i], color);
    for (int i = 0; i < count; ++i) indices_.insert(indices_.end(), {c, c + 1 + i, c + 1 + (i + 1) % count});
}

void SdlGeometry::AddBand(const SDL_FPoint* outer, const SDL_FPoint* inner, int count, SDL_Color color) {
    if (count < 3) return;
    const int o = int(vertices_.size());
    for (int i = 0; i < count; ++i) Push(outer[i], color);
    const int in = int(vertices_.size());
    for (int i = 0; i < count; ++i) Push(inner[i], color);
    // Points are paired by index, so both outlines must start at the same angle and run the same
    // way.
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        indices_.insert(indices_.end(), {o + i, o + j, in + i, in + i, o + j, in + j});
    }
}

void SdlGeometry::AddRect(const SDL_FRect& r, SDL_Color color) {
    const SDL_FPoint p[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    AddConvex(p, 4, color);
}

void SdlGeometry::AddRoundedRect(const SDL_FRect& r, float radius, SDL_Color color) {
    if (radius <= 0) return AddRect(r, color);
    outline_.clear();
    const int perCorner = std::max(2, CircleSegments(radius) / 4);
    RoundedRectOutline({r.x + r.w / 2, r.y + r.h / 2}, r.w / 2, r.h / 2, radius, radius, perCorner, outline_);
    scratch_.clear();
    for (const Vec2& p : outline_) scratch_.push_back({p.x, p.y});
    AddFan({r.x + r.w / 2, r.y + r.h / 2}, scratch_.data(), int(scratch_.size()), color);
}

void SdlGeometry::AddCircle(SDL_FPoint centre, float radius, SDL_Color color) {
    outline_.clear();
    EllipseOutline({centre.x, centre.y}, radius, radius, CircleSegments(radius), outline_);
    scratch_.clear();
    for (const Vec2& p : outline_) scratch_.push_back({p.x, p.y});
    AddFan(centre, scratch_.data(), int(scratch_.size()), color);
}

void SdlGeometry::AddRing(SDL_FPoint centre, float outerRadius, float innerRadius, SDL_Color color) {
    if (innerRadius <= 0) return AddCircle(centre, outerRadius, color);
    // Both circles use the outer count, as AddBand needs equal numbers; the smaller inner circle
    // then stays at least as close to round.
    const int n = CircleSegments(outerRadius);
    outline_.clear();
    EllipseOutline({centre.x, centre.y}, outerRadius, outerRadius, n, outline_);
    EllipseOutline({centre.x, centre.y}, innerRadius, innerRadius, n, outline_);
    scratch_.clear();
    for (const Vec2& p : outline_) scratch_.push_back({p.x, p.y});
    // The outer outline was appended first, so the inner one starts n points in.
    AddBand(scratch_.data(), scratch_.data() + n, n, color);
}

}  // namespace Ostrelle::Platform
