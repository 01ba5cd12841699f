#include "platform/sdl/SdlSoftwareFill.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Ostrelle::Platform {

namespace {

using std::int64_t;

// SDL takes a vertex to whole pixels by truncation and works in half pixels (one fixed-point bit), in int.
// Within this many pixels of the origin none of its products overflow, so the same tests in 64 bits agree.
constexpr float kMaxCoordinate = 8192;
// SDL_RenderFillRectsF takes its copy of more than seven rectangles from the heap.
constexpr int kRectsPerCall = 7;

struct Fixed {
    int64_t x, y;
};

bool SameColor(SDL_Color a, SDL_Color b) { return std::memcmp(&a, &b, sizeof a) == 0; }

int64_t Cross(Fixed a, Fixed b, int64_t cx, int64_t cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// SDL's top-left rule: which edges own the pixel centres lying exactly on them.
bool TopLeft(Fixed a, Fixed b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

int64_t FloorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

}  // namespace

bool SdlSoftwareFill::Applies(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0) return false;
    float sx = 0, sy = 0;
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    return sx == 1.0f && sy == 1.0f && viewport.x == 0 && viewport.y == 0;
}

// SDL's test for two triangles in a row that make an axis-aligned rectangle of one colour, which it fills
// as a rectangle (taking its float corners as SDL_RenderFillRectF does) instead of as two triangles.
bool SdlSoftwareFill::Quad(const SDL_Vertex* v, const int* prev, const int* cur, SDL_FRect& rect) const {
    const int k0 = cur[0], k1 = cur[1], k2 = cur[2];
    int shared = 0;
    for (int j = 0; j < 3; ++j) shared += prev[j] == k0 || prev[j] == k1 || prev[j] == k2;
    if (shared != 2) return false;
    auto x = [&](int k) { return v[k].position.x; };
    auto y = [&](int k) { return v[k].position.y; };
    int a, b;
    if (x(k0) <= x(k1) && y(k0) <= y(k1))
        a = x(k0) <= x(k2) && y(k0) <= y(k2) ? k0 : k2;
    else
        a = x(k1) <= x(k2) && y(k1) <= y(k2) ? k1 : k2;
    if (x(k0) >= x(k1) && y(k0) >= y(k1))
        b = x(k0) >= x(k2) && y(k0) >= y(k2) ? k0 : k2;
    else
        b = x(k1) >= x(k2) && y(k1) >= y(k2) ? k1 : k2;
    auto third = [&](const int* k) {
        return k[0] != a && k[0] != b ? k[0] : k[1] != a && k[1] != b ? k[1] : k[2];
    };
    const int c = third(cur), c2 = third(prev);
    auto square = [&](int k) { return (x(a) == x(k) && y(b) == y(k)) || (y(a) == y(k) && x(b) == x(k)); };
    if (!square(c) || !square(c2)) return false;
    const SDL_Color col = v[a].color;
    if (!SameColor(col, v[b].color) || !SameColor(col, v[c].color) || !SameColor(col, v[c2].color))
        return false;
    rect = {x(a), y(a), x(b) - x(a), y(b) - y(a)};
    return true;
}

bool SdlSoftwareFill::AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    Fixed d[3];
    const SDL_Vertex* in[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        const SDL_FPoint p = in[i]->position;
        if (!(p.x > -kMaxCoordinate && p.x < kMaxCoordinate && p.y > -kMaxCoordinate && p.y < kMaxCoordinate))
            return false;
        d[i] = {int64_t(int(p.x)) * 2, int64_t(int(p.y)) * 2};
    }
    const int64_t area = Cross(d[0], d[1], d[2].x, d[2].y);
    if (area == 0) return true;  // SDL draws nothing
    const int64_t minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
    const int64_t minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
    const int64_t x0 = std::max<int64_t>(minX / 2, bounds_.x),
                  x1 = std::min<int64_t>(maxX / 2, bounds_.x + bounds_.w);
    const int64_t y0 = std::max<int64_t>(minY / 2, bounds_.y),
                  y1 = std::min<int64_t>(maxY / 2, bounds_.y + bounds_.h);
    const bool clockwise = area > 0;
    const int64_t sign = clockwise ? 1 : -1;
    // Pixel (px, py) is in when, for each edge, sign * Cross(edge, centre) + bias >= 0, the centre being
    // (2 px + 1, 2 py + 1) in half pixels; along a row that is step * px + offset >= 0.
    struct Edge {
        int64_t step, offset, offsetPerRow;
    } edges[3];
    for (int k = 0; k < 3; ++k) {
        const Fixed p = d[(k + 1) % 3], q = d[(k + 2) % 3];
        const int64_t bias = TopLeft(p, q, clockwise) ? 0 : -1;
        edges[k].step = -2 * sign * (q.y - p.y);
        edges[k].offset = sign * Cross(p, q, 1, 2 * y0 + 1) + bias;
        edges[k].offsetPerRow = sign * 2 * (q.x - p.x);
    }
    for (int64_t py = y0; py < y1; ++py) {
        int64_t lo = x0, hi = x1;
        for (Edge& e : edges) {
            if (e.step > 0)
                lo = std::max(lo, -FloorDiv(e.offset, e.step));  // the ceiling of -offset / step
            else if (e.step < 0)
                hi = std::min(hi, FloorDiv(e.offset, -e.step) + 1);
            else if (e.offset < 0)
                hi = lo;
            e.offset += e.offsetPerRow;
        }
        if (lo < hi) spans_.push_back({int(py), int(lo), int(hi)});
    }
    return true;
}

