// The quiz panel `quizehome` and its item strip `levelqiz`: one typed item
// a page, two heading pages, one verdict indicator for the whole strip.

#include <stdexcept>
#include <string>
#include <vector>

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/ArtKit.h"
#include "tools/coursec/build/Builders.h"
#include "tools/coursec/build/GrammarQuizRecorderKit.h"

namespace coursec {

namespace {

namespace L = content::layout;
namespace K = sectionkit;
namespace C = sectionkit::colour;

// These are library keys, separate from the instance names such as "prevp" or "levelqiz" that the
// symbols get when they are placed.
constexpr const char* stripSymbol = "quiz.strip";
constexpr const char* exitSymbol = "quiz.exit";
constexpr const char* badgeSymbol = "quiz.badge";
constexpr const char* verdictSymbol = "quiz.verdict";
constexpr const char* nextSymbol = "quiz.next";
constexpr const char* prevSymbol = "quiz.prev";
constexpr const char* checkSymbol = "quiz.check";
constexpr const char* showSymbol = "quiz.show";
constexpr const char* inputSymbol = "quiz.input";
constexpr const char* answerSymbol = "quiz.answer";

// The card is centred on the 1280 by 800 stage: 140 is left on either side and 70 above and below.
// The strip is placed at the card's corner, so the positions that follow are relative to the card.
constexpr double cardX = 140, cardY = 70, cardW = 1000, cardH = 660;
constexpr double headerH = 96;
// The longest sentence key has 41 characters: the field takes the card's
// width so that a whole sentence stays on its one line.
constexpr double inputX = 48, inputY = 272, inputW = cardW - 96, inputH = 56;
// Works out to the buttons at 352, the answer row at 438 and an answer field 792 wide. The 112
// taken off is the room of the "Answer:" label, so the field ends at 952, level with the input
// field.
constexpr double actionsY = inputY + inputH + 24, answerY = actionsY + inputH + 30, answerW = inputW - 112;
// The page buttons stand from 564 to 624, clear of the answer field, which ends at 486.
constexpr double navY = cardH - 96, navW = 170, navH = 60;

// partOf splits the strip at these pages while makeStrip finds heading pages by a zero in
// itemOnPage, so both have to change together.
constexpr int part2Page = 6, part3Page = 17;  // the pages without an item

// The group of items a page belongs to, as its heading page names it.
std::string partOf(const CourseData& course, int page) {
    // Pages 1 to 5 belong to part 1, 6 to 16 to part 2 and the rest to part 3. Part 1 has no
    // heading page, so its name is fixed here; the other two come from the course data, with a
    // built-in text when the course has none.
    const int heading = page < part2Page ? 0 : page < part3Page ? part2Page : part3Page;
    if (heading == 0) return "Part 1: verb forms";
    if (auto it = course.quizHeadings.find(heading); it != course.quizHeadings.end()) return it->second;
    return heading == part2Page ? "Part 2: a, an, the, some, any\u2026" : "Part 3: sentences with -ing";
}

// The panel and everything on it come in from below and leave the same way.
std::vector<clips::Keyframe> panelMotion(double x, double y) {
    // Takes a position on the card and adds the card's place on the stage. Everything that moves
    // with the panel goes through here with the same frames, so the pieces travel together.
    return K::comeAndGo(cardX + x, cardY + y, 0, 50, L::quiz::openingFirst, L::quiz::open - 1, L::quiz::closingFirst,
                        L::quiz::frames);
}

void makeControls(LibraryBuilder& lib) {
    K::makeCloseControl(lib, exitSymbol);
    K::makePillButton(lib, nextSymbol, navW, navH, "Next  \u203A", C::navy);
    K::makePillButton(lib, prevSymbol, navW, navH, "\u2039  Back", C::navy);
    K::makePillClip(lib, checkSymbol, 170, inputH, "Check", C::teal);
    K::makePillClip(lib, showSymbol, 200, inputH, "Show answer", C::muted);

    auto& badge = lib.symbol(badgeSymbol, 1);
    // A corner radius of 26 is half the height of 52, which makes the ends of the badge fully
    // round.
    badge.shape(1, 1, art::roundRect(0, 0, 132, 52, 26, art::solid(art::rgb(C::accent))));
    badge.shape(1, 1, K::label(0, 10, 132, 34, "Quiz", 26, C::onAccent, true, clips::TextAlign::Center));

    // One input symbol serves every item page; the pages tell their fields apart by instance name.
    // It is transparent to no page's layout, so a change of size here must fit the box that
    // drawItemPage draws around it.
    auto& input = lib.symbol(inputSymbol, 1).kind(clips::SymbolKind::TextField);
    input.textField().editable = true;
    input.textField().width = inputW;
    input.textField().height = inputH;
    // Fields draw their text from the top; a large face fills the line.
    input.textField().font = K::font(34);
    input.textField().color = art::rgb(C::ink);
    input.textField().background = art::solid(art::rgb(C::white));

    auto& answer = lib.symbol(answerSymbol, 1).kind(clips::SymbolKind::TextField);
    // The learner sees the answer in this field but cannot type into it.
    answer.textField().editable = false;
    answer.textField().width = answerW;
    answer.textField().height = 48;
    answer.textField().font = K::font(30, true);
    answer.textField().color = art::rgb(0x1f7a6f);
    answer.textField().background = art::solid(art::rgb(C::mist));
}

void makeVerdict(LibraryBuilder& lib) {
    // Frame 1, "n", is left empty so that no verdict shows until one is given; "c" and "w" hold
    // the two faces. Both use the same circle and label position, so the indicator does not jump
    // between them.
    auto& s = lib.symbol(verdictSymbol, 3).startsStopped().label("n", 1).label("c", 2).label("w", 3);
    s.shape(2, 2, art::ellipse(0, 0, 64, 64, art::solid(art::rgb(C::right))));
    // The path has an empty fill, so only the white stroke of the tick is drawn.
    s.shape(2, 2, art::outlined(art::path("M 16 33 L 28 45 L 49 21", clips::Paint{}), art::rgb(C::white), 7));
    s.shape(2, 2, K::label(80, 14, 220, 40, "Right!", 28, C::right, true));
    s.shape(3, 3, art::ellipse(0, 0, 64, 64, art::solid(art::rgb(C::wrong))));
    s.shape(3, 3, art::outlined(art::path("M 20 20 L 44 44 M 44 20 L 20 44", clips::Paint{}), art::rgb(C::white), 7));
    s.shape(3, 3, K::label(80, 14, 220, 40, "Try again", 28, C::wrong, true));
}

// Looks an item up by its number, not by its place in the list, and the first match wins. The
// result refers into the course data and is valid only as long as that is; an absent number stops
// the build.
const QuizItem& itemData(const CourseData& course, int item) {
    for (const auto& q : course.quiz)
        if (q.number == item) return q;
    throw std::runtime_error("quiz: course/quiz.json has no item " + std::to_string(item));
}

// Lays out one item on one frame of the strip. Instance names end in the item's number, not the
// page's: item 5 gets "input_txt5", "s5", "ca5" and "c5". The two numbers part ways once a heading
// page has been passed.
void drawItemPage(SymbolBuilder& s, int page, const QuizItem& q) {
    const std::string n = std::to_string(q.number);
    s.shape(page, page,
            K::label(cardW - 48 - 200, headerH + 18, 200, 26, "Item " + n, 18, C::muted, true, clips::TextAlign::Right));
    // Room for an instruction of two lines above the prompt.
    s.shape(page, page, K::label(48, headerH + 48, cardW - 96, 52, q.instruction, 20, C::ink));
    s.shape(page, page, K::label(48, headerH + 106, cardW - 96, 44, q.prompt, 30, C::navy, true));
    // The box reaches 4 beyond the field on each side and has to be added before it, or it would
    // cover the typed text.
    s.shape(page, page,
            art::outlined(art::roundRect(inputX - 4, inputY - 4, inputW + 8, inputH + 8, 10,
                                         art::solid(art::rgb(C::white))),
                          art::rgb(C::navy), 2));
    s.childAt("input_txt" + n, inputSymbol, page, page, inputX, inputY);
    s.childAt("s" + n, checkSymbol, page, page, inputX, actionsY);
    // The Check button ends at 218, so an offset of 190 leaves a gap of 20 before this one.
    s.childAt("ca" + n, showSymbol, page, page, inputX + 190, actionsY);
    s.shape(page, page, K::label(inputX, answerY + 10, 110, 30, "Answer:", 20, C::muted));
    s.childAt("c" + n, answerSymbol, page, page, inputX + 112, answerY);
}

void drawHeadingPage(SymbolBuilder& s, int page, const std::string& part) {
    // "Part 2: what it practises" shows as a title over its subject.
    const auto colon = part.find(':');
    // Without a colon the position is npos, and substr then keeps the whole text as the title.
    const std::string title = part.substr(0, colon);
    // The test for npos matters: npos + 1 wraps round to 0, and the whole heading would then
    // appear again as its own subject. Text with nothing but spaces after the colon gives an empty
    // subject.
    const auto subjectAt = colon == std::string::npos ? std::string::npos : part.find_first_not_of(' ', colon + 1);
    const std::string subject = subjectAt == std::string::npos ? "" : part.substr(subjectAt);
    s.shape(page, page, art::roundRect(48, headerH + 40, cardW - 96, 300, 24, art::solid(art::rgb(C::accentSoft))));
    s.shape(page, page, K::label(48, headerH + 90, cardW - 96, 60, title, 44, C::navy, true, clips::TextAlign::Center));
    s.shape(page, page, K::label(88, headerH + 160, cardW - 176, 80, subject, 30, C::ink, false,
                                 clips::TextAlign::Center));
    s.shape(page, page, K::label(48, headerH + 240, cardW - 96, 40, "Press Next to go on.", 22, C::muted, false,
                                 clips::TextAlign::Center));
}

void makeStrip(LibraryBuilder& lib, const CourseData& course) {
    const int pages = L::quiz::pages;
    auto& s = lib.symbol(stripSymbol, pages).startsStopped();
    for (int page = 1; page <= pages; ++page) {
        // Pages count from 1 and the array from 0. A zero entry marks a heading page.
        const int item = L::quiz::itemOnPage[std::size_t(page - 1)];
        if (item) {
            s.shape(page, page, K::label(48, headerH + 18, 700, 26, partOf(course, page), 18, C::accentInk, true));
            const QuizItem& q = itemData(course, item);
            drawItemPage(s, page, q);
            // The key is no frame's art: the quiz reads it when the page is entered.
            lib.addText(content::names::answerKey(item), q.answer);
        } else {
            drawHeadingPage(s, page, partOf(course, page));
        }
        // Both kinds of page get the counter; its box of 240 starts 120 left of the card's middle,
        // so it is centred between Back and Next.
        s.shape(page, page,
                K::label(cardW / 2 - 120, navY + 16, 240, 30,
                         "Page " + std::to_string(page) + " of " + std::to_string(pages), 20, C::muted, false,
                         clips::TextAlign::Center));
    }
    // One element each over every page: the strip's shared controls keep
    // their wiring and the verdict its face from page to page.
    s.childAt("ansewer", verdictSymbol, 1, pages, inputX + 430, actionsY - 4);
    s.childAt("prevp", prevSymbol, 1, pages, 48, navY);
    // The right edge falls at 952, mirroring the margin of 48 that Back has on the left.
    s.childAt("nextp", nextSymbol, 1, pages, cardW - 48 - navW, navY);
}

}  // namespace

// Makes the symbols the panel is composed of, then stacks the panel from back to front: veil,
// shadow, paper, header, strip, badge and close control. The order of the shape and child calls is
// the order of the layers.
void buildQuiz(BuildContext& ctx) {
    auto& lib = ctx.library;
    makeControls(lib);
    makeVerdict(lib);
    makeStrip(lib, ctx.course);

    const int first = L::quiz::openingFirst, last = L::quiz::frames;
    auto& s = lib.symbol("quizehome", last);
    // Frames 1 and 2 are the closed panel and draw nothing.
    s.shape(first, last, art::rect(0, 0, 1280, 800, art::solid(art::rgb(C::veil))),
            {art::at(first, 0, 0, 0, true), art::at(L::quiz::open - 1, 0, 0, 0.6), art::at(L::quiz::closingFirst, 0, 0, 0.6, true),
             art::at(last, 0, 0, 0)});
    // The card's four shapes and its caption share this one motion; separate values would let the
    // header slide off the paper.
    const auto card = panelMotion(0, 0);
    // The shadow is the card's own outline, 8 lower and mostly transparent.
    s.shape(first, last, art::roundRect(0, 8, cardW, cardH, 28, art::solid(art::rgb(0x000000, 60))), card);
    s.shape(first, last, art::roundRect(0, 0, cardW, cardH, 28, art::solid(art::rgb(C::paper))), card);
    s.shape(first, last, art::roundRect(0, 0, cardW, headerH, 28, art::solid(art::rgb(C::navy))), card);
    // Squares off the header's lower corners: the rounded bar is round at all four, and this strip
    // from 68 to 96 fills the bottom two so that it meets the paper in a straight edge.
    s.shape(first, last, art::rect(0, headerH - 28, cardW, 28, art::solid(art::rgb(C::navy))), card);
    s.shape(first, last, K::label(190, 32, 640, 36, "Type the missing word or the whole sentence", 20, C::onNavyMuted),
            card);
    // Zero offset puts the strip's origin on the card's corner, which is what the card-relative
    // positions in the strip count on.
    s.child("levelqiz", stripSymbol, first, last, panelMotion(0, 0));
    s.child("exitz", badgeSymbol, first, last, panelMotion(32, 22));
    s.child("exitt3", exitSymbol, first, last, panelMotion(cardW - 52, headerH / 2));
}

}  // namespace coursec
