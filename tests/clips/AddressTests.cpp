// Dotted paths from the root and from a clip.

#include <gtest/gtest.h>

#include <ostream>

#include "tests/clips/Fixture.h"

namespace clipstest {
namespace {

using clips::Clip;
using clips::Stage;

// root > menu > [ (unnamed) Blank, row > caption, row > caption, (unnamed) Row > caption ]
std::shared_ptr<const clips::Library> menuLibrary() {
    // Children are counted in placement order, which is how `menuChild` finds them: 0 is Blank, 1
    // and 2 are the rows named "row", 3 is the unnamed Row. The caption is placed in the symbol
    // Row, so each of the three rows holds a caption clip of its own.
    LibraryBuilder b;
    b.add("Root", 1);
    b.add("Menu", 1);
    b.add("Blank", 1);
    b.add("Row", 1);
    b.add("Caption", 1);
    b.place("Root", "Menu", "menu").place("Row", "Caption", "caption");
    b.place("Menu", "Blank", "").place("Menu", "Row", "row").place("Menu", "Row", "row").place("Menu", "Row", "");
    return b.finish("Root");
}

using Pick = std::function<const Clip*(const Clip& root)>;

// Neither helper checks its index. `captionOf` needs row 1, 2 or 3, because child 0 is Blank and
// has no children.
const Clip* menuChild(const Clip& root, int i) { return root.children()[0]->children()[i].get(); }
const Clip* captionOf(const Clip& root, int row) { return menuChild(root, row)->children()[0].get(); }

struct PathCase {
    const char* name;
    const char* path;
    Pick expected;  // null: absent
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name << " \"" << c.path << '"'; }

class PathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathTest, ResolvesFromTheRoot) {
    const PathCase& c = GetParam();
    Stage stage(menuLibrary());
    stage.start();
    // Clips are compared by address, so the expected one is picked from the same stage that
    // resolves the path. An empty `expected` becomes null, which `get()` must then return for a
    // path that leads nowhere.
    const Clip* expected = c.expected ? c.expected(*stage.rootClip()) : nullptr;
    EXPECT_EQ(stage.at(c.path).get(), expected);
}

const Clip* root(const Clip& r) { return &r; }
const Clip* menu(const Clip& r) { return r.children()[0].get(); }

// In `menu.*.caption` the star tries Blank at index 0, finds no caption there and settles on index
// 1. `TooDeep` ends below a caption, which has no children, so even `*` finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathTest,
    ::testing::Values(PathCase{"Root", "root", root}, PathCase{"Child", "menu", menu},
                      PathCase{"RootPrefix", "root.menu", menu},
                      PathCase{"FirstOfTwoNamedAlike", "menu.row", [](const Clip& r) { return menuChild(r, 1); }},
                      PathCase{"Deep", "menu.row.caption", [](const Clip& r) { return captionOf(r, 1); }},
                      // `*` is any one child: the first through which the rest resolves.
                      PathCase{"StarIsFirstChild", "menu.*", [](const Clip& r) { return menuChild(r, 0); }},
                      PathCase{"StarSkipsChildrenThroughWhichTheRestFails", "menu.*.caption",
                               [](const Clip& r) { return captionOf(r, 1); }},
                      PathCase{"StarsAllTheWay", "*.*.caption", [](const Clip& r) { return captionOf(r, 1); }},
                      PathCase{"StarAtTheStart", "*.row", [](const Clip& r) { return menuChild(r, 1); }},
                      PathCase{"UnknownName", "nothing", nullptr},
                      PathCase{"UnknownBelow", "menu.row.nothing", nullptr},
                      PathCase{"TooDeep", "menu.row.caption.*", nullptr},
                      // An unnamed clip answers only to `*`, never to an empty name.
                      PathCase{"Empty", "", nullptr}, PathCase{"EmptySegment", "menu..caption", nullptr},
                      PathCase{"TrailingDot", "menu.", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A handle's path starts at its own clip, even where its own path from the
// root would name another clip first (unnamed or repeated names).
TEST(RelativePath, ResolvesBelowTheClipItself) {
    Stage stage(menuLibrary());
    stage.start();
    const Clip& r = *stage.rootClip();
    // Rows 2 and 3 are the telling ones: a lookup by name from the root would end at the caption
    // of row 1.
    for (int row : {1, 2, 3}) {
        SCOPED_TRACE(row);
        clips::ClipHandle h = stage.handleOf(*menuChild(r, row));
        EXPECT_EQ(h.at("caption").get(), captionOf(r, row));
    }
    EXPECT_EQ(stage.at("menu").at("row.caption").get(), captionOf(r, 1));
    EXPECT_EQ(stage.root().at("menu.*.caption").get(), captionOf(r, 1));
    EXPECT_FALSE(stage.handleOf(*menuChild(r, 0)).at("caption").present());
    // A lookup on an absent handle gives an absent handle, so calls can be chained without
    // checking each step.
    EXPECT_FALSE(stage.at("nothing").at("caption").present());
}

TEST(RelativePath, FrameActionAddressesItsOwnChildren) {
    LibraryBuilder b;
    b.add("Root", 1);
    b.add("Row", 2).startsStopped = true;
    b.add("Caption", 2).startsStopped = true;
    b.place("Root", "Row", "").place("Root", "Row", "").place("Row", "Caption", "caption", 1, 2);
    Stage stage(b.finish("Root"));
    // The action is bound to the symbol, so both unnamed rows share it and `self` tells them
    // apart. The second row's caption must go to frame 2 while the first row's stays on 1, which
    // `*.caption` from the root would have moved instead.
    stage.bindAction("Row", 2, [](clips::ClipHandle self) { self.at("caption").gotoAndStop(2); });
    stage.start();
    const Clip& second = *stage.rootClip()->children()[1];
    stage.handleOf(second).gotoAndStop(2);
    EXPECT_EQ(second.children()[0]->frame(), 2);
    EXPECT_EQ(stage.rootClip()->children()[0]->children()[0]->frame(), 1);
}

TEST(PathOf, NamesUnnamedClipsWithAStar) {
    Stage stage(menuLibrary());
    stage.start();
    const Clip& r = *stage.rootClip();
    EXPECT_EQ(stage.pathOf(r), "root");
    // A path describes a clip but need not lead back to it: the caption of row 2 is called
    // `menu.row.caption`, which `stage.at` resolves to the caption of row 1.
    EXPECT_EQ(stage.pathOf(*captionOf(r, 2)), "menu.row.caption");
    EXPECT_EQ(stage.pathOf(*captionOf(r, 3)), "menu.*.caption");
}

}  // namespace
}  // namespace clipstest
