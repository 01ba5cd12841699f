// A uniform grid of cells for ray casts over many small shapes laid out in rows and columns (the brick
// grid). Each shape is listed in the one cell holding its box's centre; the grid remembers how far any
// listed box reaches past its cell, so a walk along a segment visits every cell whose listed shapes the
// segment can meet. A few shapes much larger than a cell (the walls around the bricks) are listed apart and
// offered when the segment's box meets theirs. Physics2D runs the exact test on those the walk offers, from
// a copy of each shape it keeps in the entry, so that a cast reads nothing but the entries.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Ostrelle::Common {

class Collider2D;

// A convex polygon as the exact ray test reads it: its points and unit outward side normals in its own
// frame, and that frame (position, sine and cosine of its turn). sides 0: some other shape.
struct GridConvex {
    static constexpr int kMaxSides = 8;
    struct Side {
        float x, y, nx, ny;
    };
    float px = 0, py = 0, s = 0, c = 1;
    int sides = 0;
    Side side[kMaxSides];
};

// A shape's place in the grid, kept by the shape's record so that listing allocates nothing.
struct GridEntry {
    Collider2D* collider = nullptr;
    GridEntry* prev = nullptr;
    GridEntry* next = nullptr;
    int cell = -1;  // -1: not listed, kWide: among the large shapes
    int wideSlot = 0;
    float overhang = 0;
    // Of the collider as listed, for skipping it without reaching it: its layer may have changed since.
    std::uint32_t layerBit = 0;
    bool triggers = false;
    // Kept by Physics2D, listed or not: the layer as the object last told of it, the order the collider
    // was added in (the tie rule), and the shape as listed.
    std::uint32_t layerNow = 0;
    std::uint64_t serial = 0;
    GridConvex shape;
    static constexpr int kWide = 1 << 30;
    bool Listed() const { return cell >= 0; }
};

struct GridBox {
    float minX, minY, maxX, maxY;
};

class Physics2DGrid {
public:
    // No cells: every Insert is refused.
    Physics2DGrid() = default;
    // Cells of side cell from origin (their lower left corner) rightwards and upwards. Drops every entry.
    void SetCells(float originX, float originY, float cell, int columns, int rows);
    std::size_t Listed() const { return listed_; }

    // Lists the entry in the cell of the box's centre, or among the large shapes when the box reaches more
    // than a cell past that cell or the cell is off the grid. False, leaving it unlisted, when the large
    // shapes are already kMaxWide: those belong in a tree.
    bool Insert(GridEntry& e, const GridBox& box);
    void Remove(GridEntry& e);

    // Calls visit(GridEntry&) for every listed shape whose box may touch the segment p..q: the cells the
    // segment crosses, column by column, widened by the farthest reach of any box past its cell.
    // Only shapes listed on these layers are offered.
    template <class Visit>
    void Walk(float px, float py, float qx, float qy, std::uint32_t layers, Visit&& visit);
    // Calls visit(Collider2D*) for every listed shape on these layers (with trigger contacts, if asked)
    // whose box may overlap this one.
    template <class Visit>
    void Overlap(const GridBox& box, std::uint32_t layers, bool triggersOnly, Visit&& visit);

    static constexpr std::size_t kMaxWide = 8;

private:
    // The reach widened by a thousandth of a cell for the rounding of the walk itself: a segment along a
    // shared edge or through a shared corner stays in the cells on both sides.
    float Reach() { return reachStale_ ? Recount() : slackReach_; }
    float Recount();
    template <class Visit>
    void VisitWide(float x0, float y0, float x1, float y1, std::uint32_t layers, bool triggersOnly,
                   Visit& visit);
    template <class Visit>
    void VisitCells(int c0, int c1, int r0, int r1, std::uint32_t layers, bool triggersOnly, Visit& visit);
    // The cell a coordinate falls in, counted from the grid's edge, kept on the grid.
    int ClampColumn(float v) const { return !(v >= 0) ? 0 : v >= float(columns_) ? columns_ - 1 : int(v); }
    int ClampRow(float v) const { return !(v >= 0) ? 0 : v >= float(rows_) ? rows_ - 1 : int(v); }
    bool OffCells(float x0, float y0, float x1, float y1) const {
        return x1 < ox_ || y1 < oy_ || x0 > endX_ || y0 > endY_;
    }

