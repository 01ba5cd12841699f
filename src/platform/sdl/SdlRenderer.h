// Draws a scene through an SDL renderer: clear with the camera background, every enabled SpriteRenderer of
// the active objects (by order, ties in tree order), then every enabled TextLabel (the same way), then the
// overlay (the screen layout). Does not present. Works the same on a window and on a software surface.
#pragma once

#include <functional>
#include <typeinfo>
#include <vector>

#include "common/Scene.h"
#include "common/Sprite.h"
#include "platform/sdl/SdlDiscs.h"
#include "platform/sdl/SdlGeometry.h"
#include "platform/sdl/SdlText.h"

namespace Ostrelle::Platform {

class SdlRenderer {
public:
    // A pass drawn over the world in screen pixels (y down, origin top-left), size of the output.
    using Overlay = std::function<void(SDL_Renderer* renderer, int width, int height)>;

    // The SDL renderer must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);

    void SetOverlay(Overlay overlay) { overlay_ = std::move(overlay); }
    // Shared with the overlay, so both passes draw text from one cache and shapes the same way.
    SdlText& Text() { return text_; }
    SdlGeometry& Geometry() { return geometry_; }
    SDL_Renderer* Sdl() const { return renderer_; }

    // One full frame into the current target, at the renderer's output size or at width x height (an
    // off-screen target of its own size).
    void Render(const Common::Scene& scene);
    void Render(const Common::Scene& scene, int width, int height);
    // The world only (no clear, no overlay), mapped from the camera's visible rectangle to width x height.
    void DrawWorld(const Common::Scene& scene, int width, int height);

    // What the last DrawWorld drew, for tests and diagnostics.
    struct Stats {
        int sprites = 0;
        int labels = 0;
    };
    Stats LastStats() const { return stats_; }

private:
    // What a component draws as, learnt once per type: dynamic_cast compares type names up the class
    // tree, which for every component of thousands of balls was a tenth of drawing a frame.
    enum class Drawn : unsigned char { Nothing, Sprite, Label };
    Drawn KindOf(const Common::Component& c);
    struct KnownType {
        const std::type_info* type;
        Drawn kind;
    };
    std::vector<KnownType> known_;

    void Collect(const Common::SceneObject& obj);
    // Clips to the sides of the camera's framed rectangle when they lie inside the output; true if a clip was
    // set.
    bool ClipToFrame(const Common::Camera& camera, int width, int height);
    void AddSprite(const Common::SpriteRenderer& sprite);
    void DrawLabel(const Common::TextLabel& label);

    SDL_Renderer* renderer_;
    SdlText text_;
    SdlGeometry geometry_;
    SdlDiscs discs_;  // circles, drawn in the sprites' order between the geometry's batches
    Overlay overlay_;
    template <class T>
    struct Ordered {
        int order;
        int seq;  // tree order
        const T* item;
    };
    std::vector<Ordered<Common::SpriteRenderer>> sprites_;
    std::vector<Ordered<Common::TextLabel>> labels_;
    std::vector<Common::Vec2> outline_;
    std::vector<SDL_FPoint> points_;
    // Visible world rectangle to pixels, set per DrawWorld.
    Common::FloatRect view_;
    float sx_ = 1, sy_ = 1;
    Stats stats_;
};

}  // namespace Ostrelle::Platform
