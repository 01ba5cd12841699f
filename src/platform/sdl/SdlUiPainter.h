// Paints the screen layout with an SDL renderer: shapes as triangle fans with a soft one-pixel edge, text
// from the renderer's line cache (SdlText), placed on whole pixels. Works on a window's renderer and on a
// software renderer over a surface alike. As the overlay of the game's renderer:
//   SdlUiPainter ui(app.Renderer());
//   app.Renderer().SetOverlay([&](SDL_Renderer*, int w, int h) { ui.Paint(scene, w, h); });
#pragma once

#include <SDL.h>

#include <memory>

#include "common/IUiPainter.h"

namespace Ostrelle::Common {
class Scene;
}

namespace Ostrelle::Platform {

class SdlRenderer;
class SdlText;

class SdlUiPainter : public Common::IUiPainter {
public:
    // Both must outlive the painter. The text cache's passes (BeginPass/EndPass) belong to whoever draws
    // the frame: SdlRenderer::Render runs the overlay inside its pass.
    SdlUiPainter(SDL_Renderer* renderer, SdlText& text);
    explicit SdlUiPainter(SdlRenderer& renderer);
    ~SdlUiPainter() override;
    SdlUiPainter(const SdlUiPainter&) = delete;
    SdlUiPainter& operator=(const SdlUiPainter&) = delete;

    // Every canvas of the scene onto the renderer's current target of width x height pixels.
    void Paint(const Common::Scene& scene, int width, int height);

    void FillRect(const Common::FloatRect& rect, const Common::Rgba& color, float cornerRadius) override;
    void FillShape(const Common::FloatRect& rect, Common::Shape shape, const Common::Rgba& color,
                   float ringWidth) override;
    void DrawText(std::string_view text, const Common::FloatRect& rect, int pixelSize,
                  const Common::Rgba& color, bool bold, Common::TextAlign alignment) override;
    Common::Vec2 MeasureText(std::string_view text, int pixelSize, bool bold) override;
    void DrawImage(const Common::FloatRect& rect, const std::shared_ptr<const Common::Texture2D>& image,
                   const Common::Rgba& tint) override;

    // False when a font cannot be opened (text is then skipped; the cache logs it).
    bool FontsOk();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Ostrelle::Platform
