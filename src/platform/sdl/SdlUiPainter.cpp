#include "platform/sdl/SdlUiPainter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "common/UiRenderer.h"
#include "platform/sdl/SdlGeometry.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"

namespace Ostrelle::Platform {

using Common::FloatRect;
using Common::Rgba;
using Common::Shape;
using Common::TextAlign;
using Common::Vec2;

namespace {

constexpr float kFeather = 0.5f;  // half the soft edge, in pixels, each side of the true outline

SDL_Color ToColor(const Rgba& c) {
    auto byte = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Triangles in target pixels. Shapes gather here and go to SDL in one SDL_RenderGeometry call: before a
// text is drawn (so it lands on the shapes beneath it) and at the end of the pass.
class Mesh {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    int Add(Vec2 p, SDL_Color c) {
        vertices_.push_back({{p.x, p.y}, c, {0, 0}});
        return int(vertices_.size()) - 1;
    }
    void Tri(int a, int b, int c) { indices_.insert(indices_.end(), {a, b, c}); }
    // Quads between two closed rings of equal length.
    void Band(int firstA, int firstB, int n) {
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            Tri(firstA + i, firstA + j, firstB + j);
            Tri(firstA + i, firstB + j, firstB + i);
        }
    }
    void Draw(SDL_Renderer* r) {
        if (!indices_.empty()) SdlGeometry::Draw(r, white_, fill_, vertices_, indices_);
        Clear();
    }

private:
    SdlWhiteTexture white_;
    SdlSoftwareFill fill_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

int ArcSegments(float radius) { return std::clamp(int(std::ceil(radius * 0.5f)), 3, 64); }

int EllipseSegments(float rx, float ry) { return std::clamp(int(std::ceil(std::max(rx, ry) * 2)), 24, 256); }

void Ellipse(Vec2 c, float rx, float ry, std::vector<Vec2>& out, int n = 0) {
    if (n <= 0) n = EllipseSegments(rx, ry);
    for (int i = 0; i < n; ++i) {
        const float a = 2 * Common::kPi * float(i) / float(n);
        out.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
}

void RoundedRect(const FloatRect& r, float radius, std::vector<Vec2>& out) {
    const int n = ArcSegments(radius);
    const Vec2 centres[4] = {{r.x + r.width - radius, r.y + r.height - radius},
                             {r.x + radius, r.y + r.height - radius},
                             {r.x + radius, r.y + radius},
                             {r.x + r.width - radius, r.y + radius}};
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= n; ++i) {
            const float a = Common::kPi / 2 * (float(corner) + float(i) / float(n));
            const Vec2 p{centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)};
            // Where the arcs meet (a pill or a circle) one point serves both: repeated points make
            // zero-area triangles that the software renderer mishandles.
            if (!out.empty() && (p - out.back()).SqrLength() < 1e-4f) continue;
            if (corner == 3 && i == n && (p - out.front()).SqrLength() < 1e-4f) continue;
            out.push_back(p);
        }
}

// Outward unit normals of a convex closed outline, one per point (the mean of its two edges' normals).
void Normals(const std::vector<Vec2>& pts, Vec2 centre, std::vector<Vec2>& out) {
    const std::size_t n = pts.size();
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 prev = pts[(i + n - 1) % n], next = pts[(i + 1) % n];
        Vec2 d = next - prev;
        Vec2 normal{d.y, -d.x};
        if (Vec2::Dot(normal, pts[i] - centre) < 0) normal = -normal;
        const float len = normal.Length();
        out[i] = len > 1e-6f ? normal / len : Vec2{};
    }
}

}  // namespace

