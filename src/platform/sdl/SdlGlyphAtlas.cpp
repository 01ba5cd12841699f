#include "platform/sdl/SdlGlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

#include "common/Log.h"

namespace Ostrelle::Platform {

namespace {
constexpr int kPageSize = 512;
static_assert(kPageSize * kPageSize * 4 <= 1 << 20, "a page is a megabyte at most");
constexpr std::size_t kMaxPages = 16;
constexpr int kPadding = 1;  // clear pixels around each glyph, so that no neighbour bleeds in when scaled
// SDL_ttf's load flags for its default hinting: HarfBuzz's advances and the pictures come from the same.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;

// 26.6 fixed point to whole pixels, as SDL_ttf rounds.
int Floor(long v) { return int((v & -64) / 64); }
int Ceil(long v) { return int(((v + 63) & -64) / 64); }

// SDL_ttf's choice among the font's character maps: full Unicode first, then the 16-bit ones.
void PickCharmap(FT_Face face) {
    FT_CharMap found = nullptr;
    for (int i = 0; !found && i < face->num_charmaps; ++i) {
        FT_CharMap c = face->charmaps[i];
        if (c->platform_id == 3 && c->encoding_id == 10) found = c;
    }
    for (int i = 0; !found && i < face->num_charmaps; ++i) {
        FT_CharMap c = face->charmaps[i];
        if ((c->platform_id == 3 && (c->encoding_id == 1 || c->encoding_id == 0)) ||
            (c->platform_id == 2 && c->encoding_id == 1) || c->platform_id == 0)
            found = c;
    }
    if (found) FT_Set_Charmap(face, found);
}
}  // namespace

class SdlGlyphAtlas::Face {
public:
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    // Glyphs in the order made, and their slots by glyph index (sorted): no allocation per glyph.
    std::vector<Glyph> glyphs;
    std::vector<std::pair<unsigned, std::uint32_t>> slots;
    ~Face() {
        if (font) hb_font_destroy(font);
        if (face) FT_Done_Face(face);
    }
};

SdlGlyphAtlas::SdlGlyphAtlas(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        Common::Log::Warn("FreeType failed to start; every line is rendered whole");
    }
    buffer_ = hb_buffer_create();
    pens_.reserve(256);
    vertices_.reserve(4 * 256);
    indices_.reserve(6 * 256);
}

SdlGlyphAtlas::~SdlGlyphAtlas() {
    DropAll();
    hb_buffer_destroy(buffer_);
    if (library_) FT_Done_FreeType(library_);
}

void SdlGlyphAtlas::DropAll() {
    faces_.clear();
    for (Page& p : pages_)
        for (SDL_Texture* t : p.textures)
            if (t) SDL_DestroyTexture(t);
    pages_.clear();
}

SDL_Texture* SdlGlyphAtlas::TextureOf(std::uint16_t page, int kind) {
    Page& p = pages_[page];
    if (SDL_Texture* t = p.textures[std::size_t(kind)]) return t;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       kPageSize, kPageSize);
    if (!t || SDL_UpdateTexture(t, nullptr, p.pixels.data(), kPageSize * 4) != 0) {
        if (!warned_) Common::Log::Error("glyph atlas texture failed: {}", SDL_GetError());
        warned_ = true;
        if (t) SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    p.textures[std::size_t(kind)] = t;
    return t;
}

