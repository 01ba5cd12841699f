#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "common/Log.h"

namespace Ostrelle::Platform {

using namespace Common;

namespace {
float Len(float x, float y) { return std::sqrt(x * x + y * y); }
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), text_(renderer) {
    known_.reserve(64);  // the game's component types, so that none allocates mid-game
}

void SdlRenderer::Render(const Scene& scene) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
        Log::Error("renderer has no output size: {}", SDL_GetError());
        return;
    }
    Render(scene, w, h);
}

void SdlRenderer::Render(const Scene& scene, int w, int h) {
    const SDL_Color bg = ToSdlColor(scene.camera.background);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    text_.BeginPass();
    DrawWorld(scene, w, h);
    if (overlay_) {
        overlay_(renderer_, w, h);
        // The overlay shares this batch, so shapes it added but did not flush itself are drawn
        // here.
        geometry_.Flush(renderer_);
    }
    text_.EndPass();
}

SdlRenderer::Drawn SdlRenderer::KindOf(const Component& c) {
    const std::type_info* type = &typeid(c);
    for (const KnownType& k : known_)
        if (k.type == type) return k.kind;
    const Drawn kind = dynamic_cast<const SpriteRenderer*>(&c) ? Drawn::Sprite
                       : dynamic_cast<const TextLabel*>(&c)    ? Drawn::Label
                                                               : Drawn::Nothing;
    known_.push_back({type, kind});
    return kind;
}

void SdlRenderer::Collect(const SceneObject& obj) {
    if (!obj.ActiveSelf()) return;
    for (const auto& c : obj.Components()) {
        if (!c->enabled) continue;
        switch (KindOf(*c)) {
            case Drawn::Sprite: {
                const auto* s = static_cast<const SpriteRenderer*>(c.get());
                sprites_.push_back({s->order, int(sprites_.size()), s});
                break;
            }
            case Drawn::Label: {
                const auto* l = static_cast<const TextLabel*>(c.get());
                labels_.push_back({l->order, int(labels_.size()), l});
                break;
            }
            case Drawn::Nothing:
                break;
        }
    }
    for (const auto& child : obj.Children()) Collect(*child);
}

void SdlRenderer::DrawWorld(const Scene& scene, int width, int height) {
    sprites_.clear();
    labels_.clear();
    if (sprites_.capacity() < scene.ComponentCount()) {
        sprites_.reserve(scene.ComponentCount());
        labels_.reserve(scene.ComponentCount());
    }
    for (const auto& root : scene.Roots()) Collect(*root);
    // Tree order among equal orders. The sequence number does what a stable sort would, without the
    // stable sort's heap buffer.
    auto before = [](const auto& a, const auto& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    };
    std::sort(sprites_.begin(), sprites_.end(), before);
    std::sort(labels_.begin(), labels_.end(), before);

    view_ = scene.camera.VisibleRect();
    if (view_.width <= 0 || view_.height <= 0 || width <= 0 || height <= 0) return;
    sx_ = float(width) / view_.width;
    sy_ = float(height) / view_.height;

    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The world shows between the framed rectangle's sides only; the bars beside it keep the clear colour.
    // Above and below it the world goes on: the side walls rise past it to the window's top.
    const bool clip = ClipToFrame(scene.camera, width, height);
    geometry_.Clear();
    for (const auto& s : sprites_) AddSprite(*s.item);
    geometry_.Flush(renderer_);
    discs_.Flush(renderer_);
    for (const auto& l : labels_) DrawLabel(*l.item);
    if (clip) SDL_RenderSetClipRect(renderer_, nullptr);
    stats_ = {int(sprites_.size()), int(labels_.size())};
}

namespace {
// Pixels over which a straight or slanted edge of a brick fades out (the same for squares and triangles).
constexpr float kEdgeFeather = 1.0f;
}  // namespace

bool SdlRenderer::ClipToFrame(const Camera& camera, int width, int height) {
    const FloatRect& f = camera.framed;
    if (f.width <= 0 || f.height <= 0) return false;
    // With a view from x = -6, 12 wide, on 1200 pixels the scale is 100; a frame from -4.5, 9
    // wide, then gives the columns 150 to 1050. A frame that reaches both sides of the output
    // needs no clip.
    const int x0 = std::max(0, int(std::lround((f.x - view_.x) * sx_)));
    const int x1 = std::min(width, int(std::lround((f.xMax() - view_.x) * sx_)));
    if (x0 == 0 && x1 == width) return false;
    const SDL_Rect r{x0, 0, std::max(0, x1 - x0), height};
    SDL_RenderSetClipRect(renderer_, &r);
    return true;
}

