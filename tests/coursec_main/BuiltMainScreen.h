#pragma once
// The main screen built the way the package build does it, with small
// stand-ins for the symbols that the other parts of the package make, and
// the geometry helpers the tests measure it with.

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/clips/Library.h"
#include "tools/coursec/CourseData.h"

namespace mainscreen_test {

struct BuiltMainScreen {
    coursec::CourseData course;
    std::filesystem::path packageFolder;  // its sounds are written here
    std::shared_ptr<const clips::Library> library;
};

// The strip stand-in's colours, which the swatches preview.
inline constexpr unsigned standInGround = 0x0a0f1e, standInText = 0xfff4e0;

BuiltMainScreen buildWithStandIns(const coursec::CourseData& course, const std::filesystem::path& folder);
// Built from course/ once for the whole test run.
const BuiltMainScreen& built();

const clips::Symbol& symbolAt(const clips::Library& lib, std::string_view path);
// The element that places the last clip of `path` in its parent.
const clips::Element& elementAt(const clips::Library& lib, std::string_view path);

struct Bounds {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double w() const { return x1 - x0; }
    double h() const { return y1 - y0; }
    bool overlaps(const Bounds& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// What a clip of `symbol` on `frame` can be hit on: its painted shapes (not
// text, whose box is not ink), its children's on their first frame, and the
// boxes of sliders and text fields; in the clip's own space.
std::optional<Bounds> hitBounds(const clips::Library& lib, int symbol, int frame);
// The same in the parent's space, for the element on the parent's frame
// placing a child that shows `childFrame`.
std::optional<Bounds> placedBounds(const clips::Library& lib, const clips::Element& e, int parentFrame,
                                   int childFrame = 1);

}  // namespace mainscreen_test