struct SdlUiPainter::Impl {
    Impl(SDL_Renderer* r, SdlText& t) : renderer(r), text(t) {
        SDL_RendererInfo info;
        software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    SDL_Renderer* renderer;
    bool software = false;
    SdlText& text;
    Mesh mesh;
    std::vector<Vec2> outline, normals;
    std::string scratch;  // SdlText takes std::string; SdlText keeps the sizes it measured
    // Pictures on the graphics card, by the picture they were made from (which may have gone since).
    struct Uploaded {
        std::weak_ptr<const Common::Texture2D> source;
        SDL_Texture* texture = nullptr;
        SDL_Texture* scaled = nullptr;  // the picture at the size it was last drawn (software renderer)
        int scaledW = 0, scaledH = 0;
        void Destroy() {
            SDL_DestroyTexture(texture);
            if (scaled) SDL_DestroyTexture(scaled);
        }
    };
    std::map<const Common::Texture2D*, Uploaded> textures;

    ~Impl() {
        for (auto& [key, up] : textures) up.Destroy();
    }
    void DropStaleTextures() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.source.expired()) {
                it->second.Destroy();
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }
    Uploaded* Upload(const std::shared_ptr<const Common::Texture2D>& image) {
        auto it = textures.find(image.get());
        if (it != textures.end() && it->second.source.lock() == image) return &it->second;
        if (it != textures.end()) {
            it->second.Destroy();
            textures.erase(it);
        }
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           image->width, image->height);
        if (!t) return nullptr;
        SDL_UpdateTexture(t, nullptr, image->pixels.data(), image->width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        Uploaded& up = textures[image.get()];
        up = {image, t};
        return &up;
    }
    // SDL 2.26's software renderer scales a blended picture through intermediate surfaces on every draw
    // (four heap allocations). It stretches with SDL_SoftStretchLinear and blends the result 1:1; done here
    // once per size, the same pixels come out and a frame allocates nothing.
    SDL_Texture* ScaledTo(Uploaded& up, const Common::Texture2D& image, int w, int h) {
        if (up.scaled && up.scaledW == w && up.scaledH == h) return up.scaled;
        if (up.scaled) SDL_DestroyTexture(up.scaled);
        up.scaled = nullptr;
        SDL_Surface* src =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width,
                                               image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (src && dst && SDL_SoftStretchLinear(src, nullptr, dst, nullptr) == 0) {
            up.scaled = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
            if (up.scaled) {
                SDL_UpdateTexture(up.scaled, nullptr, dst->pixels, dst->pitch);
                SDL_SetTextureBlendMode(up.scaled, SDL_BLENDMODE_BLEND);
                up.scaledW = w;
                up.scaledH = h;
            }
        }
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
        return up.scaled;
    }

    // Fills the convex outline with a soft edge straddling it.
    void FillConvex(SDL_Color c, bool soft) {
        const int n = int(outline.size());
        if (n < 3) return;
        Vec2 centre;
        for (const Vec2& p : outline) centre = centre + p;
        // Off the axes by a hair: SDL 2.26's software renderer takes a pair of fan triangles whose edges
        // from the centre are axis-aligned (a diamond's) for a rectangle and fills the wrong area.
        centre = centre / float(n) + Vec2{0.0137f, 0.0071f};
        SDL_Color clear = c;
        clear.a = 0;
        const int mid = mesh.Add(centre, c);
        if (!soft) {
            const int first = mesh.Add(outline[0], c);
            for (int i = 1; i < n; ++i) mesh.Add(outline[std::size_t(i)], c);
            for (int i = 0; i < n; ++i) mesh.Tri(mid, first + i, first + (i + 1) % n);
        } else {
            Normals(outline, centre, normals);
            const int inner = int(mid) + 1;
            for (int i = 0; i < n; ++i)
                mesh.Add(outline[std::size_t(i)] - normals[std::size_t(i)] * kFeather, c);
            for (int i = 0; i < n; ++i)
                mesh.Add(outline[std::size_t(i)] + normals[std::size_t(i)] * kFeather, clear);
            for (int i = 0; i < n; ++i) mesh.Tri(mid, inner + i, inner + (i + 1) % n);
            mesh.Band(inner, inner + n, n);
        }
    }
};

SdlUiPainter::SdlUiPainter(SDL_Renderer* renderer, SdlText& text)
    : impl_(std::make_unique<Impl>(renderer, text)) {}

SdlUiPainter::SdlUiPainter(SdlRenderer& renderer) : SdlUiPainter(renderer.Sdl(), renderer.Text()) {}

SdlUiPainter::~SdlUiPainter() = default;

bool SdlUiPainter::FontsOk() {
    return impl_->text.Measure("H", 20, false).x > 0 && impl_->text.Measure("H", 20, true).x > 0;
}

void SdlUiPainter::Paint(const Common::Scene& scene, int width, int height) {
    impl_->DropStaleTextures();
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
    Common::UiRenderer::PaintScene(scene, *this, {float(width), float(height)});
    impl_->mesh.Draw(impl_->renderer);
}

void SdlUiPainter::DrawImage(const FloatRect& r, const std::shared_ptr<const Common::Texture2D>& image,
                             const Rgba& tint) {
    if (!image || image->Decoded().Empty() || r.width <= 0 || r.height <= 0) return;
    Impl::Uploaded* up = impl_->Upload(image);
    if (!up) return;
    SDL_Texture* t = up->texture;
    SDL_FRect dst{r.x, r.y, r.width, r.height};
    // The software renderer draws whole pixels of the size cut to an integer.
    const int w = int(dst.w), h = int(dst.h);
    if (impl_->software && w > 0 && h > 0 && (w != image->width || h != image->height)) {
        if (SDL_Texture* scaled = impl_->ScaledTo(*up, *image, w, h)) {
            t = scaled;
            dst.w = float(w);
            dst.h = float(h);
        }
    }
    const SDL_Color c = ToColor(tint);
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    // The shapes batched so far lie beneath the picture.
    impl_->mesh.Draw(impl_->renderer);
    SDL_RenderCopyF(impl_->renderer, t, nullptr, &dst);
}