SdlGlyphAtlas::Face* SdlGlyphAtlas::Open(const std::string& path, long index, int points) {
    if (!library_ || !hb_buffer_allocation_successful(buffer_)) return nullptr;
    auto [it, fresh] = faces_.try_emplace({path, index, points});
    if (!fresh) return it->second.get();
    auto face = std::make_unique<Face>();
    if (FT_New_Face(library_, path.c_str(), index, &face->face) != 0) {
        face->face = nullptr;
        return nullptr;  // stays a null entry: not tried again
    }
    PickCharmap(face->face);
    if (!FT_IS_SCALABLE(face->face) || FT_Set_Char_Size(face->face, 0, FT_F26Dot6(points) * 64, 0, 0) != 0)
        return nullptr;
    face->font = hb_ft_font_create_referenced(face->face);
    hb_ft_font_set_load_flags(face->font, kLoadFlags);
    face->glyphs.reserve(256);
    face->slots.reserve(256);
    Face* f = face.get();
    it->second = std::move(face);
    // Digits up front: the texts that change during play are mostly made of them. Other glyphs are measured
    // when first measured and pictured when first drawn.
    for (char32_t c = '0'; c <= '9'; ++c)
        if (const FT_UInt g = FT_Get_Char_Index(f->face, c); g != 0) GlyphOf(*f, g, true);
    return f;
}

bool SdlGlyphAtlas::Place(int w, int h, std::uint16_t& page, SDL_Rect& at) {
    w += 2 * kPadding;
    h += 2 * kPadding;
    if (w > kPageSize || h > kPageSize) return false;
    for (std::size_t p = 0; p <= pages_.size(); ++p) {
        if (p == pages_.size()) {
            if (pages_.size() == kMaxPages) return false;
            pages_.emplace_back();
            pages_.back().pixels.assign(std::size_t(kPageSize) * kPageSize, 0);
            pages_.back().shelves.reserve(64);
            if (!TextureOf(std::uint16_t(p), 0)) {
                pages_.pop_back();
                return false;
            }
        }
        Page& pg = pages_[p];
        // The first shelf it fits without wasting much height, else a new shelf.
        Shelf* shelf = nullptr;
        for (Shelf& s : pg.shelves)
            if (s.height >= h && s.height <= h + h / 4 + 2 && s.x + w <= kPageSize) {
                shelf = &s;
                break;
            }
        if (!shelf && pg.nextY + h <= kPageSize) {
            pg.shelves.push_back({pg.nextY, h, 0});
            pg.nextY += h;
            shelf = &pg.shelves.back();
        }
        if (!shelf) continue;
        page = std::uint16_t(p);
        at = {shelf->x, shelf->y, w, h};
        shelf->x += w;
        return true;
    }
    return false;
}

int SdlGlyphAtlas::GlyphOf(Face& face, unsigned index, bool picture) {
    auto at = std::lower_bound(face.slots.begin(), face.slots.end(), index,
                               [](const auto& s, unsigned i) { return s.first < i; });
    const bool fresh = at == face.slots.end() || at->first != index;
    if (fresh) {
        at = face.slots.insert(at, {index, std::uint32_t(face.glyphs.size())});
        face.glyphs.emplace_back();
    }
    const int slotIndex = int(at->second);
    Glyph& g = face.glyphs[std::size_t(slotIndex)];
    if (!fresh && (g.failed || !picture || g.pictured)) return g.failed ? -1 : slotIndex;
    g.failed = true;  // until it is made
    FT_Face f = face.face;
    if (FT_Load_Glyph(f, index, kLoadFlags) != 0) return -1;
    FT_GlyphSlot slot = f->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return -1;  // bitmap and colour glyphs: SDL_ttf's
    if (fresh) {
        // The box SDL_ttf measures with: the slot's picture bounds when set, else the metrics, grid-fitted.
        g.szLeft = slot->bitmap_left;
        g.szTop = slot->bitmap_top;
        g.szRows = int(slot->bitmap.rows);
        g.szWidth = int(slot->bitmap.width);
        if (g.szLeft == 0 && g.szTop == 0 && g.szRows == 0 && g.szWidth == 0) {
            const FT_Glyph_Metrics& m = slot->metrics;
            const int minx = Floor(m.horiBearingX), maxx = Ceil(m.horiBearingX + m.width);
            const int maxy = Floor(m.horiBearingY), miny = maxy - Ceil(m.height);
            g.szLeft = minx;
            g.szTop = maxy;
            g.szRows = maxy - miny;
            g.szWidth = maxx - minx;
        }
    }
    if (picture) {
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return -1;
        const FT_Bitmap& bm = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        const int w = int(bm.width), h = w == 0 ? 0 : int(bm.rows);
        if (w > 0 && h > 0) {
            if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return -1;
            SDL_Rect at;
            if (!Place(w, h, g.page, at)) return -1;
            // White, the coverage in alpha: drawn with the line's colour as vertex colour, the pixels are
            // those of SDL_ttf's blended picture in that colour.
            Page& page = pages_[g.page];
            for (int y = 0; y < h; ++y) {
                const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
                std::uint32_t* out = page.pixels.data() + std::size_t(at.y + kPadding + y) * kPageSize +
                                     std::size_t(at.x + kPadding);
                for (int x = 0; x < w; ++x) out[x] = row[x] ? std::uint32_t(row[x]) << 24 | 0xFFFFFFu : 0;
            }
            // Uploaded when the page is next drawn from: a GL driver finishes every draw still pending
            // on a texture before it takes new pixels into it, so one upload per glyph would stall a
            // frame that meets many new glyphs (the first one) once per glyph.
            if (SDL_RectEmpty(&page.stale))
                page.stale = at;
            else
                SDL_UnionRect(&page.stale, &at, &page.stale);
            g.src = {at.x + kPadding, at.y + kPadding, w, h};
        }
        g.pictured = true;
        ++glyphsMade_;
    }
    g.failed = false;
    return slotIndex;
}

