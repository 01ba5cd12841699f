// Text for both render passes: DejaVu fonts through SDL_ttf, one texture per (text, size, bold, colour).
// A texture is made once and reused while the same line is drawn; lines not drawn for a while are dropped.
// Sizes are the height from the top of the capitals to the bottom of the descenders, in pixels.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace Ostrelle::Platform {

class SdlText {
public:
    // The renderer must outlive this object.
    explicit SdlText(SDL_Renderer* renderer);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    // $TARVIX_FONT_DIR if set, else Debian's DejaVu folder.
    static std::string DefaultFontDir();
    // Folder holding DejaVuSans.ttf and DejaVuSans-Bold.ttf. Drops every cached font and line.
    void SetFontDir(std::string dir);
    const std::string& FontDir() const { return fontDir_; }

    struct Line {
        SDL_Texture* texture = nullptr;  // owned by the cache; valid until the next EndPass
        int width = 0, height = 0;       // texture size in pixels
        float capMiddle = 0;             // y of the middle of the capitals, from the texture's top
    };
    // The line rendered at this size; nullptr for empty text, a missing font or an SDL failure (logged once).
    const Line* Get(const std::string& text, int pixelHeight, bool bold, SDL_Color color);
    // Width and height in pixels the line would take, without making a texture.
    SDL_Point Measure(const std::string& text, int pixelHeight, bool bold);

    // Draws the line with the middle of its capitals at centre (pixels, y down), horizontally centred,
    // turned clockwise by angleDegrees. Returns false if nothing was drawn.
    bool DrawCentred(const std::string& text, int pixelHeight, bool bold, SDL_Color color, SDL_FPoint centre,
                     double angleDegrees = 0);
    // Draws the line's box with its top-left corner at topLeft.
    bool DrawAt(const std::string& text, int pixelHeight, bool bold, SDL_Color color, SDL_FPoint topLeft);

    // A pass is one frame of drawing; EndPass drops what was not used for a few passes.
    void BeginPass() { ++pass_; }
    void EndPass();
    std::size_t CachedLines() const { return lines_.size(); }
    std::size_t LinesMade() const { return linesMade_; }

private:
    struct Font {
        TTF_Font* font = nullptr;
        float capHeight = 0;  // pixels
        std::uint64_t lastPass = 0;
    };
    struct Face {
        bool probed = false;
        bool failed = false;
        float capToDescender = 1;  // (cap height + descent) per point of font size
    };
    using LineKey = std::tuple<std::string, int, bool, std::uint32_t>;
    struct CachedLine {
        Line line;
        std::uint64_t lastPass = 0;
    };

    Font* FontFor(int pixelHeight, bool bold);
    std::string PathFor(bool bold) const;
    void Probe(bool bold);
    void DropAll();

    SDL_Renderer* renderer_;
    std::string fontDir_;
    Face faces_[2];
    std::map<std::pair<bool, int>, Font> fonts_;
    std::map<LineKey, CachedLine, std::less<>> lines_;  // looked up by view: no copy of the text
    std::uint64_t pass_ = 1;
    std::size_t linesMade_ = 0;
    bool ttfReady_ = false;
    bool warnedRender_ = false;
};

}  // namespace Ostrelle::Platform