void SdlRenderer::AddSprite(const SpriteRenderer& sprite) {
    const SDL_Color color = ToSdlColor(sprite.color);
    if (color.a == 0) return;
    if (sprite.shape != Shape::Circle && !discs_.Empty()) discs_.Flush(renderer_);
    const SceneObject& obj = sprite.Object();
    auto toScreen = [this](const Vec3& w) {
        return SDL_FPoint{(w.x - view_.x) * sx_, (view_.y + view_.height - w.y) * sy_};
    };
    auto corner = [&](float x, float y) { return toScreen(obj.TransformPoint({x, y, 0})); };

    switch (sprite.shape) {
        case Shape::Rect: {
            const SDL_FPoint p[4] = {corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(0.5f, 0.5f),
                                     corner(-0.5f, 0.5f)};
            geometry_.AddConvex(p, 4, color);
            return;
        }
        case Shape::RightTriangle: {
            const SDL_FPoint p[3] = {corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(-0.5f, 0.5f)};
            // Slanted edges step visibly at phone sizes; a one-pixel fading fringe smooths them.
            geometry_.AddConvexSmooth(p, 3, color, kEdgeFeather);
            return;
        }
        case Shape::Diamond: {
            const SDL_FPoint p[4] = {corner(0, -0.5f), corner(0.5f, 0), corner(0, 0.5f), corner(-0.5f, 0)};
            geometry_.AddConvexSmooth(p, 4, color, kEdgeFeather);
            return;
        }
        default:
            break;
    }

    // Curved shapes: the object's transform is affine, so map outline points through its basis.
    const Vec3 origin = obj.TransformPoint({0, 0, 0});
    const Vec3 ex = obj.TransformPoint({1, 0, 0}) - origin;
    const Vec3 ey = obj.TransformPoint({0, 1, 0}) - origin;
    const float worldX = Len(ex.x, ex.y), worldY = Len(ey.x, ey.y);
    if (worldX <= 0 || worldY <= 0) return;
    const float pixelRadius = 0.5f * std::max(Len(ex.x * sx_, ex.y * sy_), Len(ey.x * sx_, ey.y * sy_));
    auto mapOutline = [&]() {
        points_.clear();
        for (const Vec2& p : outline_) points_.push_back(toScreen(origin + ex * p.x + ey * p.y));
    };
    const SDL_FPoint centre = toScreen(origin);
    outline_.clear();

    switch (sprite.shape) {
        case Shape::Circle: {
            // A quad of the disc's picture; what came before in either batch is drawn first.
            const SDL_FPoint a = toScreen(origin + ex * 0.5f), b = toScreen(origin + ey * 0.5f);
            if (!geometry_.Empty()) geometry_.Flush(renderer_);
            if (discs_.Add(renderer_, centre, {a.x - centre.x, a.y - centre.y},
                           {b.x - centre.x, b.y - centre.y}, color))
                return;
            discs_.Flush(renderer_);  // no picture: a fan, after the discs before it
            SdlGeometry::EllipseOutline({0, 0}, 0.5f, 0.5f, SdlGeometry::CircleSegments(pixelRadius),
                                        outline_);
            mapOutline();
            geometry_.AddFan(centre, points_.data(), int(points_.size()), color);
            return;
        }
        case Shape::Ring: {
            const int n = SdlGeometry::CircleSegments(pixelRadius);
            const float inner = std::max(0.0f, 0.5f - sprite.ringWidth);
            SdlGeometry::EllipseOutline({0, 0}, 0.5f, 0.5f, n, outline_);
            if (inner <= 0) {
                mapOutline();
                geometry_.AddFan(centre, points_.data(), n, color);
                return;
            }
            SdlGeometry::EllipseOutline({0, 0}, inner, inner, n, outline_);
            mapOutline();
            geometry_.AddBand(points_.data(), points_.data() + n, n, color);
            return;
        }
        case Shape::RoundedRect: {
            // The radius is a share of the shorter world side, so corners stay round under uneven scale.
            const float radius = sprite.cornerRadius * std::min(worldX, worldY);
            const float radiusPixels = radius * std::max(sx_, sy_);
            const int perCorner = std::max(2, SdlGeometry::CircleSegments(radiusPixels) / 4);
            SdlGeometry::RoundedRectOutline({0, 0}, 0.5f, 0.5f, radius / worldX, radius / worldY, perCorner,
                                            outline_);
            mapOutline();
            geometry_.AddConvexSmooth(points_.data(), int(points_.size()), color, kEdgeFeather);
            return;
        }
        default:
            return;
    }
}

void SdlRenderer::DrawLabel(const TextLabel& label) {
    if (label.text.empty()) return;
    const SDL_Color color = ToSdlColor(label.color);
    if (color.a == 0) return;
    const SceneObject& obj = label.Object();
    const float pixels = label.height * std::abs(obj.WorldScale().y) * sy_;
    const int size = int(std::lround(pixels));
    if (size < 1) return;
    const Vec3 w = obj.WorldPosition();
    const SDL_FPoint centre{(w.x - view_.x) * sx_, (view_.y + view_.height - w.y) * sy_};
    // World angles turn counter-clockwise (y up); SDL's turn clockwise (y down).
    const double angle = -double(obj.WorldRotation());
    if (label.outline.a > 0) {
        // The rim: the line in the rim's colour pushed out in eight directions beneath the line itself.
        SDL_Color rim = ToSdlColor(label.outline);
        rim.a = Uint8(std::lround(float(rim.a) * float(color.a) / 255.0f));
        const float d = std::max(1.0f, pixels * label.outlineWidth);
        for (int k = 0; k < 8; ++k) {
            const float a = float(k) * kPi / 4;
            const SDL_FPoint at{centre.x + std::round(std::cos(a) * d),
                                centre.y + std::round(std::sin(a) * d)};
            text_.DrawCentred(label.text, size, label.bold, rim, at, angle);
        }
    }
    text_.DrawCentred(label.text, size, label.bold, color, centre, angle);
}

}  // namespace Ostrelle::Platform
