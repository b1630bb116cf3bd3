// Bindings check themselves: a frame action or a control bound to a path
// that the package does not place stops the course before its first frame,
// naming the path and who bound it; and the driver lists every bound action
// and every wired control by name.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "CourseRun.h"
#include "content/ClipTable.h"
#include "content/Installer.h"

namespace {

using coursetest::CourseRun;
using coursetest::package;

TEST(Bindings, AMisspeltBindingIsRefusedAtInstallNamingThePathAndTheInstaller) {
    struct Case {
        const char* what;
        std::string path;
        std::function<void(const content::Installer&)> bind;
    };
    auto nothing = [](clips::ClipHandle) {};
    const std::vector<Case> cases = {
        {"frame action on a misspelt clip", "grammar.grammr",
         [&](const content::Installer& in) { in.onFrame("grammar.grammr", 1, "stop", nothing); }},
        {"frame past the clip's last", std::string(content::names::aboutPanel),
         [&](const content::Installer& in) {
             in.onFrame(content::names::aboutPanel, content::layout::about::frames + 1, "stop", nothing);
         }},
        {"control wired on a misspelt clip", "quizehome.levelqiz.nextq",
         [](const content::Installer& in) { in.control("quizehome.levelqiz.nextq", "next page"); }},
        {"click wiring on a misspelt clip", "Recordd.rec_btm",
         [](const content::Installer& in) { in.onClick("Recordd.rec_btm", "record", [] {}); }},
    };
    for (const auto& c : cases) {
        clips::Stage stage(package());
        const content::Installer in(stage, "practice.quiz");
        try {
            c.bind(in);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const content::BindingError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("\"" + c.path + "\""), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find("practice.quiz"), std::string::npos) << c.what << ": " << message;
            EXPECT_EQ(e.path(), c.path);
        }
        EXPECT_FALSE(stage.started()) << "nothing ran";
    }
}

TEST(Bindings, APathThatIsPlacedIsBoundAndListedUnderItsName) {
    clips::Stage stage(package());
    const content::Installer in(stage, "shell.aboutPanel");
    in.onFrame(content::names::aboutPanel, content::layout::about::rest, "rest", [](clips::ClipHandle) {});
    in.control(content::names::aboutPanelExit, "close the about panel");
    ASSERT_EQ(stage.boundActions().size(), 1u);
    EXPECT_EQ(stage.boundActions()[0].frame, content::layout::about::rest);
    EXPECT_EQ(stage.boundActions()[0].name, "shell.aboutPanel: rest");
    ASSERT_EQ(stage.declaredWirings().size(), 1u);
    EXPECT_EQ(stage.declaredWirings()[0].path, content::names::aboutPanelExit);
}

// `print actions` on the real course: every action has a name, every
// control that the clip table says a frame wires is wired by someone, and
// nothing is wired that the table does not declare.
TEST(Bindings, PrintActionsListsEveryActionAndEveryWiredControlByName) {
    CourseRun course;
    std::istringstream listing(course.run("print actions\n"));
    std::set<std::string> wired;
    int actions = 0;
    for (std::string line; std::getline(listing, line);) {
        std::istringstream words(line);
        std::string kind, first, second, rest;
        words >> kind >> first >> second;
        std::getline(words, rest);
        if (kind == "action") {
            ++actions;
            EXPECT_NE(rest.find(": "), std::string::npos) << "an action without a name: " << line;
        } else {
            ASSERT_EQ(kind, "wire") << line;
            wired.insert(first);
            EXPECT_NE(content::findClip(first), nullptr) << "wired but not in the clip table: " << line;
        }
    }
    EXPECT_EQ(std::size_t(actions), course.stage().boundActions().size());
    for (const auto& spec : content::clipTable())
        for (const auto& frame : spec.namedFrames)
            for (const auto& control : frame.wires)
                EXPECT_TRUE(wired.count(control))
                    << spec.path << " frame " << frame.frame << " should wire " << control;
    const std::string listed = course.run("print actions\n");
    EXPECT_NE(listed.find("wire a1 shell.startUp: open the grammar menu\n"), std::string::npos);
    EXPECT_NE(
        listed.find(" " + std::to_string(content::layout::exitClip::wire) + " grammar.topicMenu: wire the exit\n"),
        std::string::npos);
}

}  // namespace
