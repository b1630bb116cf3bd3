#pragma once
// A frame's opaque boxes filed by the cells of a coarse grid that they
// meet, so that finding the boxes over an item costs what lies near it
// rather than every box of the frame: a clip with thousands of opaque tiles
// is surveyed in time linear in the tiles. Boxes that meet many cells (a
// board, a backdrop) are few; they stay in one list that every look-up
// reads.

#include <cstdint>
#include <vector>

#include "platform/render/Survey.h"

namespace render {

class OpaqueGrid {
public:
    explicit OpaqueGrid(std::vector<OpaqueBox> boxes);

    bool empty() const { return boxes_.empty(); }
    // Whether a box drawn after step `after` holds [x1, x2) × [y1, y2) wholly.
    bool covers(int x1, int y1, int x2, int y2, std::uint32_t after) const;
    // The boxes drawn after step `after` that meet [x1, x2) × [y1, y2), each
    // once.
    std::vector<const OpaqueBox*> meeting(int x1, int y1, int x2, int y2, std::uint32_t after) const;

private:
    static constexpr int cellSize = 64;
    // A box meeting more cells than this is read by every look-up instead.
    static constexpr long manyCells = 64;
    // So few boxes are read faster one by one than filed.
    static constexpr std::size_t fewBoxes = 16;

    int column(int x) const;
    int row(int y) const;
    std::size_t cellIndex(int column, int row) const {
        return std::size_t(row) * std::size_t(columns_) + std::size_t(column);
    }
    template <class Visit>
    void forEachInCell(int column, int row, Visit&& visit) const {
        const std::size_t c = cellIndex(column, row);
        for (std::uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) visit(filed_[k]);
    }

    std::vector<OpaqueBox> boxes_;
    std::vector<std::uint32_t> large_;  // indices into boxes_
    // The cells row by row: cell c files filed_[cellStart_[c] .. cellStart_[c + 1]).
    std::vector<std::uint32_t> cellStart_, filed_;
    int left_ = 0, top_ = 0, columns_ = 0, rows_ = 0;
    // Look-up stamps, so that a box met in several cells is given once.
    mutable std::vector<std::uint32_t> seen_;
    mutable std::uint32_t stamp_ = 0;
};

}  // namespace render
