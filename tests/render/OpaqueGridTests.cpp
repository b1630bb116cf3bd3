/*
 * Checks OpaqueGrid against a plain scan over the same random boxes. For each query rectangle and
 * drawing order, both must agree on whether a single later box covers the rectangle and on which
 * later boxes meet it. The generator has a fixed seed, so a failure repeats with the same box
 * count and query number.
 */
#include "platform/render/OpaqueGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace render {
namespace {

// Boxes small and large, some off the screen's top left, in a random
// drawing order; the grid must answer as reading every box would.
std::vector<OpaqueBox> scatteredBoxes(std::mt19937& random, int count) {
    std::uniform_int_distribution<int> place(-200, 1400), small(1, 90), large(300, 1600), order(0, 5000);
    std::vector<OpaqueBox> boxes;
    for (int i = 0; i < count; ++i) {
        OpaqueBox o;
        o.x1 = place(random);
        o.y1 = place(random);
        const bool big = i % 9 == 0;
        o.x2 = o.x1 + (big ? large(random) : small(random));
        o.y2 = o.y1 + (big ? large(random) : small(random));
        // Comes after the sizes are drawn so that it overrides them. Index 0 is among these, so
        // the run with one box holds just an empty one and must find nothing.
        if (i % 23 == 0) o.x2 = o.x1;  // an empty box holds nothing
        o.order = std::uint32_t(order(random));
        // The index serves as a unique identity, which lets the results be compared without regard
        // to their order.
        o.element = i;
        boxes.push_back(o);
    }
    return boxes;
}

TEST(OpaqueGrid, FindsWhatReadingEveryBoxFinds) {
    std::mt19937 random(7);
    for (int count : {0, 1, 40, 700}) {
        const std::vector<OpaqueBox> boxes = scatteredBoxes(random, count);
        const OpaqueGrid grid(boxes);
        std::uniform_int_distribution<int> place(-300, 1500), size(1, 400), order(0, 5000);
        for (int q = 0; q < 400; ++q) {
            const int x1 = place(random), y1 = place(random);
            const int x2 = x1 + size(random), y2 = y1 + size(random);
            const std::uint32_t after = std::uint32_t(order(random));
            bool covered = false;
            std::set<int> met;
            for (const OpaqueBox& o : boxes) {
                // A box counts only if its order is strictly greater than `after`; an equal order
                // is left out.
                if (o.order <= after || o.x2 <= o.x1 || o.y2 <= o.y1) continue;
                // Covering takes one box around the whole query; several that cover it jointly do
                // not count. Meeting uses strict comparisons, so boxes that merely share an edge
                // do not meet.
                if (o.x1 <= x1 && o.y1 <= y1 && x2 <= o.x2 && y2 <= o.y2) covered = true;
                if (o.x1 < x2 && x1 < o.x2 && o.y1 < y2 && y1 < o.y2) met.insert(o.element);
            }
            EXPECT_EQ(grid.covers(x1, y1, x2, y2, after), covered) << count << " boxes, query " << q;
            // A multiset keeps repeats, so a box returned twice fails the comparison; a plain set
            // would hide that.
            std::multiset<int> found;
            for (const OpaqueBox* o : grid.meeting(x1, y1, x2, y2, after)) found.insert(o->element);
            EXPECT_EQ(found, std::multiset<int>(met.begin(), met.end())) << count << " boxes, query " << q;
        }
    }
}

}  // namespace
}  // namespace render