bool SdlSoftwareFill::FlushSpans(SDL_Renderer* renderer, bool blended) {
    if (spans_.empty()) return true;
    int top = spans_.front().row, bottom = top;
    for (const Span& s : spans_) {
        top = std::min(top, s.row);
        bottom = std::max(bottom, s.row);
    }
    // By row (a counting sort), then by start within a row: a handful of spans per row.
    rowFirst_.assign(std::size_t(bottom - top + 2), 0);
    for (const Span& s : spans_) ++rowFirst_[std::size_t(s.row - top + 1)];
    for (std::size_t i = 1; i < rowFirst_.size(); ++i) rowFirst_[i] += rowFirst_[i - 1];
    sorted_.resize(spans_.size());
    for (const Span& s : spans_) sorted_[std::size_t(rowFirst_[std::size_t(s.row - top)]++)] = s;
    // rowFirst_[r] is now where row r + 1 starts.
    rects_.clear();
    open_.clear();
    std::size_t begin = 0;
    for (int row = top; row <= bottom; ++row) {
        const std::size_t end = std::size_t(rowFirst_[std::size_t(row - top)]);
        std::sort(sorted_.begin() + std::ptrdiff_t(begin), sorted_.begin() + std::ptrdiff_t(end),
                  [](const Span& l, const Span& r) { return l.begin < r.begin; });
        nextOpen_.clear();
        std::size_t j = 0;
        for (std::size_t i = begin; i < end;) {
            // One run: spans that touch (and, opaque, that overlap: the same colour written twice). A
            // see-through overlap stays two runs, blended twice, as SDL blends two triangles.
            int from = sorted_[i].begin, to = sorted_[i].end;
            for (++i; i < end && (sorted_[i].begin == to || (!blended && sorted_[i].begin < to)); ++i)
                to = std::max(to, sorted_[i].end);
            while (j < open_.size() && rects_[std::size_t(open_[j])].x < from) ++j;
            if (j < open_.size()) {
                SDL_Rect& above = rects_[std::size_t(open_[j])];
                if (above.x == from && above.w == to - from) {
                    ++above.h;
                    nextOpen_.push_back(open_[j++]);
                    continue;
                }
            }
            nextOpen_.push_back(int(rects_.size()));
            rects_.push_back({from, row, to - from, 1});
        }
        open_.swap(nextOpen_);
        begin = end;
    }
    spans_.clear();
    SDL_SetRenderDrawBlendMode(renderer, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, color_.r, color_.g, color_.b, color_.a);
    bool ok = true;
    SDL_FRect chunk[kRectsPerCall];
    for (std::size_t i = 0; i < rects_.size(); i += kRectsPerCall) {
        const std::size_t n = std::min<std::size_t>(kRectsPerCall, rects_.size() - i);
        for (std::size_t k = 0; k < n; ++k) {
            const SDL_Rect& r = rects_[i + k];
            chunk[k] = {float(r.x), float(r.y), float(r.w), float(r.h)};
        }
        ok = SDL_RenderFillRectsF(renderer, chunk, int(n)) == 0 && ok;
    }
    return ok;
}

