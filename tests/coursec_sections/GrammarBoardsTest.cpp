// The grammar boards as a learner sees them and the lessons as authored:
// every page's texts laid out with Pango inside the board, clear of each
// other and of the controls; and every example on a board said aloud on
// the page that shows it.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PangoText.h"
#include "SectionsFixture.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/builders/GrammarLessons.h"
#include "tools/coursec/builders/GrammarParts.h"

namespace {

namespace L = content::layout;
namespace N = content::names;
namespace G = coursec::grammar;

// A rectangle in the board's units with y growing downwards. The description is there for failure
// messages only and plays no part in the comparison.
struct Box {
    double x, y, w, h;
    std::string what;
    bool overlaps(const Box& o) const {
        // Runs of one line stand edge to edge; half a pixel is not a clash.
        constexpr double slack = 0.5;
        // Two boxes clash when they share more than the slack in both directions. A run ending at
        // x 100 and one starting at 99.7 do not clash, since 100 is not above 100.2; one starting
        // at 99 does if the lines also share height.
        return x + w > o.x + slack && o.x + o.w > x + slack && y + h > o.y + slack && o.y + o.h > y + slack;
    }
};

// The texts a board draws on `page`, each where Pango lays it out.
std::vector<Box> textsOn(const clips::Symbol& board, int page) {
    std::vector<Box> boxes;
    for (const auto& e : board.elements) {
        if (e.kind != clips::Element::Kind::Shape || e.shape.kind != clips::Shape::Kind::Text) continue;
        // Both ends of an element's span belong to it, so a text with first and last frame 3 is on
        // page 3 alone.
        if (page < e.firstFrame || page > e.lastFrame) continue;
        const auto laid = coursec::test::layOut(e.shape);
        double x = e.shape.x;
        // Centred text begins where its laid-out width puts it, not at the box's edge: a box at
        // 100, 200 wide, with a text of 120 gives 140. A width of 0 means there is no box, and the
        // text starts at its own x.
        if (e.shape.w > 0 && e.shape.align == clips::TextAlign::Center) x += (e.shape.w - laid.width) / 2;
        boxes.push_back({x, e.shape.y, laid.width, laid.height, "\"" + e.shape.text + "\""});
        // A failure here is reported to the test that called the helper, under that test's trace
        // of lesson and page.
        if (e.shape.w > 0) {
            EXPECT_LE(laid.width, e.shape.w + 0.5) << "\"" << e.shape.text << "\" is wider than its box";
        }
    }
    return boxes;
}

// The controls placed on `page`, by the size their symbols draw.
std::vector<Box> controlsOn(const clips::Symbol& board, int page) {
    std::vector<Box> boxes;
    const auto& lib = sections::library();
    for (const auto& e : board.elements) {
        if (e.kind != clips::Element::Kind::Child || page < e.firstFrame || page > e.lastFrame) continue;
        const auto& child = lib.symbols[std::size_t(e.symbol)];
        if (child.kind != clips::SymbolKind::Button) continue;
        const auto at = clips::placementAt(e, page);
        // The size reaches from the symbol's origin to the furthest right and bottom edge of its
        // shapes, whichever frame they are on. Shapes at x 2 with w 40 and at x 10 with w 36 give
        // a width of 46.
        double w = 0, h = 0;
        for (const auto& s : child.elements) {
            w = std::max(w, s.shape.x + s.shape.w);
            h = std::max(h, s.shape.y + s.shape.h);
        }
        boxes.push_back({at.x, at.y, w, h, "the control " + e.instanceName});
    }
    return boxes;
}

TEST(GrammarBoards, EveryPagesTextsFitTheBoardAndClearEachOtherAndTheControls) {
    for (const auto& b : L::boards) {
        const auto& board = sections::symbolAt(N::board(b.lesson));
        // One frame is one page, so the frame count has to agree with the table before the pages
        // are walked by number.
        ASSERT_EQ(board.frameCount, b.pages);
        for (int page = 1; page <= b.pages; ++page) {
            SCOPED_TRACE("lesson " + std::to_string(b.lesson) + ", page " + std::to_string(page));
            const auto texts = textsOn(board, page);
            const auto controls = controlsOn(board, page);
            // The checks below compare only the texts that were found, so an empty page would pass
            // them all. The least count keeps that from happening.
            EXPECT_GE(texts.size(), page == 1 ? 6u : 5u) << "a page with little on it";
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const Box& t = texts[i];
                EXPECT_GE(t.x, 0) << t.what;
                EXPECT_LE(t.x + t.w, G::place::boardW) << t.what << " is cut off at the right";
                EXPECT_LE(t.y + t.h, G::place::boardH) << t.what << " is cut off at the bottom";
                // Each text is compared with the later ones only, so a clashing pair is reported
                // once.
                for (std::size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(t.overlaps(texts[j])) << t.what << " overlaps " << texts[j].what;
                for (const Box& c : controls) EXPECT_FALSE(t.overlaps(c)) << t.what << " overlaps " << c.what;
            }
        }
    }
}

// The title page says how many pages follow it, as the page counter counts.
TEST(GrammarBoards, TheTitlePageSaysHowManyPagesFollow) {
    for (const auto& b : L::boards) {
        const auto& board = sections::symbolAt(N::board(b.lesson));
        // A board of six pages has to say "5 pages follow." and "1 / 6": the title page counts as
        // page 1 but does not follow itself.
        const std::string follow = std::to_string(b.pages - 1) + " pages follow.";
        const std::string counter = "1 / " + std::to_string(b.pages);
        bool saysFollow = false, saysCounter = false;
        for (const auto& e : board.elements)
            if (e.kind == clips::Element::Kind::Shape && e.firstFrame <= 1 && e.lastFrame >= 1) {
                // The sentence may be part of a longer text, so it is searched for; the counter
                // has to be a text of its own, so it is compared whole.
                saysFollow = saysFollow || e.shape.text.find(follow) != std::string::npos;
                saysCounter = saysCounter || e.shape.text == counter;
            }
        EXPECT_TRUE(saysFollow && saysCounter) << "lesson " << b.lesson;
    }
}

std::string lowered(std::string s) {
    // The characters go through unsigned char because tolower is undefined for negative values,
    // which bytes of UTF-8 text can be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// From the sources: what a board page shows, its narration says.
TEST(GrammarLessons, EveryExampleAndMistakeOnAPageIsSpokenOnThatPage) {
    const auto grammar = G::loadGrammar(COURSE_FOLDER);
    ASSERT_EQ(grammar.lessons.size(), 6u);
    for (const auto& lesson : grammar.lessons)
        for (std::size_t i = 0; i < lesson.pages.size(); ++i) {
            const auto& page = lesson.pages[i];
            // The title page is page 1 and is not among the lesson's pages, so index 0 is page 2.
            SCOPED_TRACE("lesson " + std::to_string(lesson.lesson) + ", page " + std::to_string(i + 2));
            std::string said;
            // The line break after each spoken line keeps an example from matching across two
            // lines: one line has to say it in full.
            for (const auto& line : page.narration) said += line.text + "\n";
            for (const auto& example : page.examples)
                EXPECT_NE(said.find(G::plainText(example)), std::string::npos) << "unspoken: " << example;
            if (!page.mistake.wrong.empty()) {
                EXPECT_NE(said.find(page.mistake.wrong), std::string::npos) << page.mistake.wrong;
                EXPECT_NE(said.find(page.mistake.right), std::string::npos) << page.mistake.right;
            }
            // Lowered first, so "Page" at the start of a sentence is caught too. The search is for
            // the letters, so a longer word that contains them would also fail.
            EXPECT_EQ(lowered(said).find("page"), std::string::npos) << "the teacher talks of pages";
            // A page without examples owes neither a common mistake nor a repeated line. As soon
            // as it has one example, it needs at least two, a mistake and a line to repeat.
            const bool teaches = !page.examples.empty();
            if (teaches) {
                EXPECT_FALSE(page.mistake.wrong.empty()) << "no common mistake";
                EXPECT_GE(page.examples.size(), 2u);
                EXPECT_TRUE(std::any_of(page.narration.begin(), page.narration.end(), [](const G::SpokenLine& l) {
                    return l.repeat;
                })) << "the learner never repeats";
            }
        }
}

TEST(GrammarLessons, AFaultyLessonIsRefusedNamingItsFileAndPage) {
    // The process number in the name keeps two test runs at the same time from writing into each
    // other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("grammar-faults-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "grammar");
    // All the grammar files are copied, so the folder loads as a full course and the changed
    // lesson is the only thing that can be refused.
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(COURSE_FOLDER) / "grammar"))
        std::filesystem::copy_file(f.path(), folder / "grammar" / f.path().filename());
    // Each call starts from the course's own lesson 2 and changes the first match only, so one
    // case's fault does not carry over into the next.
    auto refusal = [&](const std::string& from, const std::string& to) -> std::string {
        const auto file = folder / "grammar" / "lesson2.json";
        std::ifstream in(std::filesystem::path(COURSE_FOLDER) / "grammar" / "lesson2.json");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const auto at = text.find(from);
        // If the lesson's wording has changed, this answer shows it in the failure message;
        // otherwise the unchanged file would load and read as a fault that was accepted.
        if (at == std::string::npos) return "fixture text not found: " + from;
        text.replace(at, from.size(), to);
        // The stream is a temporary and closes at the end of this statement, so the whole text is
        // on disk before the loader reads it.
        std::ofstream(file) << text;
        try {
            G::loadGrammar(folder);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "accepted";
    };
    const std::string lesson2 = (folder / "grammar" / "lesson2.json").string();
    // The messages are compared whole, with path, page and quoted text, so a change to the
    // loader's wording has to be made here as well.
    EXPECT_EQ(refusal("\"Aiko {plays} the piano.\"", "\"Aiko {plays the piano.\""),
              "grammar " + lesson2 + ", page 2: \"Aiko {plays the piano.\" leaves a brace open");
    EXPECT_EQ(refusal("\"Aiko {plays} the piano.\"", "\"Aiko plays the piano.\""),
              "grammar " + lesson2 + ", page 2: \"Aiko plays the piano.\" marks no taught form");
    EXPECT_EQ(refusal("\"heading\": \"Questions with do\"", "\"headline\": \"Questions with do\""),
              "grammar " + lesson2 + ", page 5: unknown field \"headline\"");
    std::filesystem::remove_all(folder);
}

}  // namespace
