// Text for both render passes through SDL_ttf, in every script the language tables use. A line is cut
// into runs of one script and one direction; each run takes the first font of a fallback chain of Debian
// fonts (DejaVu, then Noto for Arabic, Bengali, Devanagari, Tamil, Thai and CJK) that has all of its
// glyphs, and is shaped by HarfBuzz inside SDL_ttf; runs are put in visual order by the bidi algorithm
// (FriBidi), so Arabic reads right to left with its numbers left to right.
//
// A line whose runs need no shaping beyond kerning and ligatures (Latin, Greek, Cyrillic, CJK, digits and
// punctuation, left to right, without combining marks) is drawn from the glyph atlas (SdlGlyphAtlas),
// glyph by glyph where SDL_ttf would put them; any other line gets a texture of its own from SDL_ttf: one
// per (text, size, bold, colour without its alpha, Han variant), made once and reused while the same line
// is drawn. Either way a line's placement is cached; lines not drawn for a while are dropped. Measurements
// are cached the same way. Sizes are the height from the top of the capitals to the bottom of the descenders,
// in pixels. Once its buffers and caches have grown, a frame that lays out new lines (a brick's count going
// down) makes no C++ heap allocation, and one of atlas lines no allocation at all: the cache's entries and
// the layout's runs are reused, not freed, and no picture is made.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/sdl/SdlGlyphAtlas.h"
#include "platform/sdl/SdlTextRuns.h"

typedef struct _TTF_Font TTF_Font;

namespace Ostrelle::Platform {

class SdlText {
public:
    // The renderer must outlive this object.
    explicit SdlText(SDL_Renderer* renderer);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    // $TARVIX_FONT_DIR if set, else empty: every font at its Debian path.
    static std::string DefaultFontDir();
    // A folder that holds every font file of the chain (by its Debian file name), or empty for the Debian
    // paths. Drops every cached font and line.
    void SetFontDir(std::string dir);
    const std::string& FontDir() const { return fontDir_; }
    // Where the chain's font file for this slot is looked up (tests, reports).
    std::string FontPath(std::size_t slot, bool bold) const;
    static std::size_t ChainLength();

    // Owned by the cache; valid until the next EndPass.
    struct Line {
        SDL_Texture* texture = nullptr;  // the line's own picture, or nullptr when drawn from the atlas
        const SdlGlyphAtlas::Quad* quads = nullptr;
        std::size_t quadCount = 0;
        int width = 0, height = 0;  // box in pixels (the picture's size)
        float capMiddle = 0;        // y of the middle of the capitals, from the box's top
    };
    // The line laid out at this size; nullptr for empty text, a missing font or an SDL failure (logged once).
    const Line* Get(const std::string& text, int pixelHeight, bool bold, SDL_Color color);
    // Draws a line from Get (with the same colour) with its box's top-left at topLeft, turned clockwise by
    // angleDegrees about pivot (from the top-left).
    bool Draw(const Line& line, SDL_FPoint topLeft, SDL_Color color, double angleDegrees = 0,
              SDL_FPoint pivot = {0, 0});
    // Width and height in pixels the line would take, without making a texture.
    SDL_Point Measure(const std::string& text, int pixelHeight, bool bold);
    // Code points of text that no font of the chain can draw (each once, in order of appearance).
    std::vector<char32_t> MissingGlyphs(const std::string& text, bool bold);
    // Code points this object was asked to draw or measure and could not, for want of a font that has
    // them: each once, logged as it is first met, and counted in one line when the object goes.
    std::size_t GlyphsNotDrawn() const { return notDrawn_.size(); }

    // Draws the line with the middle of its capitals at centre (pixels, y down), horizontally centred,
    // turned clockwise by angleDegrees. Returns false if nothing was drawn.
    bool DrawCentred(const std::string& text, int pixelHeight, bool bold, SDL_Color color, SDL_FPoint centre,
                     double angleDegrees = 0);
    // Draws the line's box with its top-left corner at topLeft.
    bool DrawAt(const std::string& text, int pixelHeight, bool bold, SDL_Color color, SDL_FPoint topLeft);

