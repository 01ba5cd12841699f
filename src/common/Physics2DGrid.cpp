/*
 * Keeps the lists a walk or overlap query reads: a doubly linked chain per cell, and a short
 * packed array for shapes too large or off the grid. The links live in the entries themselves, so
 * an entry must stay at its address while listed. Insert and Remove also maintain the trigger
 * counts and the farthest overhang, by which queries widen their search. SetCells empties
 * everything and comes before any useful Insert.
 */
#include "common/Physics2DGrid.h"

#include <algorithm>
#include <cmath>

namespace Ostrelle::Common {

void Physics2DGrid::SetCells(float originX, float originY, float cell, int columns, int rows) {
    auto drop = [](GridEntry* e) {
        while (e) {
            // Read the link before clearing it, or the rest of the chain would be lost.
            GridEntry* next = e->next;
            e->prev = e->next = nullptr;
            e->cell = -1;
            e = next;
        }
    };
    for (GridEntry* head : heads_) drop(head);
    for (std::size_t i = 0; i < wideCount_; ++i) wide_[i].entry->cell = -1;
    wideCount_ = wideTriggers_ = 0;
    cellTriggers_ = 0;
    const bool usable = cell > 0 && columns > 0 && rows > 0;
    ox_ = originX;
    oy_ = originY;
    // A side of 1 keeps the inverse finite when the arguments are unusable; zero columns then make
    // Insert refuse.
    cell_ = usable ? cell : 1;
    inv_ = 1 / cell_;
    columns_ = usable ? columns : 0;
    rows_ = usable ? rows : 0;
    endX_ = ox_ + cell_ * float(columns_);
    endY_ = oy_ + cell_ * float(rows_);
    heads_.assign(std::size_t(columns_) * std::size_t(rows_), nullptr);
    listed_ = 0;
    reach_ = 0;
    slackReach_ = reach_ + cell_ * 1e-3f;
    reachStale_ = false;
}

bool Physics2DGrid::Insert(GridEntry& e, const GridBox& box) {
    if (e.Listed()) Remove(e);
    if (columns_ == 0) return false;
    const float cx = std::floor(((box.minX + box.maxX) * 0.5f - ox_) * inv_);
    const float cy = std::floor(((box.minY + box.maxY) * 0.5f - oy_) * inv_);
    float over = 0;
    e.cell = GridEntry::kWide;
    // Checked as floats, since converting an out-of-range value to int is undefined.
    if (cx >= 0 && cx < float(columns_) && cy >= 0 && cy < float(rows_)) {
        const int col = int(cx), row = int(cy);
        const float left = ox_ + cell_ * float(col), bottom = oy_ + cell_ * float(row);
        // The farthest any side sticks out of the cell. With cells of side 1 from 0, a box
        // spanning x 0.8 to 2.0 has its centre in column 1 and reaches 0.2 past its left edge.
        over = std::max({left - box.minX, box.maxX - (left + cell_), bottom - box.minY,
                         box.maxY - (bottom + cell_), 0.0f});
        if (over <= cell_) e.cell = row * columns_ + col;
    }
    e.prev = e.next = nullptr;
    if (e.cell == GridEntry::kWide) {
        if (wideCount_ == kMaxWide) {
            e.cell = -1;
            return false;
        }
        e.overhang = 0;
        std::size_t slot = wideCount_++;
        if (e.triggers) {
            // The first shape without triggers moves to the end, freeing the slot on the boundary.
            if (slot != wideTriggers_) MoveWide(wideTriggers_, slot);
            slot = wideTriggers_++;
        }
        e.wideSlot = int(slot);
        wide_[slot] = {box, e.layerBit, &e};
        ++listed_;
        return true;
    }
    e.overhang = over;
    GridEntry*& head = heads_[std::size_t(e.cell)];
    e.next = head;
    if (e.next) e.next->prev = &e;
    head = &e;
    ++listed_;
    if (e.triggers) ++cellTriggers_;
    // When stale, the next recount will include this entry anyway.
    if (!reachStale_ && over > reach_) {
        reach_ = over;
        slackReach_ = reach_ + cell_ * 1e-3f;
    }
    return true;
}

void Physics2DGrid::Remove(GridEntry& e) {
    if (!e.Listed()) return;
    if (e.cell == GridEntry::kWide) {
        std::size_t slot = std::size_t(e.wideSlot);
        if (slot < wideTriggers_) {  // the last of those with triggers takes its place
            const std::size_t lastTrigger = --wideTriggers_;
            if (slot != lastTrigger) MoveWide(lastTrigger, slot);
            slot = lastTrigger;
        }
        // The hole is now among the shapes without triggers, or at the end, so the last shape
        // fills it.
        const std::size_t last = --wideCount_;
        if (slot != last) MoveWide(last, slot);
        wide_[last] = {};
    } else {
        if (e.prev)
            e.prev->next = e.next;
        else
            heads_[std::size_t(e.cell)] = e.next;
        if (e.next) e.next->prev = e.prev;
        // The flag must be as it was at Insert, or this count drifts.
        if (e.triggers) --cellTriggers_;
        if (e.overhang >= reach_) reachStale_ = true;
    }
    e.prev = e.next = nullptr;
    e.cell = -1;
    --listed_;
}

// Visits every chained entry, so it is put off until a query needs the reach. Large shapes are
// left out because they are tested by their own boxes.
float Physics2DGrid::Recount() {
    reach_ = 0;
    for (GridEntry* head : heads_)
        for (GridEntry* e = head; e; e = e->next) reach_ = std::max(reach_, e->overhang);
    reachStale_ = false;
    slackReach_ = reach_ + cell_ * 1e-3f;
    return slackReach_;
}

}  // namespace Ostrelle::Common