void SdlUiPainter::FillRect(const FloatRect& r, const Rgba& color, float cornerRadius) {
    if (r.width <= 0 || r.height <= 0) return;
    impl_->outline.clear();
    const float radius = std::min(cornerRadius, std::min(r.width, r.height) / 2);
    if (radius < 0.5f) {
        impl_->outline = {
            {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
        impl_->FillConvex(ToColor(color), false);
        return;
    }
    RoundedRect(r, radius, impl_->outline);
    impl_->FillConvex(ToColor(color), true);
}

void SdlUiPainter::FillShape(const FloatRect& r, Shape shape, const Rgba& color, float ringWidth) {
    if (r.width <= 0 || r.height <= 0) return;
    const Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
    auto& out = impl_->outline;
    out.clear();
    switch (shape) {
        case Shape::Rect:
            FillRect(r, color, 0);
            return;
        case Shape::RoundedRect:
            FillRect(r, color, ringWidth * std::min(r.width, r.height));
            return;
        case Shape::Diamond:
            out = {{c.x, r.y}, {r.x + r.width, c.y}, {c.x, r.y + r.height}, {r.x, c.y}};
            break;
        case Shape::RightTriangle:  // right angle at the bottom-left (target y grows downwards)
            out = {{r.x, r.y + r.height}, {r.x, r.y}, {r.x + r.width, r.y + r.height}};
            break;
        case Shape::Circle:
            Ellipse(c, r.width / 2, r.height / 2, out);
            break;
        case Shape::Ring: {
            const float t = std::clamp(ringWidth, 0.0f, 0.5f) * std::min(r.width, r.height);
            const int n = EllipseSegments(r.width / 2, r.height / 2);
            const SDL_Color solid = ToColor(color);
            SDL_Color clear = solid;
            clear.a = 0;
            Mesh& m = impl_->mesh;
            // Four rings of n points, inside out: clear, solid, solid, clear; bands between neighbours.
            auto ring = [&](float inset, SDL_Color colour) {
                out.clear();
                Ellipse(c, r.width / 2 - inset, r.height / 2 - inset, out, n);
                const int first = m.Add(out[0], colour);
                for (int i = 1; i < n; ++i) m.Add(out[std::size_t(i)], colour);
                return first;
            };
            const int a = ring(t + kFeather, clear), b = ring(t - kFeather, solid);
            const int d = ring(kFeather, solid), e = ring(-kFeather, clear);
            m.Band(a, b, n);
            m.Band(b, d, n);
            m.Band(d, e, n);
            return;
        }
    }
    impl_->FillConvex(ToColor(color), true);
}

Vec2 SdlUiPainter::MeasureText(std::string_view text, int pixelSize, bool bold) {
    Impl& m = *impl_;
    m.scratch.assign(text);
    const SDL_Point size = m.text.Measure(m.scratch, pixelSize, bold);
    return {float(size.x), float(size.y)};
}

void SdlUiPainter::DrawText(std::string_view text, const FloatRect& r, int pixelSize, const Rgba& color,
                            bool bold, TextAlign alignment) {
    if (text.empty() || color.a <= 0) return;
    impl_->scratch.assign(text);
    const SdlText::Line* line = impl_->text.Get(impl_->scratch, pixelSize, bold, ToColor(color));
    if (!line) return;
    float x = r.x;
    switch (Common::HorizontalPart(alignment)) {
        case 1:
            x = r.x + (r.width - float(line->width)) / 2;
            break;
        case 2:
            x = r.x + r.width - float(line->width);
            break;
        default:
            break;
    }
    float y = r.y;
    switch (Common::VerticalPart(alignment)) {
        case 1:
            y = r.y + r.height / 2 - line->capMiddle;
            break;
        case 2:
            y = r.y + r.height - float(line->height);
            break;
        default:
            break;
    }
    // Whole pixels keep the glyphs as sharp as SDL_ttf rendered them.
    impl_->mesh.Draw(impl_->renderer);
    impl_->text.Draw(*line, {float(std::lround(x)), float(std::lround(y))}, ToColor(color));
}

}  // namespace Ostrelle::Platform