bool SdlSoftwareFill::FlushTriangles(SDL_Renderer* renderer, SDL_Texture* tint,
                                     const std::vector<SDL_Vertex>& vertices, const int* indices) {
    if (pendingEnd_ == pendingBegin_) return true;
    const bool ok = SDL_RenderGeometry(renderer, tint, vertices.data(), int(vertices.size()),
                                       indices + pendingBegin_, pendingEnd_ - pendingBegin_) == 0;
    pendingBegin_ = pendingEnd_ = 0;
    return ok;
}

bool SdlSoftwareFill::Draw(SDL_Renderer* renderer, SDL_Texture* tint, const std::vector<SDL_Vertex>& vertices,
                           const int* indices, int count) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    bounds_ = {0, 0, w, h};
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer, &clip);
        if (!SDL_IntersectRect(&bounds_, &clip, &bounds_)) bounds_ = {0, 0, 0, 0};
    }
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &mode);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    // The blend mode SDL's triangles would be drawn with: the caller's, until SDL has filled a rectangle.
    SDL_BlendMode triangleMode = mode;
    const SDL_Vertex* v = vertices.data();
    bool ok = true;
    spans_.clear();
    pendingBegin_ = pendingEnd_ = 0;
    auto toSdl = [&] {
        if (pendingEnd_ == pendingBegin_) return;
        SDL_SetRenderDrawBlendMode(renderer, triangleMode);
        ok = FlushTriangles(renderer, tint, vertices, indices) && ok;
    };
    auto triangle = [&](int t) {
        const SDL_Vertex &p = v[indices[t]], &q = v[indices[t + 1]], &s = v[indices[t + 2]];
        if (SameColor(p.color, q.color) && SameColor(p.color, s.color) && (tint || p.color.a == 255)) {
            if (!spans_.empty() && !SameColor(color_, p.color)) ok = FlushSpans(renderer, tint) && ok;
            // What goes to SDL before this is drawn first (a run of SDL's triangles may be cut anywhere:
            // it pairs none of them).
            toSdl();
            const std::size_t mark = spans_.size();
            const SDL_Color before = color_;
            color_ = p.color;
            if (AddTriangle(p, q, s)) return;
            spans_.resize(mark);
            color_ = before;
        }
        ok = FlushSpans(renderer, tint) && ok;
        if (pendingEnd_ != t) {
            toSdl();
            pendingBegin_ = t;
        }
        pendingEnd_ = t + 3;
    };
    int prev = -1;
    for (int t = 0; t + 3 <= count; t += 3) {
        if (prev < 0) {
            prev = t;
            continue;
        }
        SDL_FRect rect;
        if (Quad(v, indices + prev, indices + t, rect)) {
            ok = FlushSpans(renderer, tint) && ok;
            toSdl();
            if (rect.w != 0.0f && rect.h != 0.0f) {
                const SDL_Color c = v[indices[t]].color;
                triangleMode = SDL_BLENDMODE_BLEND;
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
                ok = SDL_RenderFillRectF(renderer, &rect) == 0 && ok;
            }
            prev = -1;
        } else {
            triangle(prev);
            prev = t;
        }
    }
    if (prev >= 0) triangle(prev);
    ok = FlushSpans(renderer, tint) && ok;
    toSdl();
    SDL_SetRenderDrawBlendMode(renderer, mode);
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
    return ok;
}

}  // namespace Ostrelle::Platform
