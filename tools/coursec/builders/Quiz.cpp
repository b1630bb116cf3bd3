// The quiz panel `quizehome` and its item strip `levelqiz`: one typed item
// a page, two heading pages, one verdict indicator for the whole strip.

#include <stdexcept>
#include <string>
#include <vector>

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/ArtKit.h"
#include "tools/coursec/TableLabels.h"
#include "tools/coursec/builders/Builders.h"
#include "tools/coursec/builders/GrammarParts.h"
#include "tools/coursec/builders/GrammarQuizRecorderKit.h"

namespace coursec {

namespace N = content::names;

namespace {

namespace L = content::layout;
namespace K = sectionkit;
namespace C = sectionkit::colour;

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

constexpr const char* markSymbol = "quiz.mark";
constexpr const char* hintSymbol = "quiz.hint";
constexpr const char* scoreSymbol = "quiz.score";
constexpr const char* resultSymbol = "quiz.result";

constexpr double cardX = 40, cardY = 60, cardW = 1200, cardH = 680;
constexpr double headerH = 96;
// The item takes the left column; the score stands in the right one.
constexpr double itemX = 48, itemW = 760;
constexpr double scoreX = 840, scoreY = 112, scoreW = cardW - 48 - scoreX, scoreH = 452;
// The longest sentence key has 41 characters: the field takes the column's
// width so that a whole sentence stays on its one line.
constexpr double inputX = itemX, inputY = 292, inputW = itemW, inputH = 56;
// Most hints take one line; the longest, naming a lesson, may take two.
constexpr double hintY = inputY + inputH + 6, hintH = 46;
constexpr double actionsY = hintY + hintH + 6, answerY = actionsY + inputH + 20, answerW = inputW - 112;
constexpr double navY = cardH - 88, navW = 170, navH = 60;
constexpr double markSize = 20, markStep = 28;

constexpr int part2Page = 6, part3Page = 17;  // the pages without an item
constexpr int itemCount = 25;

// The group of items a page belongs to, as its heading page names it.
std::string partOf(const CourseData& course, int page) {
    const int heading = page < part2Page ? 0 : page < part3Page ? part2Page : part3Page;
    if (heading == 0) return "Part 1: verb forms";
    return course.quizHeadings.at(heading).title;
}

// The number the learner sees: items count 1 … 25 across the gaps.
int questionOnPage(int page) {
    int question = 0;
    for (int p = 1; p <= page; ++p)
        if (L::quiz::itemOnPage[std::size_t(p - 1)]) ++question;
    return question;
}

// The panel and everything on it come in from below and leave the same way.
std::vector<clips::Keyframe> panelMotion(double x, double y) {
    return K::comeAndGo(cardX + x, cardY + y, 0, 50, L::quiz::openingFirst, L::quiz::open - 1, L::quiz::closingFirst,
                        L::quiz::frames);
}

SymbolBuilder& displayField(LibraryBuilder& lib, const char* name, double w, double h, int size, bool bold,
                            unsigned colour, clips::TextAlign align = clips::TextAlign::Left) {
    auto& field = lib.symbol(name, 1).kind(clips::SymbolKind::TextField);
    field.textField().editable = false;
    field.textField().width = w;
    field.textField().height = h;
    field.textField().font = K::font(size, bold);
    field.textField().color = art::rgb(colour);
    field.textField().align = align;
    return field;
}

void makeControls(LibraryBuilder& lib) {
    K::makeCloseControl(lib, exitSymbol);
    K::makePillButton(lib, nextSymbol, navW, navH, "Next  \u203A", C::navy);
    K::makePillButton(lib, prevSymbol, navW, navH, "\u2039  Back", C::navy);
    K::makePillClip(lib, checkSymbol, 170, inputH, "Check", C::teal);
    K::makePillClip(lib, showSymbol, 200, inputH, "Show answer", C::muted);

    auto& badge = lib.symbol(badgeSymbol, 1);
    badge.shape(1, 1, art::roundRect(0, 0, 132, 52, 26, art::solid(art::rgb(C::accent))));
    badge.shape(1, 1, K::label(0, 10, 132, 34, "Quiz", 26, C::onAccent, true, clips::TextAlign::Center));

    auto& input = lib.symbol(inputSymbol, 1).kind(clips::SymbolKind::TextField);
    input.textField().editable = true;
    input.textField().width = inputW;
    input.textField().height = inputH;
    // Fields draw their text from the top; a large face fills the line.
    input.textField().font = K::font(30);
    input.textField().color = art::rgb(C::ink);
    input.textField().background = art::solid(art::rgb(C::white));

    auto& answer = displayField(lib, answerSymbol, answerW, 48, 28, true, 0x1f7a6f);
    answer.textField().background = art::solid(art::rgb(C::mist));
    displayField(lib, hintSymbol, itemW, hintH, 17, true, C::accentInk);
    displayField(lib, scoreSymbol, scoreW - 32, 48, 32, true, C::navy, clips::TextAlign::Center);
    displayField(lib, resultSymbol, scoreW - 32, 320, 16, false, C::ink);
}

// One mark per item: not yet checked, right at the first check, or missed
// (wrong at the first check, or its answer shown before any check).
void makeMark(LibraryBuilder& lib) {
    namespace Q = L::quiz;
    // One symbol for every item's mark, labelled as the table labels each.
    auto& s = labelFromTable(lib.symbol(markSymbol, Q::markFrames).startsStopped(), N::quizMark(Q::itemOnPage.front()));
    s.shape(
        1, 1,
        art::outlined(art::ellipse(0, 0, markSize, markSize, art::solid(art::rgb(C::mist))), art::rgb(0xb7c2ce), 2));
    s.shape(2, 2, art::ellipse(0, 0, markSize, markSize, art::solid(art::rgb(C::right))));
    s.shape(3, 3, art::ellipse(0, 0, markSize, markSize, art::solid(art::rgb(C::wrong))));
}

void makeVerdict(LibraryBuilder& lib) {
    namespace Q = L::quiz;
    auto& s = labelFromTable(lib.symbol(verdictSymbol, Q::verdictFrames).startsStopped(), N::verdict);
    s.shape(2, 2, art::ellipse(0, 0, 64, 64, art::solid(art::rgb(C::right))));
    s.shape(2, 2, art::outlined(art::path("M 16 33 L 28 45 L 49 21", clips::Paint{}), art::rgb(C::white), 7));
    s.shape(2, 2, K::label(80, 14, 220, 40, "Right!", 28, C::right, true));
    s.shape(3, 3, art::ellipse(0, 0, 64, 64, art::solid(art::rgb(C::wrong))));
    s.shape(3, 3, art::outlined(art::path("M 20 20 L 44 44 M 44 20 L 20 44", clips::Paint{}), art::rgb(C::white), 7));
    s.shape(3, 3, K::label(80, 14, 220, 40, "Try again", 28, C::wrong, true));
}

const QuizItem& itemData(const CourseData& course, int item) {
    for (const auto& q : course.quiz)
        if (q.number == item) return q;
    throw std::runtime_error("quiz: course/quiz.json has no item " + std::to_string(item));
}

void drawItemPage(SymbolBuilder& s, int page, const QuizItem& q) {
    const std::string question =
        "Question " + std::to_string(questionOnPage(page)) + " of " + std::to_string(itemCount);
    s.shape(
        page, page,
        K::label(itemX + itemW - 260, headerH + 16, 260, 26, question, 18, C::muted, true, clips::TextAlign::Right));
    // Room for an instruction of two lines, and a prompt of two, above the field.
    s.shape(page, page, K::label(itemX, headerH + 46, itemW, 56, q.instruction, 20, C::ink));
    s.shape(page, page, K::label(itemX, headerH + 108, itemW, 80, q.prompt, 28, C::navy, true));
    s.shape(page, page,
            art::outlined(
                art::roundRect(inputX - 4, inputY - 4, inputW + 8, inputH + 8, 10, art::solid(art::rgb(C::white))),
                art::rgb(C::navy), 2));
    s.childAt(N::leaf(N::quizInput(q.number)), inputSymbol, page, page, inputX, inputY);
    s.childAt(N::leaf(N::quizCheck(q.number)), checkSymbol, page, page, inputX, actionsY);
    s.childAt(N::leaf(N::quizShow(q.number)), showSymbol, page, page, inputX + 190, actionsY);
    s.shape(page, page, K::label(inputX, answerY + 10, 110, 30, "Answer:", 20, C::muted));
    s.childAt(N::leaf(N::quizAnswer(q.number)), answerSymbol, page, page, inputX + 112, answerY);
}

void drawHeadingPage(SymbolBuilder& s, int page, const QuizHeading& heading) {
    // "Part 2: what it practises" shows as a title over its subject.
    const std::string& part = heading.title;
    const auto colon = part.find(':');
    const std::string title = part.substr(0, colon);
    const auto subjectAt = colon == std::string::npos ? std::string::npos : part.find_first_not_of(' ', colon + 1);
    const std::string subject = subjectAt == std::string::npos ? "" : part.substr(subjectAt);
    s.shape(page, page, art::roundRect(itemX, headerH + 30, itemW, 420, 24, art::solid(art::rgb(C::accentSoft))));
    s.shape(page, page, K::label(itemX, headerH + 70, itemW, 60, title, 44, C::navy, true, clips::TextAlign::Center));
    s.shape(page, page,
            K::label(itemX + 40, headerH + 140, itemW - 80, 80, subject, 30, C::ink, false, clips::TextAlign::Center));
    s.shape(
        page, page,
        K::label(itemX + 40, headerH + 240, itemW - 80, 90, heading.note, 24, C::navy, true, clips::TextAlign::Center));
    s.shape(page, page,
            K::label(itemX, headerH + 370, itemW, 40, "Press Next to go on.", 22, C::muted, false,
                     clips::TextAlign::Center));
}

// The score's corner of every page: the count so far, and on the last
// page what each group of items asks to revisit.
void drawScoreBox(SymbolBuilder& s, int pages) {
    s.shape(1, pages, art::roundRect(scoreX, scoreY, scoreW, scoreH, 20, art::solid(art::rgb(C::mist))));
    s.shape(1, pages,
            K::label(scoreX + 16, scoreY + 18, scoreW - 32, 28, "Right first time", 20, C::muted, true,
                     clips::TextAlign::Center));
    s.childAt(N::leaf(N::quizScore), scoreSymbol, 1, pages, scoreX + 16, scoreY + 52);
    s.shape(1, pages - 1,
            K::label(scoreX + 16, scoreY + 120, scoreW - 32, 120,
                     "Each dot below is a question: green if you got it right the first time, red if "
                     "not. Your score for each part is on the last page.",
                     16, C::muted));
    s.childAt(N::leaf(N::quizResult), resultSymbol, pages, pages, scoreX + 16, scoreY + 120);
}

void makeStrip(LibraryBuilder& lib, const CourseData& course) {
    const int pages = L::quiz::pages;
    auto& s = lib.symbol(stripSymbol, pages).startsStopped();
    for (int page = 1; page <= pages; ++page) {
        const int item = L::quiz::itemOnPage[std::size_t(page - 1)];
        if (item) {
            s.shape(page, page, K::label(itemX, headerH + 16, 480, 26, partOf(course, page), 18, C::accentInk, true));
            const QuizItem& q = itemData(course, item);
            drawItemPage(s, page, q);
            // The key is no frame's art: the quiz reads it when the page is entered.
            lib.addText(content::names::answerKey(item), q.answer);
            lib.addText(content::names::quizLesson(item), std::string(grammar::topic(q.lesson)));
        } else {
            drawHeadingPage(s, page, course.quizHeadings.at(page));
        }
    }
    for (std::size_t g = 0; g < course.quizGroups.size(); ++g)
        lib.addText(content::names::quizGroup(int(g + 1)), course.quizGroups[g]);
    drawScoreBox(s, pages);
    // One element each over every page: the strip's shared controls keep
    // their wiring, the verdict its face and the marks their state from
    // page to page.
    s.childAt(N::leaf(N::verdict), verdictSymbol, 1, pages, inputX + 430, actionsY - 4);
    s.childAt(N::leaf(N::quizHint), hintSymbol, 1, pages, inputX, hintY);
    s.childAt(N::leaf(N::quizPrevious), prevSymbol, 1, pages, 48, navY);
    s.childAt(N::leaf(N::quizNext), nextSymbol, 1, pages, cardW - 48 - navW, navY);
    const double marksX = cardW / 2 - (itemCount * markStep - (markStep - markSize)) / 2;
    const double marksY = navY + (navH - markSize) / 2;
    int k = 0;
    for (int page = 1; page <= pages; ++page) {
        const int item = L::quiz::itemOnPage[std::size_t(page - 1)];
        if (!item) continue;
        const double x = marksX + markStep * k++;
        s.childAt(N::leaf(N::quizMark(item)), markSymbol, 1, pages, x, marksY);
        // The question on show is ringed in the row.
        s.shape(page, page,
                art::outlined(art::ellipse(x - 4, marksY - 4, markSize + 8, markSize + 8, clips::Paint{}),
                              art::rgb(C::navy), 3));
    }
}

}  // namespace

void buildQuiz(BuildContext& ctx) {
    auto& lib = ctx.library;
    makeControls(lib);
    makeVerdict(lib);
    makeMark(lib);
    makeStrip(lib, ctx.course);

    const int first = L::quiz::openingFirst, last = L::quiz::frames;
    auto& s = lib.symbol(N::leaf(N::quizPanel), last);
    // Frames 1 and 2 are the closed panel and draw nothing.
    s.shape(first, last, art::rect(0, 0, 1280, 800, art::solid(art::rgb(C::veil))),
            {art::at(first, 0, 0, 0, true), art::at(L::quiz::open - 1, 0, 0, 0.6),
             art::at(L::quiz::closingFirst, 0, 0, 0.6, true), art::at(last, 0, 0, 0)});
    const auto card = panelMotion(0, 0);
    s.shape(first, last, art::roundRect(0, 8, cardW, cardH, 28, art::solid(art::rgb(0x000000, 60))), card);
    s.shape(first, last, art::roundRect(0, 0, cardW, cardH, 28, art::solid(art::rgb(C::paper))), card);
    s.shape(first, last, art::roundRect(0, 0, cardW, headerH, 28, art::solid(art::rgb(C::navy))), card);
    s.shape(first, last, art::rect(0, headerH - 28, cardW, 28, art::solid(art::rgb(C::navy))), card);
    s.shape(first, last, K::label(190, 32, 640, 36, "Type the missing word or the whole sentence", 20, C::onNavyMuted),
            card);
    s.child(N::leaf(N::quizPages), stripSymbol, first, last, panelMotion(0, 0));
    s.child(N::leaf(N::quizBadge), badgeSymbol, first, last, panelMotion(32, 22));
    s.child(N::leaf(N::quizExit), exitSymbol, first, last, panelMotion(cardW - 52, headerH / 2));
}

}  // namespace coursec
