// Glyphs of SdlText's fonts, rasterised once into a few shared textures and drawn as textured quads, so
// that a line seen for the first time (a brick's count going down, a new score) needs no picture of its own.
// A run is shaped by HarfBuzz on a FreeType face of the same file, size, charmap and hinting as SDL_ttf's
// font, and placed the way TTF_SizeUTF8 and TTF_RenderUTF8_Blended place it: the same glyphs, advances,
// kerning, box and pixels. Where two glyphs' pictures overlap the atlas blends them over each other where
// SDL_ttf keeps the larger coverage bits (an OR); scripts whose glyphs overlap by design stay with SDL_ttf.
//
// The digits' glyphs are made when a face opens; others on first use. Nothing is freed until the
// atlas is dropped, and a glyph that finds no room leaves its line to SDL_ttf.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;
typedef struct hb_buffer_t hb_buffer_t;

namespace Ostrelle::Platform {

class SdlGlyphAtlas {
public:
    // The renderer must outlive this object.
    explicit SdlGlyphAtlas(SDL_Renderer* renderer);
    ~SdlGlyphAtlas();
    SdlGlyphAtlas(const SdlGlyphAtlas&) = delete;
    SdlGlyphAtlas& operator=(const SdlGlyphAtlas&) = delete;

    class Face;
    // The face of this font file at this size in points (72 dpi, as SDL_ttf sets it), opened once; nullptr if
    // FreeType cannot open it.
    Face* Open(const std::string& path, long index, int points);
    // Forgets every face and glyph (a new font folder).
    void DropAll();

    // One glyph's picture: src in page's texture, dst from the top-left of its line, in pixels.
    struct Quad {
        std::uint16_t page = 0;
        SDL_Rect src{0, 0, 0, 0};
        int x = 0, y = 0;
    };
    // A run box as TTF_SizeUTF8 gives it.
    struct Box {
        int width = 0, height = 0;
    };
    // Shapes a left-to-right run of one script as SDL_ttf does with that script (ISO 15924 tag) and appends
    // its glyphs to out, placed in the run's box; ascent and height are the SDL_ttf font's (TTF_FontAscent,
    // TTF_FontHeight). Without out only the box is wanted: no picture is made. False when a glyph could not
    // be made (no room, a bitmap glyph), leaving out as it was or with part of the run.
    bool Shape(Face& face, std::string_view utf8, const char* script, int ascent, int height,
               std::vector<Quad>* out, Box& box);

    // Draws quads with their line's top-left at origin, turned clockwise by angleDegrees about pivot (from
    // the origin), in colour: one geometry call per page used.
    bool Draw(const Quad* quads, std::size_t count, SDL_FPoint origin, SDL_Color color,
              double angleDegrees = 0, SDL_FPoint pivot = {0, 0});

    std::size_t GlyphsMade() const { return glyphsMade_; }
    std::size_t Pages() const { return pages_.size(); }

private:
    struct Glyph {
        bool failed = false;
        bool pictured = false;
        int szLeft = 0, szTop = 0, szWidth = 0, szRows = 0;  // SDL_ttf's metrics box
        int left = 0, top = 0;                               // the picture's offset from the pen
        std::uint16_t page = 0;
        SDL_Rect src{0, 0, 0, 0};
    };
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct Page {
        std::vector<std::uint32_t> pixels;  // what every texture of the page holds
        // The page's texture per kind of colour drawn with it (see Draw).
        std::array<SDL_Texture*, 4> textures{};
        std::vector<Shelf> shelves;
        int nextY = 0;
        // Pixels made since the textures were last brought up to date; empty when they are.
        SDL_Rect stale{0, 0, 0, 0};
    };
    // The glyph's slot in face (its metrics, and with picture its place in the atlas); -1 if it cannot be
    // had.
    int GlyphOf(Face& face, unsigned index, bool picture);
    bool Place(int w, int h, std::uint16_t& page, SDL_Rect& at);
    SDL_Texture* TextureOf(std::uint16_t page, int kind);
    bool Upload(Page& page);
    bool Flush(std::uint16_t page, int kind);

    SDL_Renderer* renderer_;
    FT_Library library_ = nullptr;
    hb_buffer_t* buffer_ = nullptr;
    std::map<std::tuple<std::string, long, int>, std::unique_ptr<Face>> faces_;
    std::vector<Page> pages_;
    // Reused while shaping and drawing.
    struct Pen {
        int glyph;  // slot in the face: making a glyph may move the others
        int x, y;   // 26.6
    };
    std::vector<Pen> pens_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::size_t glyphsMade_ = 0;
    bool software_ = false;
    bool warned_ = false;
};

}  // namespace Ostrelle::Platform
