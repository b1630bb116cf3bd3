// The lesson list: a window onto the lesson menu, one page of five lessons
// at a time; paging moves the menu up behind the window.

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/ArtKit.h"
#include "tools/coursec/builders/Geometry.h"
#include "tools/coursec/builders/MainScreenControls.h"
#include "tools/coursec/builders/MainScreenLayout.h"
#include "tools/coursec/builders/MainScreenParts.h"

namespace coursec::mainscreen {

namespace N = content::names;

namespace {

// The menu refers to items by this name, so definition and placement both take it from here.
std::string itemSymbol(int lesson) { return "main.lesson" + std::to_string(lesson); }

Art lessonFace(const LessonData& lesson, double w, double h) {
    // At a height of 92 the badge sits at (92 - 52) / 2 = 20, and the text starts at 14 + 52 + 14
    // = 80.
    const double badge = 52, by = (h - badge) / 2, tx = 14 + badge + 14, tw = w - tx - 10;
    Art a;
    a.push_back(art::ellipse(14, by, badge, badge, art::solid(palette::accent())));
    a.push_back(line(14, by, badge, badge, std::to_string(lesson.number), 22, true, palette::onAccent()));
    a.push_back(line(tx, 10, tw, 20, "Lesson " + std::to_string(lesson.number), 13, false, palette::inkMuted(),
                     clips::TextAlign::Left));
    a.push_back(para(tx, 32, tw, h - 38, lesson.title, 17, true, palette::ink()));
    return a;
}

// Over the items: frame 1 marks nothing, frame N + 1 rings lesson N's item
// and tags it "Now".
void buildLessonMark(LibraryBuilder& lib, double w, double h, double pitch) {
    namespace M = content::layout::lessonMark;
    auto& mark = lib.symbol("main.lessonMark", M::frames).startsStopped();
    // Frame 1 is left empty, so there is one lesson fewer than frames.
    for (int lesson = 1; lesson < M::frames; ++lesson) {
        const int f = M::frameOf(lesson);
        // The same step as the items use; with a pitch of 104, lesson 3 is at 208.
        const double y = (lesson - 1) * pitch;
        mark.shape(f, f,
                   art::outlined(art::roundRect(-3, y - 3, w + 6, h + 6, 16, clips::Paint{}), palette::accent(), 3));
        const double tw = 44, th = 20;
        mark.shape(f, f, art::roundRect(w - tw - 8, y + 8, tw, th, th / 2, art::solid(palette::accent())));
        mark.shape(f, f, line(w - tw - 8, y + 8, tw, th, "Now", 12, true, palette::onAccent()));
    }
}

}  // namespace

// Builds each lesson's item, stacks all items in one tall menu, and shows that menu through the
// list's window.
void buildLessonList(BuildContext& ctx) {
    auto& lib = ctx.library;
    const auto& box = geometry::lessonList;
    const double inset = layout::lessonInset, itemW = box.w - 2 * inset, itemH = layout::lessonItemHeight;
    const double pitch = itemH + layout::lessonItemGap;
    auto& menu = lib.symbol("main.lessonMenu", 1);
    for (const auto& lesson : ctx.course.lessons) {
        makeHoverControl(lib, itemSymbol(lesson.number), itemW, itemH, lessonFace(lesson, itemW, itemH), 1.03);
        // The place follows from the lesson's number, not its position in the course, so numbers
        // must be unique and run from 1 without gaps. Lesson 1 is at 6 and lesson 6 at 6 + 5 × 104
        // = 526.
        menu.childAt(N::leaf(N::lessonItem(lesson.number)), itemSymbol(lesson.number), 1, 1, inset,
                     layout::lessonItemGap / 2 + (lesson.number - 1) * pitch);
    }
    buildLessonMark(lib, itemW, itemH, pitch);
    // Added after the items to lie over them, and placed where item 1 starts, so the mark's own
    // offsets match the items.
    menu.childAt(N::leaf(N::lessonMark), "main.lessonMark", 1, 1, inset, layout::lessonItemGap / 2);
    const int pages = content::layout::lessonList::pages;
    auto& movie = lib.symbol(symbolOf(content::names::lessonList), pages).startsStopped();
    std::vector<clips::Keyframe> keys;
    // One key per page: page 2 moves the menu by -520, which brings lesson 6 from 526 to 6, where
    // lesson 1 was.
    for (int page = 1; page <= pages; ++page) keys.push_back(art::at(page, 0, -(page - 1) * layout::lessonPageHeight));
    // The clip applies to the menu just added and hides the lessons of the other pages.
    movie.child(N::leaf(N::lessonMenu), "main.lessonMenu", 1, pages, keys).clipLast(0, 0, box.w, box.h);
}

}  // namespace coursec::mainscreen
