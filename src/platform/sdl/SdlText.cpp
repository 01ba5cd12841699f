#include "platform/sdl/SdlText.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/Localization.h"
#include "common/Log.h"
#include "platform/sdl/SdlTextRuns.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page (web/tarvix-page.js) fetches the faces a language needs when it is chosen. want() tells whether
// the current font folder has them, starting the fetch if not; each folder the page makes holds the whole
// chain and is numbered by its generation, so a font the game has open never changes under it.
EM_JS(int, tarvix_fonts_want, (const char* language),
      { return Module.tarvixFonts ? Module.tarvixFonts.want(UTF8ToString(language)) : 1; });
EM_JS(int, tarvix_fonts_generation, (), { return Module.tarvixFonts ? Module.tarvixFonts.generation : 0; });
#endif

namespace Ostrelle::Platform {

namespace {
constexpr std::uint64_t kKeepLinePasses = 90;  // a line not drawn for this many passes goes
constexpr std::uint64_t kKeepFontPasses = 600;
constexpr std::size_t kMaxFonts = 24;   // fonts stay open up to this many, unused ones close beyond it
constexpr std::size_t kMaxLines = 512;  // beyond this the least recently drawn go first
constexpr std::size_t kMaxSizes = 4 * kMaxLines;
constexpr int kProbeSize = 256;
constexpr int kMaxPixelHeight = 1024;
constexpr std::size_t kSpareQuads = 16;  // glyphs a spare cache entry holds without growing

using Script = SdlTextRuns::Script;
using Han = SdlTextRuns::Han;

// The fallback chain, in the order a run without a font of its own script tries them. All are Debian
// packages: fonts-dejavu-core, fonts-noto-ui-core (the UI cuts keep tall scripts inside Latin line
// heights), fonts-noto-cjk.
struct ChainFont {
    const char* folder;
    const char* regular;
    const char* bold;
    Script script;
};
// A row's position is the slot number used throughout. The first row must stay the general font:
// scripts without a row fall back to it, it alone is measured to turn pixel heights into points,
// and a line cannot be laid out without it.
constexpr ChainFont kChain[] = {
    {"/usr/share/fonts/truetype/dejavu", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", Script::Latin},
    {"/usr/share/fonts/truetype/noto", "NotoSansArabicUI-Regular.ttf", "NotoSansArabicUI-Bold.ttf",
     Script::Arabic},
    {"/usr/share/fonts/truetype/noto", "NotoSansDevanagariUI-Regular.ttf", "NotoSansDevanagariUI-Bold.ttf",
     Script::Devanagari},
    {"/usr/share/fonts/truetype/noto", "NotoSansBengaliUI-Regular.ttf", "NotoSansBengaliUI-Bold.ttf",
     Script::Bengali},
    {"/usr/share/fonts/truetype/noto", "NotoSansTamilUI-Regular.ttf", "NotoSansTamilUI-Bold.ttf",
     Script::Tamil},
    {"/usr/share/fonts/truetype/noto", "NotoSansThaiUI-Regular.ttf", "NotoSansThaiUI-Bold.ttf", Script::Thai},
    {"/usr/share/fonts/opentype/noto", "NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", Script::Cjk},
};
constexpr std::size_t kChainLength = std::size(kChain);

std::size_t SlotFor(Script script) {
    for (std::size_t i = 0; i < kChainLength; ++i)
        if (kChain[i].script == script) return i;
    return 0;  // Latin, Greek, Cyrillic: DejaVu
}

// The cache key of a colour: red, green and blue only. A line is rendered opaque and takes its alpha when
// drawn, so a label fading out reuses one texture instead of making one a frame.
std::uint32_t Pack(SDL_Color c) {
    // Red 255, green 128 and blue 0 give 0xFF8000.
    return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | std::uint32_t(c.b);
}

// The Han face the current language asks for; content may still overrule it (kana, Hangul).
Han PreferredHan() {
    switch (Common::Localization::Get().Current()) {
        case Common::Language::Japanese:
            return Han::Japanese;
        case Common::Language::Korean:
            return Han::Korean;
        case Common::Language::ChineseTW:
            return Han::Traditional;
        default:
            return Han::Simplified;
    }
}

// Scripts whose glyphs sit side by side once kerned: the atlas draws them. The others are shaped into
// glyphs that overlap (joined Arabic, stacked Indic and Thai marks), which SDL_ttf's picture combines its own
// way.
bool AtlasDraws(Script script) {
    switch (script) {
        case Script::Common:
        case Script::Latin:
        case Script::Greek:
        case Script::Cyrillic:
        case Script::Cjk:
            return true;
        default:
            return false;
    }
}

bool AtlasWanted() {
    const char* env = std::getenv("TARVIX_TEXT_ATLAS");
    return !env || std::string_view(env) != "0";
}

// True for an empty range. One missing glyph is enough to refuse the font for the whole range.
bool Provides(TTF_Font* font, const std::vector<char32_t>& cps, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
        if (!TTF_GlyphIsProvided32(font, cps[i])) return false;
    return true;
}

// Joiners, marks and selectors are drawn by whatever font the run has: they need no glyph of their own.
bool NeedsNoGlyph(char32_t cp) {
    return cp == 0x200C || cp == 0x200D || cp == 0x200B || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == '\n';
}
}  // namespace

SdlText::SdlText(SDL_Renderer* renderer)
    : renderer_(renderer), atlas_(renderer), atlasEnabled_(AtlasWanted()), fontDir_(DefaultFontDir()) {
    quads_.reserve(256);
    spareLines_.reserve(kMaxLines + 1);
    spareSizes_.reserve(kMaxSizes + 1);
    byAge_.reserve(kMaxLines * 2);
    // The spare lists were reserved above, so filling them here and returning entries to them
    // later does not make them grow.
    MakeSpares();
    ttfReady_ = TTF_Init() == 0;
    // The object stays usable after a failure: probing then marks both weights as failed, so sizes
    // come back as zero and nothing is drawn.
    if (!ttfReady_) Common::Log::Error("SDL_ttf failed to start: {}", TTF_GetError());
}

SdlText::~SdlText() {
    Common::Log::Info("text: glyphs not drawn: {}", notDrawn_.size());
    DropAll();
    if (ttfReady_) TTF_Quit();
}

std::string SdlText::DefaultFontDir() {
    if (const char* env = std::getenv("TARVIX_FONT_DIR"); env && *env) return env;
    return {};
}

std::size_t SdlText::ChainLength() { return kChainLength; }

void SdlText::SetAtlasEnabled(bool on) {
    // A cached line is tied to the way it was made, and a font gets its atlas face only when it is
    // opened, so both have to be made anew after a switch.
    DropAll();
    atlasEnabled_ = on;
}

void SdlText::SetFontDir(std::string dir) {
    DropAll();
    fontDir_ = std::move(dir);
    // The measured proportions and the list of missing fonts describe the old folder. Left in
    // place, they would give wrong sizes and keep fonts blocked that the new folder has.
    faces_[0] = faces_[1] = Face{};
    missing_.clear();
}

std::string SdlText::FontPath(std::size_t slot, bool bold) const {
    const ChainFont& f = kChain[std::min(slot, kChainLength - 1)];
    return (fontDir_.empty() ? std::string(f.folder) : fontDir_) + "/" + (bold ? f.bold : f.regular);
}

// Builds the path in a member buffer to spare an allocation, so the pointer holds only until the
// next call. A slot past the end is taken as the last one.
const char* SdlText::PathOf(std::size_t slot, bool bold) {
    const ChainFont& f = kChain[std::min(slot, kChainLength - 1)];
    path_.assign(fontDir_.empty() ? f.folder : fontDir_.c_str());
    path_ += '/';
    path_ += bold ? f.bold : f.regular;
    return path_.c_str();
}

void SdlText::MakeSpares() {
    // Entries for a few screens' worth of lines, made up front so that drawing them makes none.
    constexpr int kLines = 128, kSizes = 256;
    // The counter stands in as the pixel height to make the keys differ; with equal keys the map
    // would keep a single entry. Extracting the nodes afterwards keeps their memory, including the
    // room for glyphs.
    for (int i = 0; i < kLines; ++i)
        lines_.try_emplace(LineKey{{}, i, false, 0, 0}).first->second.quads.reserve(kSpareQuads);
    while (!lines_.empty()) spareLines_.push_back(lines_.extract(lines_.begin()));
    for (int i = 0; i < kSizes; ++i) sizes_.try_emplace(MeasureKey{{}, i, false, 0});
    while (!sizes_.empty()) spareSizes_.push_back(sizes_.extract(sizes_.begin()));
}

void SdlText::DropAll() {
    // The map holds raw texture pointers, so they are destroyed by hand before it is cleared.
    // Lines handed out by Get and fonts named in the last layout's runs are invalid after this;
    // the spare entries stay.
    for (auto& [key, cached] : lines_)
        if (cached.line.texture) SDL_DestroyTexture(cached.line.texture);
    lines_.clear();
    sizes_.clear();
    for (auto& [key, font] : fonts_) TTF_CloseFont(font.font);
    fonts_.clear();
    atlas_.DropAll();
}

// Measures one weight of the first font at a large size, so that rounding to whole pixels matters
// little. The result is the height from the top of a capital to the descender as a share of the
// point size.
void SdlText::Probe(bool bold) {
    Face& face = faces_[bold];
    // Set before anything can fail, so a missing font is looked for and reported once and not at
    // every line.
    face.probed = true;
    if (!ttfReady_) {
        face.failed = true;
        return;
    }
    TTF_Font* f = TTF_OpenFont(FontPath(0, bold).c_str(), kProbeSize);
    if (!f) {
        face.failed = true;
        Common::Log::Error("font {} not found ({}); text is not drawn", FontPath(0, bold), TTF_GetError());
        return;
    }
    int minx, maxx, miny, maxy, advance;
    float cap = float(kProbeSize) * 0.73f;  // DejaVu's proportion, if the glyph is missing
    if (TTF_GlyphMetrics32(f, 'H', &minx, &maxx, &miny, &maxy, &advance) == 0) cap = float(maxy);
    // SDL_ttf gives the descent as a negative number, hence the minus sign.
    face.capToDescender = (cap + float(-TTF_FontDescent(f))) / float(kProbeSize);
    TTF_CloseFont(f);
}

int SdlText::PointsFor(int pixelHeight, bool bold) {
    Face& face = faces_[bold];
    if (!face.probed) Probe(bold);
    if (face.failed) return 0;
    // The pixel height asked for spans capitals and descenders, not the point size. With a capital
    // of 187 and a descent of -60 at size 256 the share is 247 / 256, about 0.965, so 48 pixels
    // need 49.7 and thus 50 points. Zero is kept for a failed font, which is why the result is at
    // least 1.
    return std::max(1, int(std::lround(float(std::min(pixelHeight, kMaxPixelHeight)) / face.capToDescender)));
}

SdlText::Font* SdlText::Open(std::size_t slot, bool bold, int points, int han) {
    // Only the CJK collection holds a face per Han variant. The other fonts use face 0 whatever
    // the language, so a change of language does not open them twice.
    const long index = kChain[slot].script == Script::Cjk ? long(han) : 0;
    // A failure is remembered per slot and weight, not per size, so one failed opening rules the
    // font out until the folder changes.
    if (missing_.count({slot, bold})) return nullptr;
    auto [it, fresh] = fonts_.try_emplace({slot, index, bold, points});
    Font& font = it->second;
    if (fresh) {
        font.font = TTF_OpenFontIndex(PathOf(slot, bold), points, index);
        if (!font.font) {
            // The first font is needed for any text; a fallback only for its own scripts.
            if (slot == 0)
                Common::Log::Error("font {} failed at size {}: {}", FontPath(slot, bold), points,
                                   TTF_GetError());
            else
                Common::Log::Warn("font {} not found ({}); its scripts are not drawn", FontPath(slot, bold),
                                  TTF_GetError());
            missing_[{slot, bold}] = true;
            // The entry was made before the font was opened; left behind, it would pass for an
            // open font at the next call.
            fonts_.erase(it);
            return nullptr;
        }
        int minx, maxx, miny, maxy, advance;
        font.capHeight = TTF_GlyphMetrics32(font.font, 'H', &minx, &maxx, &miny, &maxy, &advance) == 0
                             ? float(maxy)
                             : float(points) * 0.73f;
        font.ascent = TTF_FontAscent(font.font);
        font.height = TTF_FontHeight(font.font);
        // A font without an atlas face sends any line that uses it to the picture path.
        if (atlasEnabled_ && AtlasDraws(kChain[slot].script))
            font.atlas = atlas_.Open(FontPath(slot, bold), index, points);
    }
    font.lastPass = pass_;
    return &font;
}

bool SdlText::Sized(Run& run) {
    // Direction and script are settings of the font object, which several runs may share, so they
    // are set again before each measuring and each rendering.
    TTF_SetFontDirection(run.font->font, run.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(run.font->font, run.script);
    if (TTF_SizeUTF8(run.font->font, run.utf8.c_str(), &run.width, &run.height) != 0) return false;
    run.ascent = TTF_FontAscent(run.font->font);
    return true;
}

bool SdlText::LayOut(std::string_view text, int points, bool bold, int han, bool pictures) {
    layout_.order.clear();
    layout_.width = layout_.height = layout_.baseline = 0;
    layout_.capHeight = 0;
    runCount_ = 0;
    Font* primary = Open(0, bold, points, han);
    if (!primary) {
        NotDrawn(text);
        return false;
    }
    layout_.capHeight = primary->capHeight;
    SdlTextRuns::Decode(text, cps_);
    const std::vector<char32_t>& cps = cps_;
    SdlTextRuns::Itemize(cps, pieces_, work_);
    for (const SdlTextRuns::Piece& piece : pieces_) {
        // The piece's own script's font if it has every glyph, else the first of the chain that does;
        // failing both, code point by code point (what nothing has is left to the script's font).
        const std::size_t own = SlotFor(piece.script);
        auto fits = [&](std::size_t slot, std::size_t b, std::size_t e) {
            Font* f = Open(slot, bold, points, han);
            return f && Provides(f->font, cps, b, e) ? f : nullptr;
        };
        auto add = [&](Font* f, std::size_t b, std::size_t e) {
            const char* script = SdlTextRuns::Tag(piece.script);
            if (runCount_ > 0) {
                Run& last = runs_[runCount_ - 1];
                if (last.font == f && last.level == piece.level && last.script == script) {
                    SdlTextRuns::EncodeTo(cps, b, e, last.utf8);
                    return;
                }
            }
            if (runCount_ == runs_.size()) runs_.emplace_back();
            Run& run = runs_[runCount_++];
            run.utf8.clear();  // keeps its buffer for the next line
            SdlTextRuns::EncodeTo(cps, b, e, run.utf8);
            run.font = f;
            run.script = script;
            run.kind = piece.script;
            run.rtl = piece.level % 2 == 1;
            run.level = piece.level;
            run.width = run.height = run.ascent = 0;
        };
        Font* whole = fits(own, piece.begin, piece.end);
        for (std::size_t slot = 0; !whole && slot < kChainLength; ++slot)
            whole = fits(slot, piece.begin, piece.end);
        if (whole) {
            add(whole, piece.begin, piece.end);
            continue;
        }
        for (std::size_t i = piece.begin; i < piece.end; ++i) {
            Font* f = NeedsNoGlyph(cps[i]) && runCount_ > 0 ? runs_[runCount_ - 1].font : fits(own, i, i + 1);
            for (std::size_t slot = 0; !f && slot < kChainLength; ++slot) f = fits(slot, i, i + 1);
            if (!f) NotDrawn(cps[i]);
            if (!f) f = Open(own, bold, points, han);
            if (!f) f = primary;
            add(f, i, i + 1);
        }
    }
    levels_.clear();
    layout_.atlas = FromAtlas(pictures);
    for (std::size_t i = 0; i < runCount_; ++i) {
        if (!layout_.atlas && !Sized(runs_[i])) return false;
        levels_.push_back(runs_[i].level);
    }
    int ascent = 0, below = 0;
    SdlTextRuns::VisualOrder(levels_, layout_.order);
    for (std::size_t i : layout_.order) {
        const Run& run = runs_[i];
        layout_.width += run.width;
        ascent = std::max(ascent, run.ascent);
        below = std::max(below, run.height - run.ascent);
    }
    layout_.baseline = ascent;
    layout_.height = ascent + below;
    if (layout_.atlas) {
        // Each run's box where the line's picture would have it.
        int x = 0;
        for (std::size_t i : layout_.order) {
            const Run& run = runs_[i];
            for (std::size_t q = run.quadBegin; q < run.quadEnd; ++q) {
                quads_[q].x += x;
                quads_[q].y += ascent - run.ascent;
            }
            x += run.width;
        }
    }
    return !layout_.order.empty();
}

bool SdlText::FromAtlas(bool pictures) {
    quads_.clear();
    if (!atlasEnabled_) return false;
    // The refusals that need no shaping come first, so the atlas is not asked to shape a line that
    // a later run would rule out anyway.
    for (char32_t cp : cps_)
        if (SdlTextRuns::IsMark(cp)) return false;
    for (std::size_t i = 0; i < runCount_; ++i) {
        const Run& run = runs_[i];
        if (run.rtl || !AtlasDraws(run.kind) || !run.font->atlas) return false;
    }
    for (std::size_t i = 0; i < runCount_; ++i) {
        Run& run = runs_[i];
        SdlGlyphAtlas::Box box;
        run.quadBegin = quads_.size();
        if (!atlas_.Shape(*run.font->atlas, run.utf8, run.script, run.font->ascent, run.font->height,
                          pictures ? &quads_ : nullptr, box)) {
            // Earlier runs may already have added glyphs, and a half-filled list must not reach
            // the cache.
            quads_.clear();
            return false;
        }
        run.quadEnd = quads_.size();
        run.width = box.width;
        run.height = box.height;
        run.ascent = run.font->ascent;
    }
    return true;
}

int SdlText::HanOf(std::string_view text, int preferred) {
    SdlTextRuns::Decode(text, cps_);
    return int(SdlTextRuns::HanFor(cps_, Han(preferred)));
}

const SdlText::Line* SdlText::Get(const std::string& text, int pixelHeight, bool bold, SDL_Color color) {
    if (text.empty() || pixelHeight < 1 || !FontsReady()) return nullptr;
    pixelHeight = std::min(pixelHeight, kMaxPixelHeight);
    const int preferred = int(PreferredHan());
    const std::tuple<std::string_view, int, bool, std::uint32_t, int> probe{text, pixelHeight, bold,
                                                                            Pack(color), preferred};
    if (auto it = lines_.find(probe); it != lines_.end()) {
        it->second.lastPass = pass_;
        if (it->second.line.texture) SDL_SetTextureAlphaMod(it->second.line.texture, color.a);
        return &it->second.line;
    }
    const int points = PointsFor(pixelHeight, bold);
    if (points == 0) {
        NotDrawn(text);
        return nullptr;
    }
    const int han = HanOf(text, preferred);
    if (!LayOut(text, points, bold, han, true)) return nullptr;
    const Layout& layout = layout_;
    SDL_Texture* texture = nullptr;
    int width = layout.width, height = layout.height;
    if (!layout.atlas) {
        texture = Render(text, color, width, height);
        if (!texture) return nullptr;
        ++linesRendered_;
    } else if (width <= 0) {
        return nullptr;  // nothing to draw, as SDL_ttf gives no picture for it
    }
    decltype(lines_)::node_type node;
    if (!spareLines_.empty()) {
        node = std::move(spareLines_.back());
        spareLines_.pop_back();
        auto& [keyText, keySize, keyBold, keyColor, keyHan] = node.key();
        keyText.assign(text);
        keySize = pixelHeight;
        keyBold = bold;
        keyColor = Pack(color);
        keyHan = preferred;
    }
    auto it = node ? lines_.insert(std::move(node)).position
                   : lines_.try_emplace(LineKey{text, pixelHeight, bold, Pack(color), preferred}).first;
    CachedLine& cached = it->second;
    cached.quads.clear();
    if (layout.atlas) cached.quads.insert(cached.quads.end(), quads_.begin(), quads_.end());
    cached.line = {texture,
                   cached.quads.data(),
                   cached.quads.size(),
                   width,
                   height,
                   float(layout.baseline) - layout.capHeight / 2};
    cached.lastPass = pass_;
    ++linesMade_;
    return &cached.line;
}

SDL_Texture* SdlText::Render(const std::string& text, SDL_Color color, int& width, int& height) {
    const Layout& layout = layout_;
    // The colour is baked into the picture but the alpha is not; it is set on the texture, where
    // it can change without a new rendering.
    const SDL_Color opaque{color.r, color.g, color.b, 255};
    SDL_Surface* surface = nullptr;
    // A single run already is the finished picture and needs no surface to be put together on.
    if (layout.order.size() == 1) {
        Run& run = runs_[layout.order[0]];
        TTF_SetFontDirection(run.font->font, run.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(run.font->font, run.script);
        surface = TTF_RenderUTF8_Blended(run.font->font, run.utf8.c_str(), opaque);
    } else {
        // A new surface is filled with zeros, so whatever the runs leave uncovered stays
        // transparent. The lower bound of 1 keeps an empty layout from asking for a surface
        // without pixels.
        surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, layout.width), std::max(1, layout.height), 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
        int x = 0;
        for (std::size_t i : layout.order) {
            Run& run = runs_[i];
            TTF_SetFontDirection(run.font->font, run.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
            TTF_SetFontScriptName(run.font->font, run.script);
            SDL_Surface* piece =
                surface ? TTF_RenderUTF8_Blended(run.font->font, run.utf8.c_str(), opaque) : nullptr;
            if (piece) {
                // Runs never overlap, so each is copied as it is, alpha included.
                SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);
                // Each run is lowered by the difference in ascent, so that all of them stand on
                // the line's baseline.
                SDL_Rect dst{x, layout.baseline - run.ascent, piece->w, piece->h};
                SDL_BlitSurface(piece, nullptr, surface, &dst);
                SDL_FreeSurface(piece);
            }
            x += run.width;
        }
    }
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (!texture) {
        // Only the first failure is logged, as the same line would otherwise fill the log frame
        // after frame.
        if (!warnedRender_) Common::Log::Error("text \"{}\" could not be drawn: {}", text, SDL_GetError());
        warnedRender_ = true;
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(texture, color.a);
    width = surface->w;
    height = surface->h;
    SDL_FreeSurface(surface);
    return texture;
}

SDL_Point SdlText::Measure(const std::string& text, int pixelHeight, bool bold) {
    if (pixelHeight < 1 || !FontsReady()) return {0, 0};
    pixelHeight = std::min(pixelHeight, kMaxPixelHeight);
    const int preferred = int(PreferredHan());
    const std::tuple<std::string_view, int, bool, int> probe{text, pixelHeight, bold, preferred};
    if (auto it = sizes_.find(probe); it != sizes_.end()) {
        it->second.lastPass = pass_;
        return it->second.size;
    }
    const int points = PointsFor(pixelHeight, bold);
    if (points == 0) {
        NotDrawn(text);
        return {0, 0};
    }
    SDL_Point size{0, 0};
    if (text.empty()) {
        Font* primary = Open(0, bold, points, preferred);
        if (!primary) return size;
        size = {0, TTF_FontHeight(primary->font)};
    } else {
        if (!LayOut(text, points, bold, HanOf(text, preferred), false)) return size;
        size = {layout_.width, layout_.height};
    }
    if (!spareSizes_.empty()) {
        auto node = std::move(spareSizes_.back());
        spareSizes_.pop_back();
        auto& [keyText, keySize, keyBold, keyHan] = node.key();
        keyText.assign(text);
        keySize = pixelHeight;
        keyBold = bold;
        keyHan = preferred;
        node.mapped() = {size, pass_};
        sizes_.insert(std::move(node));
    } else {
        sizes_[MeasureKey{text, pixelHeight, bold, preferred}] = {size, pass_};
    }
    return size;
}

void SdlText::NotDrawn(char32_t cp) {
    if (NeedsNoGlyph(cp) || std::find(notDrawn_.begin(), notDrawn_.end(), cp) != notDrawn_.end()) return;
    notDrawn_.push_back(cp);
    Common::Log::Warn("text: no font draws U+{:04X} ({} so far)", std::uint32_t(cp), notDrawn_.size());
}

void SdlText::NotDrawn(std::string_view text) {
    for (char32_t cp : SdlTextRuns::Decode(text))
        if (cp != ' ') NotDrawn(cp);
}

std::vector<char32_t> SdlText::MissingGlyphs(const std::string& text, bool bold) {
    std::vector<char32_t> missing;
    // The size is arbitrary: which glyphs a font has does not depend on it.
    const int points = PointsFor(32, bold);
    // Without the first font nothing can be drawn, so the whole text counts as missing, repeated
    // characters included.
    if (points == 0) return SdlTextRuns::Decode(text);
    const std::vector<char32_t> cps = SdlTextRuns::Decode(text);
    const int han = int(SdlTextRuns::HanFor(cps, PreferredHan()));
    for (char32_t cp : cps) {
        // Each missing character is listed once, in the order of its first appearance.
        if (NeedsNoGlyph(cp) || std::find(missing.begin(), missing.end(), cp) != missing.end()) continue;
        bool found = false;
        for (std::size_t slot = 0; !found && slot < kChainLength; ++slot) {
            Font* f = Open(slot, bold, points, han);
            found = f && TTF_GlyphIsProvided32(f->font, cp);
        }
        if (!found) missing.push_back(cp);
    }
    return missing;
}

bool SdlText::Draw(const Line& line, SDL_FPoint topLeft, SDL_Color color, double angleDegrees,
                   SDL_FPoint pivot) {
    // A line without a texture is drawn from the atlas, which takes the colour now. A texture
    // already got its colour when it was made and its alpha in Get, so the colour passed here does
    // not affect it.
    if (!line.texture) return atlas_.Draw(line.quads, line.quadCount, topLeft, color, angleDegrees, pivot);
    const SDL_FRect dst{topLeft.x, topLeft.y, float(line.width), float(line.height)};
    if (angleDegrees == 0) return SDL_RenderCopyF(renderer_, line.texture, nullptr, &dst) == 0;
    // The pivot counts from the line's top left corner and not from the screen's.
    return SDL_RenderCopyExF(renderer_, line.texture, nullptr, &dst, angleDegrees, &pivot, SDL_FLIP_NONE) ==
           0;
}

bool SdlText::DrawCentred(const std::string& text, int pixelHeight, bool bold, SDL_Color color,
                          SDL_FPoint centre, double angleDegrees) {
    const Line* line = Get(text, pixelHeight, bold, color);
    if (!line) return false;
    // Turned about the middle of the capitals, which is where the line is anchored.
    return Draw(*line, {centre.x - float(line->width) / 2, centre.y - line->capMiddle}, color, angleDegrees,
                {float(line->width) / 2, line->capMiddle});
}

bool SdlText::DrawAt(const std::string& text, int pixelHeight, bool bold, SDL_Color color,
                     SDL_FPoint topLeft) {
    const Line* line = Get(text, pixelHeight, bold, color);
    return line && Draw(*line, topLeft, color);
}

void SdlText::BeginPass() {
    ++pass_;
#ifdef __EMSCRIPTEN__
    if (!fontsPending_) return;
    if (const int generation = tarvix_fonts_generation(); generation != fontsGeneration_) {
        fontsGeneration_ = generation;
        SetFontDir("/fonts/g" + std::to_string(generation));
        fontsLanguage_ = -1;  // asked again with the new folder
    }
#endif
}

bool SdlText::FontsReady() {
#ifdef __EMSCRIPTEN__
    const Common::Language language = Common::Localization::Get().Current();
    if (int(language) != fontsLanguage_) {
        fontsLanguage_ = int(language);
        fontsPending_ = !tarvix_fonts_want(std::string(Common::LanguageName(language)).c_str());
    }
    return !fontsPending_;
#else
    return true;
#endif
}

// Dropping is left to the end of the pass, so that lines fetched while drawing stay valid until
// then.
void SdlText::EndPass() {
    // Retires one line and returns the one after it. The texture goes, while the node, its key's
    // buffer and its emptied glyph list wait as a spare; Get fills in everything else before the
    // entry is used again.
    auto dropLine = [&](decltype(lines_)::iterator it) {
        if (it->second.line.texture) SDL_DestroyTexture(it->second.line.texture);
        it->second.quads.clear();
        // Taken before the node leaves the map, because the iterator no longer leads to a
        // neighbour afterwards.
        const auto next = std::next(it);
        if (spareLines_.size() < kMaxLines)
            spareLines_.push_back(lines_.extract(it));
        else
            lines_.erase(it);
        return next;
    };
    // A line last drawn in pass 10 survives through pass 100 and goes at the end of pass 101.
    for (auto it = lines_.begin(); it != lines_.end();)
        it = it->second.lastPass + kKeepLinePasses < pass_ ? dropLine(it) : std::next(it);
    if (lines_.size() > kMaxLines) {
        byAge_.clear();
        // Pointers to the keys suffice: removing one entry leaves the other keys where they are.
        // With 530 lines, the 18 drawn longest ago go.
        for (const auto& [key, cached] : lines_) byAge_.push_back({cached.lastPass, &key});
        std::sort(byAge_.begin(), byAge_.end());
        const std::size_t excess = byAge_.size() - kMaxLines;
        for (std::size_t i = 0; i < excess; ++i) dropLine(lines_.find(*byAge_[i].second));
    }
    for (auto it = sizes_.begin(); it != sizes_.end();) {
        if (it->second.lastPass + kKeepLinePasses >= pass_) {
            ++it;
            continue;
        }
        const auto next = std::next(it);
        if (spareSizes_.size() < kMaxSizes)
            spareSizes_.push_back(sizes_.extract(it));
        else
            sizes_.erase(it);
        it = next;
    }
    // Sizes are small and quickly measured again, so an overfull cache is emptied at once instead
    // of being sorted by age.
    if (sizes_.size() > kMaxSizes) sizes_.clear();
    if (fonts_.size() > kMaxFonts) {
        for (auto it = fonts_.begin(); it != fonts_.end();) {
            // Being over the limit does not close a font by itself; it must also have gone
            // unopened for more than 600 passes. The count can thus stay above the limit while
            // many fonts are in use.
            if (it->second.lastPass + kKeepFontPasses < pass_) {
                TTF_CloseFont(it->second.font);
                it = fonts_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace Ostrelle::Platform
