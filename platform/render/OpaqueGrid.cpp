/*
 * Answers which opaque boxes drawn after a given step hold or meet a rectangle. The constructor
 * puts each non-empty box either in large_ or in the grid cells it meets, and covers() and
 * meeting() read large_ first, then the cells. Pointers from meeting() point into boxes_, so they
 * last no longer than the grid. Although const, meeting() writes seen_ and stamp_, so calls on one
 * grid must not overlap.
 */
#include "platform/render/OpaqueGrid.h"

#include <algorithm>
#include <climits>

namespace render {

namespace {

// Rounds down where C++ division rounds towards zero: -1 / 64 is 0, but this gives -((1 + 63) /
// 64) = -1. The divisor must be positive.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

bool holds(const OpaqueBox& o, int x1, int y1, int x2, int y2) {
    return o.x1 <= x1 && o.y1 <= y1 && x2 <= o.x2 && y2 <= o.y2;
}

// Boxes that only share an edge do not meet.
bool meets(const OpaqueBox& o, int x1, int y1, int x2, int y2) {
    return o.x1 < x2 && x1 < o.x2 && o.y1 < y2 && y1 < o.y2;
}

}  // namespace

OpaqueGrid::OpaqueGrid(std::vector<OpaqueBox> boxes) : boxes_(std::move(boxes)), seen_(boxes_.size(), 0) {
    if (boxes_.size() <= fewBoxes) {
        for (std::uint32_t i = 0; i < boxes_.size(); ++i)
            if (boxes_[i].x1 < boxes_[i].x2 && boxes_[i].y1 < boxes_[i].y2) large_.push_back(i);
        // Leaves cellStart_ empty, which tells the look-ups to stop after large_.
        return;
    }
    int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
    for (const OpaqueBox& o : boxes_) {
        x1 = std::min(x1, o.x1);
        y1 = std::min(y1, o.y1);
        x2 = std::max(x2, o.x2);
        y2 = std::max(y2, o.y2);
    }
    left_ = floorDiv(x1, cellSize) * cellSize;
    top_ = floorDiv(y1, cellSize) * cellSize;
    // Right edges are exclusive, so the last pixel is x2 - 1: from 0 to 128 that is 127, giving 2
    // columns rather than 3.
    columns_ = std::max(1, floorDiv(x2 - 1 - left_, cellSize) + 1);
    rows_ = std::max(1, floorDiv(y2 - 1 - top_, cellSize) + 1);
    // Counted first, then filed, so the cells take two arrays in all.
    cellStart_.assign(std::size_t(columns_) * std::size_t(rows_) + 1, 0);
    auto eachCellOf = [&](const OpaqueBox& o, auto&& visit) {
        const int c1 = column(o.x1), c2 = column(o.x2 - 1), r1 = row(o.y1), r2 = row(o.y2 - 1);
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c) visit(cellIndex(c, r));
    };
    std::vector<bool> filedInCells(boxes_.size(), false);
    for (std::uint32_t i = 0; i < boxes_.size(); ++i) {
        const OpaqueBox& o = boxes_[i];
        if (o.x2 <= o.x1 || o.y2 <= o.y1) continue;
        // A box over 9 × 8 cells meets 72, more than manyCells, and goes to large_ instead of
        // being filed 72 times.
        const long cells = long(column(o.x2 - 1) - column(o.x1) + 1) * long(row(o.y2 - 1) - row(o.y1) + 1);
        if (cells > manyCells) {
            large_.push_back(i);
            continue;
        }
        filedInCells[i] = true;
        // Each count goes one slot late so that the running sum yields starts: counts 2, 0, 3
        // become 0, 2, 2, 5.
        eachCellOf(o, [&](std::size_t c) { ++cellStart_[c + 1]; });
    }
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    filed_.resize(cellStart_.back());
    // A write position for each cell, copied so that cellStart_ keeps the starts.
    std::vector<std::uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
    for (std::uint32_t i = 0; i < boxes_.size(); ++i)
        if (filedInCells[i]) eachCellOf(boxes_[i], [&](std::size_t c) { filed_[next[c]++] = i; });
}

// Positions off the grid fall into a border cell; the look-ups still compare the real coordinates,
// so this adds no false match.
int OpaqueGrid::column(int x) const { return std::clamp(floorDiv(x - left_, cellSize), 0, columns_ - 1); }

int OpaqueGrid::row(int y) const { return std::clamp(floorDiv(y - top_, cellSize), 0, rows_ - 1); }

bool OpaqueGrid::covers(int x1, int y1, int x2, int y2, std::uint32_t after) const {
    if (boxes_.empty()) return false;
    for (std::uint32_t i : large_)
        if (boxes_[i].order > after && holds(boxes_[i], x1, y1, x2, y2)) return true;
    if (cellStart_.empty()) return false;
    // A box that holds the item holds its first pixel, so it is filed in
    // that pixel's cell (unless it is a large one).
    bool held = false;
    forEachInCell(column(x1), row(y1), [&](std::uint32_t i) {
        held = held || (boxes_[i].order > after && holds(boxes_[i], x1, y1, x2, y2));
    });
    return held;
}

std::vector<const OpaqueBox*> OpaqueGrid::meeting(int x1, int y1, int x2, int y2, std::uint32_t after) const {
    std::vector<const OpaqueBox*> found;
    if (boxes_.empty() || x2 <= x1 || y2 <= y1) return found;
    // A new stamp makes all older marks stale without clearing seen_. When the counter wraps to 0,
    // marks from long ago could match again, so they are wiped and counting restarts at 1.
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    auto take = [&](std::uint32_t i) {
        if (seen_[i] == stamp_) return;
        // Marked before the test, so a box that fails it is not tested again in the next cell.
        seen_[i] = stamp_;
        if (boxes_[i].order > after && meets(boxes_[i], x1, y1, x2, y2)) found.push_back(&boxes_[i]);
    };
    for (std::uint32_t i : large_) take(i);
    if (cellStart_.empty()) return found;
    const int c1 = column(x1), c2 = column(x2 - 1), r1 = row(y1), r2 = row(y2 - 1);
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            forEachInCell(c, r, take);
    return found;
}

}  // namespace render