    // A pass is one frame of drawing; EndPass drops what was not used for a few passes. In the browser,
    // where a language's faces are fetched when it is chosen, a pass takes up the folder the page made
    // with them; until then that language's text is neither drawn nor measured.
    void BeginPass();
    void EndPass();
    std::size_t CachedLines() const { return lines_.size(); }
    // Lines laid out anew (not found in the cache), and of those the ones SDL_ttf rendered into a picture.
    std::size_t LinesMade() const { return linesMade_; }
    std::size_t LinesRendered() const { return linesRendered_; }
    // Off: every line is rendered by SDL_ttf (for comparing the two; TARVIX_TEXT_ATLAS=0 starts with it
    // off). Drops every cached line.
    void SetAtlasEnabled(bool on);
    const SdlGlyphAtlas& Atlas() const { return atlas_; }

private:
    struct Font {
        TTF_Font* font = nullptr;
        SdlGlyphAtlas::Face* atlas = nullptr;  // for the fonts of scripts the atlas draws
        int ascent = 0, height = 0;            // SDL_ttf's
        float capHeight = 0;                   // pixels
        std::uint64_t lastPass = 0;
    };
    struct Face {
        bool probed = false;
        bool failed = false;
        float capToDescender = 1;  // (cap height + descent) per point of font size
    };
    // One piece of a line: one font, one direction, in logical order until laid out.
    struct Run {
        std::string utf8;
        Font* font = nullptr;
        const char* script = "Latn";
        SdlTextRuns::Script kind = SdlTextRuns::Script::Latin;
        bool rtl = false;
        std::size_t quadBegin = 0, quadEnd = 0;  // in quads_, when the line is drawn from the atlas
        int level = 0;
        int width = 0, height = 0, ascent = 0;
    };
    // The runs of the last line laid out: runs_[order[i]] for i left to right.
    struct Layout {
        std::vector<std::size_t> order;
        int width = 0, height = 0, baseline = 0;
        float capHeight = 0;
        bool atlas = false;  // drawn from the atlas: quads_ holds its glyphs
    };
    using LineKey = std::tuple<std::string, int, bool, std::uint32_t, int>;
    using MeasureKey = std::tuple<std::string, int, bool, int>;
    struct CachedLine {
        Line line;
        std::vector<SdlGlyphAtlas::Quad> quads;
        std::uint64_t lastPass = 0;
    };
    struct CachedSize {
        SDL_Point size{0, 0};
        std::uint64_t lastPass = 0;
    };
    // Font key: chain slot, face index in the file, bold, points.
    using FontKey = std::tuple<std::size_t, long, bool, int>;

    int PointsFor(int pixelHeight, bool bold);
    Font* Open(std::size_t slot, bool bold, int points, int han);
    const char* PathOf(std::size_t slot, bool bold);
    // Lays text out into layout_ and runs_; with pictures, atlas lines get their glyphs in quads_.
    bool LayOut(std::string_view text, int points, bool bold, int han, bool pictures);
    int HanOf(std::string_view text, int preferred);
    bool Sized(Run& run);
    // SDL_ttf's picture of the line laid out last.
    SDL_Texture* Render(const std::string& text, SDL_Color color, int& width, int& height);
    // Places the runs' glyphs from the atlas, if every run can be; false leaves the runs to SDL_ttf.
    bool FromAtlas(bool pictures);
    void Probe(bool bold);
    bool FontsReady();
    void NotDrawn(char32_t cp);
    void NotDrawn(std::string_view text);
    void DropAll();
    void MakeSpares();

    SDL_Renderer* renderer_;
    SdlGlyphAtlas atlas_;
    bool atlasEnabled_;
    std::vector<SdlGlyphAtlas::Quad> quads_;
    std::string fontDir_;
    Face faces_[2];
    std::map<FontKey, Font> fonts_;
    std::map<std::pair<std::size_t, bool>, bool> missing_;  // chain files found absent (reported once)
    std::map<LineKey, CachedLine, std::less<>> lines_;      // looked up by view: no copy of the text
    std::map<MeasureKey, CachedSize, std::less<>> sizes_;
    // Entries taken out of the caches, kept to hold the next ones (their texts' buffers included).
    std::vector<decltype(lines_)::node_type> spareLines_;
    std::vector<decltype(sizes_)::node_type> spareSizes_;
    std::vector<std::pair<std::uint64_t, const LineKey*>> byAge_;
    // Layout buffers, reused line after line.
    std::vector<char32_t> cps_;
    std::vector<SdlTextRuns::Piece> pieces_;
    SdlTextRuns::Work work_;
    std::vector<Run> runs_;
    std::size_t runCount_ = 0;
    std::vector<int> levels_;
    Layout layout_;
    std::string path_;
    std::uint64_t pass_ = 1;
    std::size_t linesMade_ = 0;
    std::size_t linesRendered_ = 0;
    std::vector<char32_t> notDrawn_;
    // The browser's fetched faces: the language last asked for, and the page's folder generation.
    int fontsLanguage_ = -1;
    int fontsGeneration_ = 0;
    bool fontsPending_ = false;
    bool ttfReady_ = false;
    bool warnedRender_ = false;
};

}  // namespace Ostrelle::Platform
