// The conversation's clips made from the real course: the sentence strip,
// the speaker pictures, the title and heading, and the vocabulary panel.

#include <gtest/gtest.h>
#include <array>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "CourseFixture.h"
#include "PangoText.h"
#include "content/Layouts.h"
#include "tools/coursec/builders/ConversationSpeakers.h"
#include "tools/coursec/builders/ConversationStrip.h"
#include "tools/coursec/builders/ConversationVocabulary.h"
#include "tools/coursec/builders/Geometry.h"

namespace coursec::test {
namespace {

namespace L = content::layout;
using clips::Element;
using clips::Shape;

// Elements present on a frame, in drawing order. Both ends of an element's range count, and the
// pointers lead into the symbol, so they are valid only while it lives.
std::vector<const Element*> on(const clips::Symbol& s, int frame) {
    std::vector<const Element*> out;
    for (const auto& e : s.elements)
        if (e.firstFrame <= frame && frame <= e.lastFrame) out.push_back(&e);
    return out;
}

// Texts drawn on exactly this frame, as the page-by-page content is laid.
std::vector<const Shape*> textsOnlyOn(const clips::Symbol& s, int frame) {
    // Keeps the order of the symbol's elements. The strip's tests depend on that: they take the
    // first text as the sentence, the second as the speaker's name and the third as the position.
    std::vector<const Shape*> out;
    for (const auto& e : s.elements)
        if (e.kind == Element::Kind::Shape && e.shape.kind == Shape::Kind::Text && e.firstFrame == frame &&
            e.lastFrame == frame)
            out.push_back(&e.shape);
    return out;
}

// Turns each run of white space into one space and drops it at the ends, so "a\n b" equals "a b"
// and the line breaks put in for the strip do not count as a difference.
std::string normalised(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::istringstream in(text);
    std::string out;
    for (std::string w; in >> w;) out += (out.empty() ? "" : " ") + w;
    return out;
}

// The size is the last word of the font description. std::stod reads the number at its start and
// ignores what follows, so a last word of "32px" gives 32.
double pixelSize(const std::string& font) { return std::stod(font.substr(font.rfind(' ') + 1)); }

// ---- sentence strip -------------------------------------------------------

TEST(SentenceStrip, HasAPagePerSentenceAndALabelOnEachLessonsFirstPage) {
    const auto& txtcon = symbolNamed(conversationClips(), "txtcon");
    EXPECT_EQ(txtcon.frameCount, 282);
    // Lessons with an empty stripLabel add nothing here, so a label for one of them on the strip
    // would make the sets differ.
    std::set<std::pair<std::string, int>> expected;
    for (const auto& lesson : L::lessons)
        if (!lesson.stripLabel.empty()) expected.insert({std::string(lesson.stripLabel), lesson.firstPage});
    using Labels = std::set<std::pair<std::string, int>>;
    // Compared as sets of label and page, so the order of the labels is free, but a missing, extra
    // or misplaced one fails.
    EXPECT_EQ(Labels(txtcon.labels.begin(), txtcon.labels.end()), expected);
    EXPECT_TRUE(txtcon.authoredStops.empty());
}

TEST(SentenceStrip, EveryPageShowsItsSentenceAndSpeakerFittingTheStrip) {
    const auto& txtcon = symbolNamed(conversationClips(), "txtcon");
    const CourseData& course = realCourse();
    for (int n = 1; n <= 282; ++n) {
        SCOPED_TRACE("page " + std::to_string(n));
        const auto texts = textsOnlyOn(txtcon, n);
        // The three texts are reached by index below, so any other count must end the test here.
        ASSERT_EQ(texts.size(), 3u);
        const Shape& sentence = *texts[0];
        const Shape& name = *texts[1];
        // The page's place in its lesson, right of the centred name.
        const auto& lesson = L::lessons[std::size_t(L::lessonOfPage(n) - 1)];
        const Shape& position = *texts[2];
        // Pages are numbered through the whole course, but the position counts within the lesson:
        // in a lesson from page 29 to 58, page 30 would read "2 / 30".
        EXPECT_EQ(position.text, std::to_string(n - lesson.firstPage + 1) + " / " +
                                     std::to_string(lesson.lastPage - lesson.firstPage + 1));
        EXPECT_LE(position.x + position.w, geometry::strip.w);
        // The position stands flush right, so its ink begins at its box's right edge less its
        // width, and the centred name's ink ends at x + (w + width) / 2. A name 100 wide in a box
        // 600 wide at 0 ends at 350, so the position may begin at 358 at the earliest.
        EXPECT_GE(position.x + position.w - layOut(position).width, name.x + (name.w + layOut(name).width) / 2 + 8)
            << "the position clears the speaker's name";
        EXPECT_EQ(name.text, conversation::speakerName(course, course.page(n).speaker));
        // Only the words are compared, because the sentence may be broken into lines differently
        // from the course's text.
        EXPECT_EQ(normalised(sentence.text), normalised(course.page(n).text));
        const double size = pixelSize(sentence.font);
        // The size may shrink for long sentences, but only within this narrow range.
        EXPECT_GE(size, 30);
        EXPECT_LE(size, 34);
        EXPECT_LT(pixelSize(name.font), size * 0.7) << "the speaker's name is small beside the sentence";

        // What Pango makes of it at the authored font and width: no line
        // broken again, nothing wider than the text's box, the block inside
        // the strip and centred in the sentence space.
        const LaidText laid = layOut(sentence);
        EXPECT_EQ(laid.lines, int(std::count(sentence.text.begin(), sentence.text.end(), '\n')) + 1);
        EXPECT_LE(laid.width, sentence.w);
        EXPECT_GE(sentence.x, 0);
        EXPECT_LE(sentence.x + sentence.w, geometry::strip.w);
        // The authored height must agree with the measured one, or a block placed by its authored
        // height would not be centred as drawn.
        EXPECT_NEAR(laid.height, sentence.h, 0.5);
        EXPECT_GE(sentence.y, name.y + layOut(name).height);
        EXPECT_LE(sentence.y + laid.height, geometry::strip.h);
        // The gap above the block must equal the gap below within a pixel. In a space from 40 to
        // 140, a block 60 high belongs at 60, with 20 free on each side.
        EXPECT_NEAR(sentence.y - conversation::strip::textTop,
                    conversation::strip::textBottom - (sentence.y + laid.height), 1.0);
        EXPECT_LE(layOut(name).width, geometry::strip.w);
    }
}

// ---- the strip under the three colour swatches -----------------------------

struct Swatch {
    const char* name;
    // Factors for the red, green and blue channels. They may be far above 1, because recoloured
    // clamps the product.
    double r, g, b;
};
// A large factor works as a switch: 16711680 turns any red above zero into 255 and leaves 0 at 0.
// A factor of 10 drives every channel from 26 upwards to 255, while darker ones keep some of their
// differences.
constexpr Swatch swatches[] = {{"authored", 1, 1, 1},
                               {"orangecolor", 0.996, 0.478, 0.082},
                               {"bluecolor", 16711680, 1, 1},
                               {"witecolor", 10, 10, 10}};

clips::Rgba recoloured(clips::Rgba c, const Swatch& s) {
    // Rounds to the nearest whole value, so 200 * 0.478 = 95.6 becomes 96. The clamp has to come
    // before the cast, since converting a value that does not fit the byte is undefined.
    auto ch = [](std::uint8_t v, double m) { return std::uint8_t(std::clamp(std::floor(v * m + 0.5), 0.0, 255.0)); };
    return {ch(c.r, s.r), ch(c.g, s.g), ch(c.b, s.b), c.a};
}

// Relative luminance as the web's contrast rules define it, from 0 for black to 1 for white. The
// channels are made linear before they are weighted, because the stored values are not
// proportional to light.
double luminance(clips::Rgba c) {
    auto lin = [](std::uint8_t v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

// The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
// give 1 and black against white gives 1.05 / 0.05 = 21; the added 0.05 also keeps black from
// dividing by zero.
double contrast(clips::Rgba a, clips::Rgba b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(SentenceStrip, StaysReadableAndLooksDifferentUnderEverySwatch) {
    const auto& txtcon = symbolNamed(conversationClips(), "txtcon");
    // The backdrop is drawn inside the strip, on every page: a rim over the
    // whole strip, then the plate that the text stands on.
    std::vector<const Element*> grounds;
    for (const auto& e : txtcon.elements)
        if (e.kind == Element::Kind::Shape && e.firstFrame == 1 && e.lastFrame == 282) grounds.push_back(&e);
    // Elements that last through all 282 pages are taken as the backdrop, rim first and plate
    // second. Another shape spanning every page would upset this count and the indices after it.
    ASSERT_EQ(grounds.size(), 2u);
    const Shape &rimShape = grounds[0]->shape, &plateShape = grounds[1]->shape;
    EXPECT_LE(rimShape.x, 0);
    EXPECT_GE(rimShape.x + rimShape.w, geometry::strip.w);
    // The colours read below mean something only for a solid fill, hence the two assertions before
    // them.
    ASSERT_EQ(rimShape.fill.kind, clips::Paint::Kind::Solid);
    ASSERT_EQ(plateShape.fill.kind, clips::Paint::Kind::Solid);
    const clips::Rgba rim = rimShape.fill.color, plate = plateShape.fill.color;
    // Colours are sampled on this one page; the other pages are not measured here.
    const auto texts = textsOnlyOn(txtcon, 5);
    ASSERT_EQ(texts.size(), 3u);
    for (const Shape* text : texts) {
        EXPECT_GE(text->x, plateShape.x);
        EXPECT_LE(text->x + text->w, plateShape.x + plateShape.w);
    }

    // Every text on the strip reads at a contrast of at least 4.5 on its
    // plate, whichever swatch is used.
    std::vector<std::array<clips::Rgba, 3>> looks;
    for (const Swatch& s : swatches) {
        SCOPED_TRACE(s.name);
        // The swatch acts on text and plate alike, so both are recoloured before they are
        // compared. A pair that reads well as authored can fail afterwards: under a factor of 10,
        // both colours may end up white.
        for (const Shape* text : texts)
            EXPECT_GE(contrast(recoloured(text->fill.color, s), recoloured(plate, s)), 4.5) << text->text;
        looks.push_back({recoloured(rim, s), recoloured(plate, s), recoloured(texts[0]->fill.color, s)});
    }
    // Each swatch's look (rim, plate and text) differs clearly from every
    // other's.
    auto distance = [](clips::Rgba a, clips::Rgba b) {
        // The byte channels are promoted to int before the subtraction, so a negative difference
        // reaches std::abs intact.
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    // Starting j after i compares each pair once, six pairs for the four swatches.
    for (std::size_t i = 0; i < looks.size(); ++i)
        for (std::size_t j = i + 1; j < looks.size(); ++j) {
            int d = 0;
            for (int k = 0; k < 3; ++k) d += distance(looks[i][std::size_t(k)], looks[j][std::size_t(k)]);
            // The sum runs over nine channel differences, three colours with three channels each,
            // so 120 means about 13 levels per channel on average.
            EXPECT_GT(d, 120) << swatches[i].name << " against " << swatches[j].name;
        }
}

// ---- speaker pictures ----------------------------------------------------

TEST(SpeakerPictures, OneRestingFramePerSpeakerWithPictureAndName) {
    const auto& persons = symbolNamed(conversationClips(), "persons");
    EXPECT_TRUE(persons.startsStopped);
    EXPECT_TRUE(persons.authoredStops.empty());
    ASSERT_EQ(persons.frameCount, int(L::speakerLabels.size()));
    std::set<int> frames;
    for (auto label : L::speakerLabels) {
        SCOPED_TRACE(std::string(label));
        auto frame = persons.frameOfLabel(label);
        // The frame is dereferenced next, so a speaker without a label must stop the test.
        ASSERT_TRUE(frame);
        frames.insert(*frame);
        std::size_t pictureShapes = 0;
        for (const Element* e : on(persons, *frame)) {
            // Only shapes that begin on this speaker's frame count. Anything carried over from an
            // earlier frame would otherwise pass as part of this picture.
            if (e->kind != Element::Kind::Shape || e->firstFrame != *frame) continue;
            if (e->shape.kind == Shape::Kind::Text) {
                EXPECT_EQ(e->shape.text, conversation::speakerName(realCourse(), std::string(label)));
                EXPECT_LE(layOut(e->shape).width, geometry::portrait.w);
                EXPECT_LE(e->shape.y + e->shape.h, geometry::portrait.h);
                continue;
            }
            ++pictureShapes;
            // Paths are counted as part of the picture, but their bounds are not checked; the
            // other shapes must stay inside the portrait.
            if (e->shape.kind != Shape::Kind::Path) {
                EXPECT_GE(e->shape.x, 0);
                EXPECT_LE(e->shape.x + e->shape.w, geometry::portrait.w);
                EXPECT_GE(e->shape.y, 0);
                EXPECT_LE(e->shape.y + e->shape.h, geometry::portrait.h);
            }
        }
        EXPECT_GE(pictureShapes, 8u) << "a picture, not an empty box";
    }
    // The set drops repeats, so two speakers sharing a frame would leave it smaller than the list
    // of labels.
    EXPECT_EQ(frames.size(), L::speakerLabels.size());
}

TEST(SpeakerPictures, TheTwoPeopleOfALessonLookDifferent) {
    const auto& persons = symbolNamed(conversationClips(), "persons");
    // The solid fill colours that begin on the speaker's frame. Position and number of shapes are
    // ignored, so two pictures with the same palette count as alike even if they are drawn
    // differently.
    auto colours = [&](std::string_view label) {
        std::set<std::tuple<int, int, int>> out;
        // Dereferenced unchecked; the test before this one asserts that each label has a frame.
        const int frame = *persons.frameOfLabel(label);
        for (const Element* e : on(persons, frame))
            if (e->firstFrame == frame && e->shape.fill.kind == clips::Paint::Kind::Solid)
                out.insert({e->shape.fill.color.r, e->shape.fill.color.g, e->shape.fill.color.b});
        return out;
    };
    // Takes the labels two at a time, so the two people of a lesson must stand next to each other
    // in speakerLabels, starting at an even index. The bound stops short of the last label, which
    // is not compared.
    for (std::size_t i = 0; i + 1 < L::speakerLabels.size() - 1; i += 2)
        EXPECT_NE(colours(L::speakerLabels[i]), colours(L::speakerLabels[i + 1])) << L::speakerLabels[i];
}

// ---- title and heading ---------------------------------------------------

TEST(TitleAndHeading, EachLessonsFrameShowsItsTextWithinItsBox) {
    const auto& title = symbolNamed(conversationClips(), "lessontitel");
    const auto& heading = symbolNamed(conversationClips(), "conver1");
    EXPECT_TRUE(title.startsStopped);
    EXPECT_TRUE(heading.startsStopped);
    EXPECT_EQ(title.frameCount, 10);
    EXPECT_EQ(heading.frameCount, 10);
    for (const auto& lesson : L::lessons) {
        SCOPED_TRACE(lesson.number);
        // The label must lead to the frame whose number is the lesson's own, which is also where
        // the texts are looked up below.
        EXPECT_EQ(heading.frameOfLabel(lesson.headingLabel), lesson.number);
        const LessonData& data = realCourse().lessons[std::size_t(lesson.number - 1)];
        // Finds a text by its exact content among those shown on this lesson's frame alone. It
        // gives null if the text is missing or stays on for more frames, and the assertion below
        // catches that before the pointers are used.
        auto find = [&](const clips::Symbol& s, const std::string& text) -> const Shape* {
            for (const Shape* t : textsOnlyOn(s, lesson.number))
                if (t->text == text) return t;
            return nullptr;
        };
        const Shape* t = find(title, data.title);
        const Shape* h = find(heading, data.heading);
        ASSERT_TRUE(t && h);
        EXPECT_LE(layOut(*t).width, t->w);
        // The width is held to the text's own box, but the bottom edge to the height of the whole
        // area.
        EXPECT_LE(t->y + layOut(*t).height, geometry::title.h);
        EXPECT_LE(layOut(*h).width, h->w);
        EXPECT_LE(h->y + layOut(*h).height, geometry::heading.h);
    }
    EXPECT_EQ(heading.labels.size(), 10u);
    // The title has no labels, so its frames can be addressed only by number, while the heading
    // has one label for each lesson.
    EXPECT_TRUE(title.labels.empty());
}

// ---- vocabulary panel ------------------------------------------------------

const Element* pageOf(const clips::Symbol& voc, const clips::Library& lib, int lesson) {
    // A child refers to its symbol by index into the library. The index is tested first, because a
    // negative one would become a huge number in the cast.
    for (const auto& e : voc.elements)
        if (e.kind == Element::Kind::Child && e.symbol >= 0 &&
            lib.symbols[std::size_t(e.symbol)].name == "conv.vocpage" + std::to_string(lesson))
            return &e;
    return nullptr;
}

TEST(VocabularyPanel, EachBlockRestsEmptyOpensOnItsPageAndCloses) {
    const auto& lib = conversationClips();
    const auto& voc = symbolNamed(lib, "voc");
    ASSERT_EQ(voc.frameCount, L::vocabulary::frames);
    EXPECT_TRUE(on(voc, L::vocabulary::lastStop).empty()) << "frame 279 draws nothing";
    for (std::size_t k = 0; k < L::vocabularyBlocks.size(); ++k) {
        // A block runs from rest through open to end. The rest frame looks empty, the page begins
        // one frame later and fades in until open, then fades out until end.
        const auto& b = L::vocabularyBlocks[k];
        SCOPED_TRACE("lesson " + std::to_string(k + 1));
        EXPECT_EQ(voc.frameOfLabel(L::lessons[k].vocabularyLabel), b.rest);
        // The exit control may exist on the rest frame, but only parked more than 1000 to the
        // left, out of sight.
        for (const Element* e : on(voc, b.rest))
            EXPECT_TRUE(e->instanceName == "exitt" && clips::placementAt(*e, b.rest).x < -1000)
                << "the rest frame draws nothing";
        const Element* page = pageOf(voc, lib, int(k + 1));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->firstFrame, b.rest + 1);
        EXPECT_EQ(page->lastFrame, b.end);
        const auto open = clips::placementAt(*page, b.open);
        EXPECT_EQ(open, clips::Placement2D{}) << "the open page sits at (0, 0), whole";
        EXPECT_LT(clips::placementAt(*page, b.rest + 1).alpha, 0.1);
        EXPECT_LT(clips::placementAt(*page, b.end).alpha, 0.1);
        // It comes in and goes away smoothly, never jumping back.
        for (int f = b.rest + 2; f <= b.open; ++f)
            EXPECT_GE(clips::placementAt(*page, f).alpha, clips::placementAt(*page, f - 1).alpha);
        // The first comparison is with the open frame itself, so the page can never be more opaque
        // after it than it was there.
        for (int f = b.open + 1; f <= b.end; ++f)
            EXPECT_LE(clips::placementAt(*page, f).alpha, clips::placementAt(*page, f - 1).alpha);
    }
}

TEST(VocabularyPanel, TheExitControlIsAHoverCloseButtonOnEveryOpenFrame) {
    const auto& lib = conversationClips();
    const auto& voc = symbolNamed(lib, "voc");
    // Several elements may carry this name, so all are collected and each block picks out the one
    // that covers its open frame.
    std::vector<const Element*> exits;
    for (const auto& e : voc.elements)
        if (e.instanceName == "exitt") exits.push_back(&e);
    // The first of them is used below to reach the control's symbol.
    ASSERT_FALSE(exits.empty());
    for (const auto& b : L::vocabularyBlocks) {
        // Shown at the card's corner on the open frame, and nowhere a pointer
        // can reach on the frames around it.
        int shown = 0;
        for (const Element* e : exits) {
            // Leaves out controls whose range does not include this block's open frame.
            if (e->firstFrame > b.open || e->lastFrame < b.open) continue;
            const auto at = clips::placementAt(*e, b.open);
            EXPECT_DOUBLE_EQ(at.x, conversation::vocabulary::exitX);
            EXPECT_DOUBLE_EQ(at.alpha, 1);
            ++shown;
            // The frames next to the open one matter most: a control that slid into place instead
            // of jumping would already be within reach there. Frames outside the element's range
            // need no check, as it is not drawn on them.
            for (int f : {b.rest, b.rest + 1, b.open - 1, b.open + 1, b.end})
                if (e->firstFrame <= f && f <= e->lastFrame) {
                    EXPECT_LT(clips::placementAt(*e, f).x, -1000) << f;
                }
        }
        // None would leave the open panel without a close button, and two would lie on top of each
        // other.
        EXPECT_EQ(shown, 1) << "open frame " << b.open;
    }
    const auto& exit = lib.symbols[std::size_t(exits.front()->symbol)];
    EXPECT_TRUE(exit.startsStopped);
    EXPECT_EQ(exit.frameCount, 12);
    // The control waits on frame 1 and again on frame 6, the hovered state; the frames after that
    // lead back to rest.
    EXPECT_EQ(std::set<int>(exit.authoredStops.begin(), exit.authoredStops.end()), (std::set<int>{1, 6}));
    double width = 0, height = 0;
    bool cross = false;
    for (const Element* e : on(exit, 1)) {
        const auto at = clips::placementAt(*e, 1);
        // Only ellipses that can be seen count towards the button's size, and the largest one
        // decides.
        if (e->shape.kind == Shape::Kind::Ellipse && at.alpha > 0) {
            width = std::max(width, e->shape.w);
            height = std::max(height, e->shape.h);
        }
        cross = cross || (e->shape.kind == Shape::Kind::Path && e->shape.strokeWidth >= 3);
    }
    // At least 48 each way, so that the button is easy to hit.
    EXPECT_GE(width, 48);
    EXPECT_GE(height, 48);
    EXPECT_TRUE(cross) << "an x that says close";
    // Hovering grows it; leaving brings it back to rest by frame 12.
    EXPECT_GT(clips::placementAt(exit.elements[1], 6).scaleX, clips::placementAt(exit.elements[1], 1).scaleX);
    // The growing shape is picked by its place in the drawing order, so it must remain the
    // symbol's second element.
    EXPECT_DOUBLE_EQ(clips::placementAt(exit.elements[1], 12).scaleX, 1);
}

TEST(VocabularyPanel, EveryPageShowsItsLessonsEntriesReadablyInColumns) {
    const auto& lib = conversationClips();
    namespace V = conversation::vocabulary;
    for (const LessonData& lesson : realCourse().lessons) {
        SCOPED_TRACE("lesson " + std::to_string(lesson.number));
        // A page is built from three symbols: this one holds the heading, the entries symbol the
        // words, and the list symbol shows the entries through a clipped window.
        const auto& pageSymbol = symbolNamed(lib, "conv.vocpage" + std::to_string(lesson.number));
        const auto& page = symbolNamed(lib, "conv.vocentries" + std::to_string(lesson.number));
        // Keyed by the text itself, so of several elements with the same text the last one is
        // kept. That suits headings, words and meanings, but not parts of speech, which recur and
        // are searched by position below.
        std::map<std::string, const Shape*> texts;
        for (const auto* symbol : {&pageSymbol, &page})
            for (const auto& e : symbol->elements)
                if (e.shape.kind == Shape::Kind::Text) texts[e.shape.text] = &e.shape;
        ASSERT_TRUE(texts.count(V::headingOf(lesson)));
        const Shape& heading = *texts[V::headingOf(lesson)];
        EXPECT_EQ(heading.text, "Vocabulary \u2013 " + lesson.title);
        EXPECT_LE(heading.x + layOut(heading).width, V::scrollUpX - 8);
        // The list scrolls by whole rows until its last row is in its window.
        const auto& list = symbolNamed(lib, "conv.voclist" + std::to_string(lesson.number));
        // Two entries share a row and an odd one gets a row to itself: 7 entries make (7 + 1) / 2
        // = 4 rows.
        const int rows = int(lesson.vocabulary.size() + 1) / 2;
        // One frame for each scroll position. If 6 rows were visible, 9 rows would need 4 frames;
        // a list that fits whole still has one.
        EXPECT_EQ(list.frameCount, std::max(1, rows - V::visibleRows + 1));
        ASSERT_EQ(list.elements.size(), 1u);
        ASSERT_TRUE(list.elements[0].clipRect.has_value());
        // The fourth value of the clip is its height, which must be a whole number of rows so that
        // none is cut.
        EXPECT_DOUBLE_EQ((*list.elements[0].clipRect)[3], V::visibleRows * V::rowHeight);
        EXPECT_LE(V::rowsTop + V::visibleRows * V::rowHeight, V::cardY + V::cardH);
        // Each frame moves the entries up by one row, so the last of 4 frames has moved them by 3,
        // which brings the final row to the bottom of the window.
        EXPECT_DOUBLE_EQ(clips::placementAt(list.elements[0], list.frameCount).y,
                         -(list.frameCount - 1) * V::rowHeight);
        // The lowest point reached so far in the left and the right column.
        double previousBottom[2] = {0, 0};
        for (const auto& entry : lesson.vocabulary) {
            SCOPED_TRACE(entry.word);
            // Checked first because the map's operator[] would insert a null pointer for a missing
            // text, which the next lines dereference.
            ASSERT_TRUE(texts.count(entry.word) && texts.count(entry.meaning));
            const Shape& word = *texts[entry.word];
            const Shape& meaning = *texts[entry.meaning];
            EXPECT_NE(word.font.find("Bold"), std::string::npos);
            const Shape* pos = nullptr;
            // The same part of speech stands beside many words, so the match must also lie within
            // 10 of the word's height and less than a column's width away.
            for (const auto& e : page.elements)
                if (e.shape.text == entry.partOfSpeech && std::abs(e.shape.y - word.y) < 10 &&
                    std::abs(e.shape.x - word.x) < V::columnWidth)
                    pos = &e.shape;
            ASSERT_NE(pos, nullptr);
            EXPECT_NE(pos->font.find("Italic"), std::string::npos);
            // The part of speech follows its word on the same line, and at least 4 must stay free
            // between them.
            EXPECT_LE(word.x + layOut(word).width, pos->x - 4);
            const double right = word.x + V::columnWidth;
            EXPECT_LE(pos->x + layOut(*pos).width, right);
            EXPECT_LE(meaning.x + layOut(meaning).width, right);
            EXPECT_GE(pixelSize(meaning.font), 14);
            // Both columns keep their place: each entry under the one
            // before it in its own column.
            const int column = word.x < V::marginX + V::columnWidth ? 0 : 1;
            // The column was chosen by a rough comparison; this demands the exact left edge, so an
            // entry that drifted sideways fails.
            EXPECT_DOUBLE_EQ(word.x, V::marginX + column * (V::columnWidth + V::columnGap));
            EXPECT_GE(word.y, previousBottom[column]) << "entries do not overlap";
            previousBottom[column] = meaning.y + layOut(meaning).height;
            EXPECT_LE(previousBottom[column], (word.y / V::rowHeight + 1) * V::rowHeight + 0.5) << "within its row";
        }
    }
}

}  // namespace
}  // namespace coursec::test