bool SdlGlyphAtlas::Shape(Face& face, std::string_view utf8, const char* script, int ascent, int height,
                          std::vector<Quad>* out, Box& box) {
    hb_buffer_clear_contents(buffer_);
    hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer_, hb_script_from_string(script, -1));
    hb_buffer_add_utf8(buffer_, utf8.data(), int(utf8.size()), 0, -1);
    hb_shape(face.font, buffer_, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);

    // TTF_SizeUTF8's walk: pen positions in 26.6, the box of every glyph's metrics and of the final pen.
    pens_.clear();
    long x = 0, y = 0;
    int minx = 0, maxx = 0, miny = 0, maxy = height;
    for (unsigned i = 0; i < count; ++i) {
        const int slotIndex = GlyphOf(face, info[i].codepoint, out != nullptr);
        if (slotIndex < 0) return false;
        const Glyph* g = &face.glyphs[std::size_t(slotIndex)];
        const long px = x + pos[i].x_offset, py = y + long(ascent) * 64 - pos[i].y_offset;
        x += pos[i].x_advance;
        y += pos[i].y_advance;
        pens_.push_back({slotIndex, int(px), int(py)});
        const int bx = Floor(px) + g->szLeft, by = Floor(py) - g->szTop;
        minx = std::min(minx, bx);
        maxx = std::max(maxx, bx + g->szWidth);
        miny = std::min(miny, by);
        maxy = std::max(maxy, by + g->szRows);
    }
    maxx = std::max(maxx, Floor(x));
    box = {maxx - minx, maxy - miny};
    if (!out) return true;
    const int xstart = minx < 0 ? -minx : 0, ystart = miny < 0 ? -miny : 0;
    // Render_Line's placement; a picture reaching out of the box is cut to it, as SDL_ttf clips.
    for (const Pen& p : pens_) {
        const Glyph& g = face.glyphs[std::size_t(p.glyph)];
        if (g.src.w == 0) continue;
        SDL_Rect dst{xstart + Floor(p.x) + g.left, ystart + Floor(p.y) - g.top, g.src.w, g.src.h};
        SDL_Rect src = g.src;
        const int cutLeft = std::max(0, -dst.x), cutTop = std::max(0, -dst.y);
        const int cutRight = std::max(0, dst.x + dst.w - box.width);
        const int cutBottom = std::max(0, dst.y + dst.h - box.height);
        src.x += cutLeft;
        src.y += cutTop;
        src.w -= cutLeft + cutRight;
        src.h -= cutTop + cutBottom;
        if (src.w <= 0 || src.h <= 0) continue;
        out->push_back({g.page, src, dst.x + cutLeft, dst.y + cutTop});
    }
    return true;
}

