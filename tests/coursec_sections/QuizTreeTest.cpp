// The quiz panel and its item strip.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "SectionsFixture.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/BuildContext.h"
#include "tools/coursec/build/Builders.h"

namespace {

namespace L = content::layout;
namespace N = content::names;
using sections::drawsOn;
using sections::elementAt;
using sections::placementsOf;
using sections::symbolAt;

TEST(QuizTree, PanelIsEmptyUntilItOpensAndMakesItsPartsAfreshEachTime) {
    const auto& panel = symbolAt(N::quizPanel);
    EXPECT_EQ(panel.frameCount, L::quiz::frames);
    EXPECT_TRUE(panel.authoredStops.empty()) << "the panel's stops are the course's code";
    for (const auto& e : panel.elements) EXPECT_GE(e.firstFrame, L::quiz::openingFirst) << "drawn while closed";
    EXPECT_FALSE(drawsOn(panel, L::quiz::rest));
    EXPECT_TRUE(drawsOn(panel, L::quiz::open));
    for (std::string_view child : {N::quizExit, N::quizPages, N::quizBadge}) {
        const auto& e = elementAt(child);
        EXPECT_EQ(e.firstFrame, L::quiz::openingFirst) << child;
        EXPECT_EQ(e.lastFrame, L::quiz::frames) << child;
    }
    const auto& exit = symbolAt(N::quizExit);
    EXPECT_TRUE(exit.startsStopped);
    EXPECT_TRUE(exit.hasAuthoredStop(1) && exit.hasAuthoredStop(6)) << "a hover control runs half a hover per play";
    EXPECT_TRUE(symbolAt(N::quizBadge).authoredStops.empty());
}

TEST(QuizTree, StripSharesItsPagingControlsAndVerdictOverEveryPage) {
    const auto& strip = symbolAt(N::quizPages);
    EXPECT_EQ(strip.frameCount, L::quiz::pages);
    EXPECT_TRUE(strip.startsStopped);
    for (std::string_view name : {"nextp", "prevp", "ansewer"}) {
        EXPECT_EQ(placementsOf(strip, name), 1) << name;
        const auto& e = elementAt(std::string(N::quizPages) + "." + std::string(name));
        EXPECT_EQ(e.firstFrame, 1) << name;
        EXPECT_EQ(e.lastFrame, L::quiz::pages) << name;
    }
    EXPECT_EQ(symbolAt(N::quizNext).kind, clips::SymbolKind::Button);
    EXPECT_EQ(symbolAt(N::quizPrevious).kind, clips::SymbolKind::Button);
    const auto& verdict = symbolAt(N::verdict);
    EXPECT_EQ(verdict.frameCount, 3);
    EXPECT_TRUE(verdict.startsStopped);
    EXPECT_EQ(verdict.frameOfLabel("n"), 1);
    EXPECT_EQ(verdict.frameOfLabel("c"), 2);
    EXPECT_EQ(verdict.frameOfLabel("w"), 3);
    EXPECT_FALSE(drawsOn(verdict, 1)) << "no verdict shows nothing";
    EXPECT_TRUE(drawsOn(verdict, 2));
    EXPECT_TRUE(drawsOn(verdict, 3));
}

TEST(QuizTree, EachItemsControlsStandOnItsPageOnly) {
    const auto& strip = symbolAt(N::quizPages);
    for (int page = 1; page <= L::quiz::pages; ++page) {
        const int item = L::quiz::itemOnPage[std::size_t(page - 1)];
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_TRUE(drawsOn(strip, page));
        if (!item) {
            for (const auto& e : strip.elements)
                if (e.kind == clips::Element::Kind::Child && e.firstFrame <= page && page <= e.lastFrame) {
                    EXPECT_TRUE(e.instanceName == "nextp" || e.instanceName == "prevp" || e.instanceName == "ansewer")
                        << e.instanceName << " on a page without an item";
                }
            continue;
        }
        for (const std::string& path : {N::quizInput(item), N::quizCheck(item), N::quizShow(item), N::quizAnswer(item)}) {
            const auto& e = elementAt(path);
            EXPECT_EQ(e.firstFrame, page) << path;
            EXPECT_EQ(e.lastFrame, page) << path;
        }
        const auto& input = symbolAt(N::quizInput(item));
        EXPECT_EQ(input.kind, clips::SymbolKind::TextField);
        EXPECT_TRUE(input.textField.editable);
        EXPECT_GE(input.textField.width, 400);
        EXPECT_GE(input.textField.height, 48);
        EXPECT_TRUE(input.textField.initialText.empty());
        const auto& answer = symbolAt(N::quizAnswer(item));
        EXPECT_EQ(answer.kind, clips::SymbolKind::TextField);
        EXPECT_FALSE(answer.textField.editable);
        EXPECT_EQ(symbolAt(N::quizCheck(item)).kind, clips::SymbolKind::Clip);
        EXPECT_EQ(symbolAt(N::quizShow(item)).kind, clips::SymbolKind::Clip);
    }
}

bool showsText(const clips::Symbol& s, int frame, const std::string& text) {
    for (const auto& e : s.elements)
        if (e.kind == clips::Element::Kind::Shape && e.shape.kind == clips::Shape::Kind::Text && e.firstFrame <= frame &&
            frame <= e.lastFrame && e.shape.text.find(text) != std::string::npos)
            return true;
    return false;
}

TEST(QuizTree, EachItemsPageAsksItsQuestionAndThePackageCarriesItsKey) {
    const auto& strip = symbolAt(N::quizPages);
    const auto& texts = sections::library().texts;
    for (int page = 1; page <= L::quiz::pages; ++page) {
        const int item = L::quiz::itemOnPage[std::size_t(page - 1)];
        if (!item) continue;
        const coursec::QuizItem* authored = nullptr;
        for (const auto& q : sections::course().quiz)
            if (q.number == item) authored = &q;
        ASSERT_NE(authored, nullptr) << item;
        EXPECT_TRUE(showsText(strip, page, authored->prompt)) << "page " << page;
        EXPECT_TRUE(showsText(strip, page, authored->instruction)) << "page " << page;
        auto key = texts.find(N::answerKey(item));
        ASSERT_NE(key, texts.end()) << N::answerKey(item);
        EXPECT_EQ(key->second, authored->answer) << "the key is kept exactly as authored";
        EXPECT_FALSE(showsText(strip, page, authored->answer + "\n")) << "the key is never drawn";
    }
    for (const auto& [page, heading] : sections::course().quizHeadings)
        EXPECT_TRUE(showsText(strip, page, heading.substr(heading.find(':') + 2))) << "heading page " << page;
}

TEST(QuizTree, ACourseWithoutAnItemIsRefusedNamingTheItem) {
    coursec::LibraryBuilder lib;
    coursec::CourseData course = sections::course();
    course.quiz.erase(course.quiz.begin() + 3);  // item 4
    coursec::PackageSounds sounds;
    coursec::BuildOptions options;
    coursec::BuildContext ctx{lib, course, sounds, options};
    try {
        coursec::buildQuiz(ctx);
        FAIL() << "built a quiz without item 4";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("item 4"), std::string::npos) << e.what();
    }
}

}  // namespace