    float ox_ = 0, oy_ = 0, cell_ = 1, inv_ = 1, endX_ = 0, endY_ = 0;
    int columns_ = 0, rows_ = 0;
    std::vector<GridEntry*> heads_;
    // The large shapes with what a query tests them on: those with trigger contacts first (a probe looks at
    // only those), otherwise in no order.
    struct Wide {
        GridBox box;
        std::uint32_t layerBit;
        GridEntry* entry;
    };
    void MoveWide(std::size_t from, std::size_t to) {
        wide_[to] = wide_[from];
        wide_[to].entry->wideSlot = int(to);
    }
    Wide wide_[kMaxWide] = {};
    std::size_t wideCount_ = 0, wideTriggers_ = 0;
    std::size_t cellTriggers_ = 0;  // entries with trigger contacts in the cells: none, no cells to probe
    std::size_t listed_ = 0;        // entries in all cells and the large ones
    float reach_ = 0, slackReach_ = 0;
    bool reachStale_ = false;  // an entry as far out as reach_ left: it may be less now
};

template <class Visit>
void Physics2DGrid::Walk(float px, float py, float qx, float qy, std::uint32_t layers, Visit&& visit) {
    if (listed_ == 0) return;
    const float r = Reach();
    const float x0 = std::min(px, qx) - r, x1 = std::max(px, qx) + r;
    const float y0 = std::min(py, qy) - r, y1 = std::max(py, qy) + r;
    VisitWide(x0, y0, x1, y1, layers, false, visit);
    if (OffCells(x0, y0, x1, y1)) return;
    const int c0 = ClampColumn((x0 - ox_) * inv_), c1 = ClampColumn((x1 - ox_) * inv_);
    const int r0 = ClampRow((y0 - oy_) * inv_), r1 = ClampRow((y1 - oy_) * inv_);
    if (c1 - c0 <= 1 || r1 - r0 <= 1) {  // the segment's box is as good as its cells
        VisitCells(c0, c1, r0, r1, layers, false, visit);
        return;
    }
    const float dx = qx - px, dy = qy - py;
    for (int c = c0; c <= c1; ++c) {
        // The part of the segment over this column, widened by r on both sides.
        float ta = 0, tb = 1;
        if (dx != 0) {
            const float sx0 = ox_ + cell_ * float(c) - r, sx1 = ox_ + cell_ * float(c + 1) + r;
            ta = (sx0 - px) / dx;
            tb = (sx1 - px) / dx;
            if (ta > tb) std::swap(ta, tb);
            ta = ta < 0 ? 0 : ta;
            tb = tb > 1 ? 1 : tb;
            if (ta > tb) continue;
        }
        const float ya = py + dy * ta, yb = py + dy * tb;
        const float lo = std::min(ya, yb) - r, hi = std::max(ya, yb) + r;
        if (hi < oy_ || lo > endY_) continue;
        VisitCells(c, c, ClampRow((lo - oy_) * inv_), ClampRow((hi - oy_) * inv_), layers, false, visit);
    }
}

template <class Visit>
void Physics2DGrid::Overlap(const GridBox& box, std::uint32_t layers, bool triggersOnly, Visit&& visit) {
    if (listed_ == 0) return;
    const float r = Reach();
    const float x0 = box.minX - r, x1 = box.maxX + r, y0 = box.minY - r, y1 = box.maxY + r;
    VisitWide(x0, y0, x1, y1, layers, triggersOnly, visit);
    if (triggersOnly && cellTriggers_ == 0) return;
    if (OffCells(x0, y0, x1, y1)) return;
    VisitCells(ClampColumn((x0 - ox_) * inv_), ClampColumn((x1 - ox_) * inv_), ClampRow((y0 - oy_) * inv_),
               ClampRow((y1 - oy_) * inv_), layers, triggersOnly, visit);
}

template <class Visit>
void Physics2DGrid::VisitWide(float x0, float y0, float x1, float y1, std::uint32_t layers, bool triggersOnly,
                              Visit& visit) {
    const std::size_t n = triggersOnly ? wideTriggers_ : wideCount_;
    for (std::size_t i = 0; i < n; ++i) {
        const Wide& w = wide_[i];
        const GridBox& b = w.box;
        // One branch for the four sides: which side misses is anyone's guess.
        if ((x0 <= b.maxX) & (b.minX <= x1) & (y0 <= b.maxY) & (b.minY <= y1) && (w.layerBit & layers))
            visit(*w.entry);
    }
}

template <class Visit>
void Physics2DGrid::VisitCells(int c0, int c1, int r0, int r1, std::uint32_t layers, bool triggersOnly,
                               Visit& visit) {
    GridEntry* const* row = heads_.data() + std::size_t(r0 * columns_);
    for (int y = r0; y <= r1; ++y, row += columns_)
        for (int c = c0; c <= c1; ++c)
            for (GridEntry* e = row[c]; e; e = e->next)
                if ((e->layerBit & layers) && (e->triggers || !triggersOnly)) visit(*e);
}

}  // namespace Ostrelle::Common
