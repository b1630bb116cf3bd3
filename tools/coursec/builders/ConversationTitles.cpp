/*
 * Draws the two stacked clips of the lesson header, where frame n of each belongs to lesson n.
 * Both start stopped and keep one background over all their frames, so only the texts differ from
 * frame to frame. The title rounds its top corners and the heading its bottom ones, which leaves
 * straight edges where the two meet.
 */
#include <string>

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/ArtKit.h"
#include "tools/coursec/builders/ConversationPalette.h"
#include "tools/coursec/builders/ConversationParts.h"
#include "tools/coursec/builders/ConversationShapes.h"
#include "tools/coursec/builders/ConversationText.h"
#include "tools/coursec/builders/Geometry.h"

namespace coursec::conversation {

namespace N = content::names;

namespace {

constexpr double radius = 16;

// The title sits on the top half of a card whose bottom half is the heading,
// so the two clips read as one header above the portrait and the strip.
void buildTitle(LibraryBuilder& library, const CourseData& course) {
    const auto box = geometry::title;
    auto& title = library.symbol(N::leaf(N::lessonTitle), content::layout::title::frames).startsStopped();
    title.shape(1, content::layout::title::frames,
                art::path(roundedTop(0, 0, box.w, box.h, radius), art::solid(palette::cardDeep)));
    const double badge = 36, badgeTop = (box.h - badge) / 2;
    title.shape(1, content::layout::title::frames,
                art::ellipse(10, badgeTop, badge, badge, art::solid(palette::accent)));
    const double titleSize = 28, numberSize = 20;
    // Frame n reads the lesson stored at n - 1, so the course needs at least as many lessons as
    // the title has frames.
    for (int n = 1; n <= content::layout::title::frames; ++n) {
        // Centred in the badge by line height: (36 - 23.28) / 2 puts the number about 6.36 below
        // the badge's top.
        title.shape(n, n,
                    art::text(10, badgeTop + (badge - textHeight(1, numberSize)) / 2, badge, textHeight(1, numberSize),
                              std::to_string(n), fontName(Weight::Bold, numberSize), palette::cardDeep,
                              clips::TextAlign::Center));
        // The badge ends at 46, so text from 56 clears it by 10. Taking 112 off the width leaves
        // 56 on the right as well, which centres the title on the card and not on the space beside
        // the badge.
        title.shape(n, n,
                    art::text(56, (box.h - textHeight(1, titleSize)) / 2, box.w - 112, textHeight(1, titleSize),
                              course.lessons[std::size_t(n - 1)].title, fontName(Weight::Bold, titleSize),
                              palette::cardText, clips::TextAlign::Center));
    }
}

void buildHeading(LibraryBuilder& library, const CourseData& course) {
    const auto box = geometry::heading;
    auto& heading = library.symbol(N::leaf(N::lessonHeading), int(content::layout::lessons.size())).startsStopped();
    heading.shape(1, heading.frames(),
                  art::path(roundedBottom(0, 0, box.w, box.h, radius), art::solid(palette::cardBand)));
    const double size = 20;
    // The symbol has as many frames as the layout has lessons, so their numbers must run from 1 to
    // that count for each to land on a frame of its own.
    for (const auto& lesson : content::layout::lessons) {
        heading.label(std::string(lesson.headingLabel), lesson.number);
        heading.shape(lesson.number, lesson.number,
                      art::text(16, (box.h - textHeight(1, size)) / 2, box.w - 32, textHeight(1, size),
                                course.lessons[std::size_t(lesson.number - 1)].heading, fontName(Weight::Regular, size),
                                palette::cardSoftText, clips::TextAlign::Center));
    }
}

}  // namespace

void buildTitles(LibraryBuilder& library, const CourseData& course) {
    buildTitle(library, course);
    buildHeading(library, course);
}

}  // namespace coursec::conversation