bool SdlGlyphAtlas::Upload(Page& page) {
    if (SDL_RectEmpty(&page.stale)) return true;
    const SDL_Rect& r = page.stale;
    const std::uint32_t* first = page.pixels.data() + std::size_t(r.y) * kPageSize + std::size_t(r.x);
    bool ok = true;
    for (SDL_Texture* t : page.textures)
        if (t && SDL_UpdateTexture(t, &r, first, kPageSize * 4) != 0) ok = false;
    if (!ok && !warned_) Common::Log::Error("glyph atlas upload failed: {}", SDL_GetError());
    warned_ = warned_ || !ok;
    page.stale = {0, 0, 0, 0};
    return ok;
}

bool SdlGlyphAtlas::Flush(std::uint16_t page, int kind) {
    if (indices_.empty()) return true;
    SDL_Texture* t = TextureOf(page, kind);
    const bool ok = t && Upload(pages_[page]) && SDL_RenderGeometry(renderer_, t, vertices_.data(), int(vertices_.size()),
                                            indices_.data(), int(indices_.size())) == 0;
    vertices_.clear();
    indices_.clear();
    return ok;
}

bool SdlGlyphAtlas::Draw(const Quad* quads, std::size_t count, SDL_FPoint origin, SDL_Color color,
                         double angleDegrees, SDL_FPoint pivot) {
    if (count == 0) return true;
    const double rad = angleDegrees * M_PI / 180.0;
    const float c = float(std::cos(rad)), s = float(std::sin(rad));
    const bool turned = angleDegrees != 0;
    if (!turned) {
        // On whole pixels, as the renderer puts a line's picture: SDL's software renderer cuts a float
        // position down to whole pixels, the others sample the nearest texel.
        origin = software_ ? SDL_FPoint{std::trunc(origin.x), std::trunc(origin.y)}
                           : SDL_FPoint{std::round(origin.x), std::round(origin.y)};
    }
    auto at = [&](float x, float y) {
        if (!turned) return SDL_FPoint{origin.x + x, origin.y + y};
        // Clockwise in a y-down frame, about the pivot.
        const float dx = x - pivot.x, dy = y - pivot.y;
        return SDL_FPoint{origin.x + pivot.x + dx * c - dy * s, origin.y + pivot.y + dx * s + dy * c};
    };
    const float iw = 1.0f / float(kPageSize);
    // SDL's software renderer rebuilds a texture's blit mapping (a malloc) whenever its colour or alpha
    // modulation turns on or off, so there each such kind of colour has a copy of its own.
    const bool tinted = (color.r & color.g & color.b) != 0xFF, faded = color.a != 0xFF;
    const int kind = software_ ? int(tinted) + 2 * int(faded) : 0;
    bool ok = true;
    std::uint16_t page = quads[0].page;
    for (std::size_t i = 0; i < count; ++i) {
        const Quad& q = quads[i];
        if (q.page >= pages_.size()) continue;
        if (q.page != page) {
            ok = Flush(page, kind) && ok;
            page = q.page;
        }
        const float x0 = float(q.x), y0 = float(q.y), x1 = x0 + float(q.src.w), y1 = y0 + float(q.src.h);
        const float u0 = float(q.src.x) * iw, v0 = float(q.src.y) * iw;
        const float u1 = float(q.src.x + q.src.w) * iw, v1 = float(q.src.y + q.src.h) * iw;
        const int first = int(vertices_.size());
        vertices_.push_back({at(x0, y0), color, {u0, v0}});
        vertices_.push_back({at(x1, y0), color, {u1, v0}});
        vertices_.push_back({at(x1, y1), color, {u1, v1}});
        vertices_.push_back({at(x0, y1), color, {u0, v1}});
        for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + k);
    }
    return Flush(page, kind) && ok;
}

}  // namespace Ostrelle::Platform
