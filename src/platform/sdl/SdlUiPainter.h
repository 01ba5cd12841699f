// Paints the screen layout with an SDL renderer: shapes as triangle fans with a soft one-pixel edge, text
// through SDL_ttf (DejaVu Sans, regular and bold) as cached white line textures tinted at draw time.
// Works on a window's renderer and on a software renderer over a surface alike.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <string>

#include "common/IUiPainter.h"

namespace Ostrelle::Common {
class Scene;
}

namespace Ostrelle::Platform {

class SdlUiPainter : public Common::IUiPainter {
public:
    // The renderer must outlive the painter. fontDir holds DejaVuSans.ttf and DejaVuSans-Bold.ttf.
    explicit SdlUiPainter(SDL_Renderer* renderer, std::string fontDir = DefaultFontDir());
    ~SdlUiPainter() override;
    SdlUiPainter(const SdlUiPainter&) = delete;
    SdlUiPainter& operator=(const SdlUiPainter&) = delete;

    // $TARVIX_FONT_DIR if set, else Debian's DejaVu folder.
    static std::string DefaultFontDir();

    // Every canvas of the scene onto the renderer's current target of width x height pixels. Lines not
    // drawn for a couple of seconds leave the cache afterwards.
    void Paint(const Common::Scene& scene, int width, int height);

    void FillRect(const Common::FloatRect& rect, const Common::Rgba& color, float cornerRadius) override;
    void FillShape(const Common::FloatRect& rect, Common::Shape shape, const Common::Rgba& color,
                   float ringWidth) override;
    void DrawText(std::string_view text, const Common::FloatRect& rect, int pixelSize, const Common::Rgba& color,
                  bool bold, Common::TextAlign alignment) override;
    Common::Vec2 MeasureText(std::string_view text, int pixelSize, bool bold) override;

    std::size_t CachedLines() const;
    // False when a font could not be opened (text is then skipped; logged once).
    bool FontsOk() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Ostrelle::Platform
