/*
 * Draws the conversation's strip as one symbol with a frame per page, plus the card that stands in
 * for it when hidden. The rim and plate span all frames, while the sentence, speaker and lesson
 * position go on the page's own frame. laySentence settles the breaks, font size and height before
 * anything is drawn for a page; its exception, like the one for an unknown speaker, ends the build
 * of the strip.
 */
#include "tools/coursec/builders/ConversationStrip.h"
#include "tools/coursec/TableLabels.h"

#include <stdexcept>

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/ArtKit.h"
#include "tools/coursec/builders/ConversationPalette.h"
#include "tools/coursec/builders/ConversationParts.h"
#include "tools/coursec/builders/ConversationSpeakers.h"
#include "tools/coursec/builders/ConversationText.h"

namespace coursec::conversation {

namespace N = content::names;

namespace strip {

// Tries the sizes in array order and returns the first layout that passes the line count, height
// and width checks, so the larger size must stay first to be preferred.
SentenceText laySentence(std::string_view text, int page) {
    for (double size : sizes) {
        const auto lines = breakLines(text, Weight::Regular, size, sentenceWidth - breakSlack);
        // Three lines at size 32 need 3 * 37.25 = 111.75 pixels and at 30 about 104.8, so the
        // height can rule out a size that the line count allows.
        bool fits = int(lines.size()) <= maxLines && textHeight(int(lines.size()), size) <= textBottom - textTop;
        // breakLines leaves a word wider than the limit whole on its own line, so the widths have
        // to be checked here.
        for (const auto& line : lines)
            fits = fits && textWidth(line, Weight::Regular, size) <= sentenceWidth - breakSlack;
        if (!fits) continue;
        SentenceText out;
        out.text = joinLines(lines);
        out.font = fontName(Weight::Regular, size);
        out.pixelSize = size;
        out.lines = int(lines.size());
        out.blockHeight = textHeight(out.lines, size);
        // Half the spare height goes above the block: one line at size 32 is 37.25 high, so in a
        // space of 120 it would start at 40 + 41.375 = 81.375.
        out.top = textTop + (textBottom - textTop - out.blockHeight) / 2;
        return out;
    }
    throw std::runtime_error("page " + std::to_string(page) + ": the sentence \"" + std::string(text) +
                             "\" does not fit the sentence strip in " + std::to_string(maxLines) + " lines");
}

}  // namespace strip

namespace {

// "3 / 16": the page's place in its lesson.
std::string positionInLesson(int page) {
    // Lessons are numbered from 1 but stored from 0. In a lesson covering pages 17 to 32, page 19
    // would give "3 / 16".
    const auto& lesson = content::layout::lessons[std::size_t(content::layout::lessonOfPage(page) - 1)];
    return std::to_string(page - lesson.firstPage + 1) + " / " + std::to_string(lesson.lastPage - lesson.firstPage + 1);
}

// Lies under the strip, the strip's own size: hiding the strip shows it
// instead of a hole.
void buildHiddenCard(LibraryBuilder& library) {
    using namespace strip;
    auto& card = library.symbol(std::string(hiddenCardSymbol), 1).startsStopped();
    card.shape(1, 1,
               art::outlined(art::roundRect(1, 1, width - 2, height - 2, cornerRadius, art::solid(palette::hiddenCard)),
                             palette::hiddenCardEdge, 2));
    // Centres both lines and the gap of 10 as one block, about 30.27 + 10 + 18.63 = 58.9 high. The
    // second text repeats the same gap, so the two must change together.
    const double size = 26, top = (height - textHeight(1, size) - textHeight(1, 16) - 10) / 2;
    card.shape(1, 1,
               art::text(0, top, width, textHeight(1, size), "Text hidden \u2013 listen", fontName(Weight::Bold, size),
                         palette::stripSpeaker, clips::TextAlign::Center));
    card.shape(1, 1,
               art::text(0, top + textHeight(1, size) + 10, width, textHeight(1, 16),
                         "Listen to each sentence. Press Text to see it again.", fontName(Weight::Regular, 16),
                         palette::stripPosition, clips::TextAlign::Center));
}

}  // namespace

void buildStrip(LibraryBuilder& library, const CourseData& course) {
    namespace L = content::layout;
    using namespace strip;
    auto& txtcon = library.symbol(N::leaf(N::sentenceStrip), L::strip::pages);
    labelFromTable(txtcon, N::sentenceStrip);
    // The backdrop is drawn inside the strip so that the colour swatches
    // recolour it together with the text: the rim first, then the plate
    // that the text stands on.
    txtcon.shape(1, L::strip::pages, art::roundRect(0, 0, width, height, cornerRadius, art::solid(palette::stripRim)));
    // The inner radius is the outer one less the rim, 18 - 6 = 12, which keeps the rim evenly wide
    // round the corners.
    txtcon.shape(1, L::strip::pages,
                 art::roundRect(rim, rim, width - 2 * rim, height - 2 * rim, cornerRadius - rim,
                                art::solid(palette::stripBackdrop)));
    for (int n = 1; n <= L::strip::pages; ++n) {
        const Page& page = course.page(n);
        const SentenceText sentence = laySentence(page.text, n);
        // The library gets the text as the course has it, without the line breaks made for
        // drawing.
        library.addText(content::names::sentenceText(n), page.text);
        // The sentence comes first: it is what the strip looks like.
        txtcon.shape(n, n,
                     art::text(textLeft, sentence.top, sentenceWidth, sentence.blockHeight, sentence.text,
                               sentence.font, palette::stripText, clips::TextAlign::Center));
        txtcon.shape(n, n,
                     art::text(textLeft, speakerTop, sentenceWidth, textHeight(1, speakerSize),
                               speakerName(course, page.speaker), fontName(Weight::Bold, speakerSize),
                               palette::stripSpeaker, clips::TextAlign::Center));
        // The box ends textLeft short of the right edge, matching the left margin.
        txtcon.shape(
            n, n,
            art::text(width - positionWidth - textLeft, positionTop, positionWidth, textHeight(1, positionSize),
                      positionInLesson(n), fontName(Weight::Regular, positionSize), palette::stripPosition,
                      clips::TextAlign::Right));
    }
    buildHiddenCard(library);
}

}  // namespace coursec::conversation
