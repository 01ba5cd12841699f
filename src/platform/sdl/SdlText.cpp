#include "platform/sdl/SdlText.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/Log.h"

namespace Ostrelle::Platform {

namespace {
constexpr std::uint64_t kKeepLinePasses = 90;  // a line not drawn for this many passes goes
constexpr std::uint64_t kKeepFontPasses = 600;
constexpr std::size_t kMaxLines = 512;  // beyond this the least recently drawn go first
constexpr int kProbeSize = 256;
constexpr int kMaxPixelHeight = 1024;

std::uint32_t Pack(SDL_Color c) {
    return std::uint32_t(c.r) << 24 | std::uint32_t(c.g) << 16 | std::uint32_t(c.b) << 8 | c.a;
}
}  // namespace

SdlText::SdlText(SDL_Renderer* renderer) : renderer_(renderer), fontDir_(DefaultFontDir()) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Common::Log::Error("SDL_ttf failed to start: {}", TTF_GetError());
}

SdlText::~SdlText() {
    DropAll();
    if (ttfReady_) TTF_Quit();
}

std::string SdlText::DefaultFontDir() {
    if (const char* env = std::getenv("TARVIX_FONT_DIR"); env && *env) return env;
    return "/usr/share/fonts/truetype/dejavu";
}

void SdlText::SetFontDir(std::string dir) {
    DropAll();
    fontDir_ = std::move(dir);
    faces_[0] = faces_[1] = Face{};
}

std::string SdlText::PathFor(bool bold) const {
    return fontDir_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

void SdlText::DropAll() {
    for (auto& [key, cached] : lines_) SDL_DestroyTexture(cached.line.texture);
    lines_.clear();
    for (auto& [key, font] : fonts_) TTF_CloseFont(font.font);
    fonts_.clear();
}

void SdlText::Probe(bool bold) {
    Face& face = faces_[bold];
    face.probed = true;
    if (!ttfReady_) {
        face.failed = true;
        return;
    }
    TTF_Font* f = TTF_OpenFont(PathFor(bold).c_str(), kProbeSize);
    if (!f) {
        face.failed = true;
        Common::Log::Error("font {} not found ({}); text is not drawn", PathFor(bold), TTF_GetError());
        return;
    }
    int minx, maxx, miny, maxy, advance;
    float cap = float(kProbeSize) * 0.73f;  // DejaVu's proportion, if the glyph is missing
    if (TTF_GlyphMetrics32(f, 'H', &minx, &maxx, &miny, &maxy, &advance) == 0) cap = float(maxy);
    face.capToDescender = (cap + float(-TTF_FontDescent(f))) / float(kProbeSize);
    TTF_CloseFont(f);
}

SdlText::Font* SdlText::FontFor(int pixelHeight, bool bold) {
    Face& face = faces_[bold];
    if (!face.probed) Probe(bold);
    if (face.failed) return nullptr;
    const int points = std::max(1, int(std::lround(float(pixelHeight) / face.capToDescender)));
    auto [it, fresh] = fonts_.try_emplace({bold, points});
    Font& font = it->second;
    if (fresh) {
        font.font = TTF_OpenFont(PathFor(bold).c_str(), points);
        if (!font.font) {
            Common::Log::Error("font {} failed at size {}: {}", PathFor(bold), points, TTF_GetError());
            fonts_.erase(it);
            return nullptr;
        }
        int minx, maxx, miny, maxy, advance;
        font.capHeight = TTF_GlyphMetrics32(font.font, 'H', &minx, &maxx, &miny, &maxy, &advance) == 0
                             ? float(maxy)
                             : float(points) * 0.73f;
    }
    font.lastPass = pass_;
    return &font;
}

const SdlText::Line* SdlText::Get(const std::string& text, int pixelHeight, bool bold, SDL_Color color) {
    if (text.empty() || pixelHeight < 1) return nullptr;
    pixelHeight = std::min(pixelHeight, kMaxPixelHeight);
    const std::tuple<std::string_view, int, bool, std::uint32_t> probe{text, pixelHeight, bold, Pack(color)};
    if (auto it = lines_.find(probe); it != lines_.end()) {
        it->second.lastPass = pass_;
        return &it->second.line;
    }
    Font* font = FontFor(pixelHeight, bold);
    if (!font) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font->font, text.c_str(), {color.r, color.g, color.b, 255});
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (!texture) {
        if (!warnedRender_) Common::Log::Error("text \"{}\" could not be drawn: {}", text, SDL_GetError());
        warnedRender_ = true;
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(texture, color.a);
    CachedLine& cached = lines_[LineKey{text, pixelHeight, bold, Pack(color)}];
    cached.line = {texture, surface->w, surface->h, float(TTF_FontAscent(font->font)) - font->capHeight / 2};
    cached.lastPass = pass_;
    SDL_FreeSurface(surface);
    ++linesMade_;
    return &cached.line;
}

SDL_Point SdlText::Measure(const std::string& text, int pixelHeight, bool bold) {
    SDL_Point size{0, 0};
    if (pixelHeight < 1) return size;
    Font* font = FontFor(std::min(pixelHeight, kMaxPixelHeight), bold);
    if (!font) return size;
    if (text.empty()) return {0, TTF_FontHeight(font->font)};
    if (TTF_SizeUTF8(font->font, text.c_str(), &size.x, &size.y) != 0) return {0, 0};
    return size;
}

bool SdlText::DrawCentred(const std::string& text, int pixelHeight, bool bold, SDL_Color color,
                          SDL_FPoint centre, double angleDegrees) {
    const Line* line = Get(text, pixelHeight, bold, color);
    if (!line) return false;
    const SDL_FRect dst{centre.x - float(line->width) / 2, centre.y - line->capMiddle, float(line->width),
                        float(line->height)};
    if (angleDegrees == 0) return SDL_RenderCopyF(renderer_, line->texture, nullptr, &dst) == 0;
    // Turn about the middle of the capitals, which is where the line is anchored.
    const SDL_FPoint pivot{float(line->width) / 2, line->capMiddle};
    return SDL_RenderCopyExF(renderer_, line->texture, nullptr, &dst, angleDegrees, &pivot, SDL_FLIP_NONE) ==
           0;
}

bool SdlText::DrawAt(const std::string& text, int pixelHeight, bool bold, SDL_Color color,
                     SDL_FPoint topLeft) {
    const Line* line = Get(text, pixelHeight, bold, color);
    if (!line) return false;
    const SDL_FRect dst{topLeft.x, topLeft.y, float(line->width), float(line->height)};
    return SDL_RenderCopyF(renderer_, line->texture, nullptr, &dst) == 0;
}

void SdlText::EndPass() {
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (it->second.lastPass + kKeepLinePasses < pass_) {
            SDL_DestroyTexture(it->second.line.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
    if (lines_.size() > kMaxLines) {
        std::vector<std::pair<std::uint64_t, LineKey>> byAge;
        for (const auto& [key, cached] : lines_) byAge.push_back({cached.lastPass, key});
        std::sort(byAge.begin(), byAge.end());
        for (std::size_t i = 0; i < byAge.size() - kMaxLines; ++i) {
            auto it = lines_.find(byAge[i].second);
            SDL_DestroyTexture(it->second.line.texture);
            lines_.erase(it);
        }
    }
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (it->second.lastPass + kKeepFontPasses < pass_) {
            TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Ostrelle::Platform
