// The grammar section's topic menu: the door, the six tabs with their
// cascade and close rule, hover, and the section exit.

#include "Sections.h"

namespace sectionstest {
namespace {

// Each tab's state, one expect line a tab: "open" tabs rest on "g2",
// closed ones on "g1"; stages follow as open (frame 11) or closed (frame 1).
std::string tabsAndStages(int firstOpenTab) {
    std::string s;
    for (int k = 1; k <= 6; ++k) {
        // Open tabs form one run up to tab 6, so a single number describes all of them: 1 means
        // all open, 7 all closed. With 5, tabs 5 and 6 are open.
        const bool open = k >= firstOpenTab;
        s += "expect " + N::tab(k) + " label=" + (open ? "g2" : "g1") + " playing=no\n";
        // Tabs and lessons count in opposite directions, tab 6 belonging to lesson 1, so tab k is
        // checked with stage 7 - k.
        s += "expect " + N::stage(7 - k) + " frame=" + n(open ? L::stage::open : L::stage::closed) + " playing=no\n";
    }
    return s;
}

TEST(GrammarDoor, OpensTheMenuWhichRestsOnItsLastFrame) {
    CourseRun course;
    course.run(mainScreen);
    // The click itself lands on the first opening frame, so this many ticks reach the resting
    // frame. The script stops one tick earlier to see the menu still playing, then checks that 30
    // more ticks do not move it.
    const int menuRuns = L::menu::open - L::menu::openingFirst;
    EXPECT_SCRIPT(course, "expect grammar.grammer frame=1 playing=no\nexpect " + N::tab(1) +
                              " present=no\nexpect grammar.grammarbackground playing=yes\n"
                              "click a1\nexpect grammar.grammer frame=2 playing=yes\nexpect " +
                              N::tab(6) + " frame=1 playing=yes\ntick " + n(menuRuns - 1) +
                              "\nexpect grammar.grammer frame=" + n(L::menu::open - 1) +
                              " playing=yes\ntick 1\nexpect grammar.grammer frame=" + n(L::menu::open) +
                              " playing=no\ntick 30\nexpect grammar.grammer frame=" + n(L::menu::open) +
                              " playing=no\n" + tabsAndStages(7));
}

TEST(GrammarDoor, HoverPlaysItsOwnAnimation) {
    CourseRun course;
    course.run(mainScreen);
    EXPECT_SCRIPT(course,
                  "expect a1 hand=yes playing=no\nenter a1\nexpect a1 playing=yes\ntick 40\n"
                  "expect a1 playing=no\nleave a1\nexpect a1 playing=yes\n");
}

TEST(TopicMenu, TabsEndTheirEntranceTogetherAndAClickBeforeChangesNothing) {
    for (int k : {1, 3, 6}) {
        SCOPED_TRACE("tab " + n(k));
        CourseRun course;
        // A tab starts on frame 1 with the click on the door, so its frame is the ticks plus one:
        // tabEntrance - 2 ticks give frame tabEntrance - 1, two short of its closed rest.
        course.run(mainScreen + "click a1\ntick " + n(tabEntrance - 2));
        std::string script = "click " + N::tab(k) + "\n";
        for (int j = 1; j <= 6; ++j)
            script += "expect " + N::tab(j) + " frame=" + n(tabEntrance - 1) + " playing=yes\n";
        // The caption lies inside the tab and gets its own click, in case it reacts where the tab
        // does not. Both clicks must leave all six tabs on the same frame.
        script += "click " + N::tab(k) + "." + std::string(L::tabs[std::size_t(k - 1)].caption) + "\ntick 1\n";
        for (int j = 1; j <= 6; ++j) script += "expect " + N::tab(j) + " frame=" + n(tabEntrance) + " playing=yes\n";
        // The extra wait of tabOpens is as long as an opening takes, so a click that was kept back
        // and obeyed once the tabs came to rest would be seen here.
        script += "tick 1\n" + tabsAndStages(7) + "tick " + n(tabOpens) + "\n" + tabsAndStages(7);
        EXPECT_SCRIPT(course, script);
    }
}

TEST(TopicMenu, AClickOnATabOpensItAndEveryTabAfterItWithTheirStages) {
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE("tab " + n(k));
        CourseRun course;
        course.run(openMenu);
        std::string script = "click " + N::tab(k) + "\ntick 1\n";
        // One tick after the click, the clicked tab and those after it are on their first opening
        // frame together with their stages, while earlier tabs have not moved. With k = 5, tabs 5
        // and 6 move and stages 2 and 1 with them.
        for (int j = 1; j <= 6; ++j)
            script += "expect " + N::tab(j) + " frame=" + n(j >= k ? L::tab::openingFirst : L::tab::closedRest) + "\n" +
                      "expect " + N::stage(7 - j) + " frame=" + n(j >= k ? L::stage::openingFirst : L::stage::closed) +
                      "\n";
        // One tick of tabOpens has already been spent on the check above.
        script += "tick " + n(tabOpens - 1) + "\n" + tabsAndStages(k);
        // Each stage shows its board on the start page.
        for (int lesson = 1; lesson <= 7 - k; ++lesson)
            script += "expect " + N::board(lesson) + " frame=1 playing=no\n";
        EXPECT_SCRIPT(course, script);
    }
}

TEST(TopicMenu, AClickOnALaterClosedTabOpensOnlyTheTabsUpToTheOpenRun) {
    CourseRun course;
    course.run(openMenu + "click " + N::tab(5) + "\ntick " + n(tabOpens));
    // Clicking tab 2 has to open 2, 3 and 4 and leave 5 and 6 as they are. Tabs that toggled on
    // the click would end with 5 and 6 closed.
    EXPECT_SCRIPT(course, tabsAndStages(5) + "click " + N::tab(2) + "\ntick " + n(tabOpens) + "\n" + tabsAndStages(2));
}

TEST(TopicMenu, AClickOnAnOpenTabOutsideItsTargetChangesNothing) {
    CourseRun course;
    // Opening lesson 4 means clicking tab 3, so tabs 3 to 6 are open. Lesson 3, on tab 4, is set
    // speaking so that a disturbed board or narration can be noticed.
    course.run(openLessons(4) + "click " + startg(3));
    // Read before the clicks: one tick later the narration must be exactly one frame further,
    // which rules out a restart as well as a stop.
    const int speaking = course.frame(narrationOf(3));
    EXPECT_SCRIPT(course, "click " + N::tab(4) + "\nclick " + N::tab(5) + "." + std::string(L::tabs[4].caption) +
                              "\ntick 1\n" + tabsAndStages(3) + "expect " + N::board(3) + " frame=2\nexpect " +
                              narrationOf(3) + " frame=" + n(speaking + 1) + " playing=yes\ntick 20\n" +
                              tabsAndStages(3));
}

TEST(TopicMenu, TheTargetClosesItsTabAndTheOpenTabsBeforeIt) {
    struct Case {
        int open;    // the first open tab, all after it open too
        int target;  // whose click target is clicked
    };
    // The pairs cover closing just the first open tab (3, 3), part of the open run (1, 3), all of
    // it (2, 6), and a run that leaves one tab open (4, 5). In each pair target is at least open,
    // as a closed tab's target is not what is tested.
    for (const Case c : {Case{3, 3}, Case{1, 3}, Case{2, 6}, Case{1, 1}, Case{4, 5}}) {
        SCOPED_TRACE("tabs " + n(c.open) + "-6 open, target of tab " + n(c.target));
        CourseRun course;
        course.run(openMenu + "click " + N::tab(c.open) + "\ntick " + n(tabOpens));
        std::string script = "click " + target(c.target) + "\n";
        for (int j = 1; j <= 6; ++j) {
            // Three outcomes for a tab: already closed, closing now, or staying open. For open 1
            // and target 3, tabs 1 to 3 close and 4 to 6 stay. The frames are compared with no
            // tick after the click, so closing has to begin at once.
            const bool closed = j < c.open, closes = !closed && j <= c.target;
            const int tabFrame = closed ? L::tab::closedRest : closes ? L::tab::closingFirst : L::tab::openRest;
            const int stageFrame = closed ? L::stage::closed : closes ? L::stage::closingFirst : L::stage::open;
            script += "expect " + N::tab(j) + " frame=" + n(tabFrame) + "\n";
            script += "expect " + N::stage(7 - j) + " frame=" + n(stageFrame) + "\n";
        }
        // Tabs up to the target are closed by now, so the open run starts one later; with target 6
        // this gives 7, all closed.
        script += "tick " + n(tabCloses) + "\n" + tabsAndStages(c.target + 1);
        EXPECT_SCRIPT(course, script);
    }
}

TEST(TopicMenu, ClosingTheLastTabSilencesEverythingAndClosedBoardsGoBackToPageOne) {
    CourseRun course;
    // Opening lesson 6 opens all the stages. The two boards are then moved by different amounts,
    // board 1 to frame 3 and board 5 to frame 4, so that both have a page to go back from.
    course.run(openLessons(6) + "click " + startg(1) + "\nclick " + nextg(1) + "\nclick " + startg(5) + "\nclick " +
               nextg(5) + "\nclick " + nextg(5));
    // The silence is checked twice: straight after the click, since the voices must not last
    // through the closing run, and again when all is at rest.
    EXPECT_SCRIPT(course, "expect " + N::board(1) + " frame=3\nexpect " + N::board(5) + " frame=4\nexpect " +
                              narrationOf(5) + " playing=yes\nclick " + target(6) + "\n" + allNarrationSilent() +
                              "tick " + n(tabCloses) + "\n" + tabsAndStages(7) + allNarrationSilent());
    EXPECT_EQ(narrationHeard(course), "");
    // Reopened, each stage shows its board on the start page again.
    EXPECT_SCRIPT(course, "click " + N::tab(1) + "\ntick " + n(tabOpens) + "\nexpect " + N::board(1) +
                              " frame=1\nexpect " + N::board(5) + " frame=1\n" + allNarrationSilent());
}

TEST(TopicMenu, HoverOnTheTargetAndOnTheCaptionButtonRunsTheHoverClip) {
    for (int k = 1; k <= 6; ++k) {
        const auto& t = L::tabs[std::size_t(k - 1)];
        SCOPED_TRACE("tab " + n(k));
        // The hover clip and its button both sit in the caption. The open tab's target lies
        // outside the caption, directly on the tab, yet has to run the same clip.
        const std::string caption = N::tab(k) + "." + std::string(t.caption);
        const std::string hover = caption + "." + std::string(t.hoverClip);
        const std::string button = caption + "." + std::string(t.hoverButton);
        const std::string in = "label=" + std::string(t.hoverIn) + " playing=yes";
        const std::string out = "label=" + std::string(t.hoverOut) + " playing=yes";
        CourseRun course;
        course.run(openMenu);
        // The caption's button works while the tab rests closed.
        EXPECT_SCRIPT(course, "expect " + hover + " playing=no\nenter " + button + "\nexpect " + hover + " " + in +
                                  "\nleave " + button + "\nexpect " + hover + " " + out + "\ntick 20\nexpect " + hover +
                                  " playing=no\nclick " + N::tab(k) + "\ntick " + n(tabOpens) + "\nenter " + target(k) +
                                  "\nexpect " + hover + " " + in + "\nleave " + target(k) + "\nexpect " + hover + " " +
                                  out + "\n" + tabsAndStages(k));
    }
}

TEST(SectionExit, CannotBeUsedBeforeTheExitClipsFrame43) {
    // The exit clip starts on frame 1, so wire - 2 ticks leave it one frame before the one where
    // the exit appears. The menu starts on frame 2 and is therefore one frame ahead of it.
    const int beforeWiring = L::exitClip::wire - 2;  // ticks after the door
    CourseRun course;
    course.run(mainScreen + "click a1\ntick " + n(beforeWiring));
    // A click on the exit before it is there must leave the menu running. The next tick brings the
    // exit and also halts the backdrop on frame 2, where it waits for the section to be left.
    EXPECT_SCRIPT(course,
                  "expect grammar.grammer.*.exitg present=no\nclick grammar.grammer.*.exitg\n"
                  "expect grammar.grammer frame=" +
                      n(2 + beforeWiring) +
                      " playing=yes\n"
                      "expect grammar.grammarbackground playing=yes\ntick 1\n"
                      "expect grammar.grammer.*.exitg hand=yes\n"
                      "expect grammar.grammarbackground frame=2 playing=no\ntick 50\n"
                      "expect grammar.grammarbackground frame=2 playing=no\n"
                      "enter grammar.grammer.*.exitg\nexpect grammar.grammer.*.exitg playing=yes\n");
}

TEST(SectionExit, LeavingSilencesTheLessonReleasesTheBackdropAndClosesTheMenu) {
    CourseRun course;
    course.run(mainScreen + "click nextb\ntick 5");
    // Taken before the door is clicked. Opening the section stops the sentence, and the same frame
    // is expected after leaving, so the sentence neither runs on during the lesson nor resumes
    // afterwards.
    const int sentenceAt = course.frame("mysound");
    // Tab 3 opens lesson 4, which is started, moved on a page and left speaking, so the exit has
    // both a voice to silence and a board to reset.
    course.run("click a1\ntick " + n(tabEntrance) + "\nclick " + N::tab(3) + "\ntick " + n(tabOpens) + "\nclick " +
               startg(4) + "\nclick " + nextg(4) + "\ntick 30");
    // Everything up to the first tick must hold on the click itself: voices silent, menu on frame
    // 1, tabs, stages and exit gone. The backdrop is set going again from frame 2, and the tick
    // after it shows frame 3.
    EXPECT_SCRIPT(course, "expect " + narrationOf(4) + " playing=yes\nclick grammar.grammer.*.exitg\n" +
                              allNarrationSilent() +
                              "expect grammar.grammarbackground frame=2 playing=yes\n"
                              "expect grammar.grammer frame=1 playing=no\nexpect " +
                              N::tab(3) +
                              " present=no\n"
                              "expect " +
                              N::stage(4) +
                              " present=no\nexpect grammar.grammer.*.exitg present=no\n"
                              "tick 1\nexpect grammar.grammarbackground frame=3 playing=yes\n"
                              "expect mysound playing=no frame=" +
                              n(sentenceAt) +
                              "\ntick 100\n"
                              "expect grammar.grammer frame=1 playing=no\n");
    EXPECT_EQ(narrationHeard(course), "");
    // The next opening starts again from the beginning, all closed.
    EXPECT_SCRIPT(course, "click a1\nexpect " + N::tab(3) + " frame=1 playing=yes\ntick " + n(tabEntrance) + "\n" +
                              tabsAndStages(7) + "click " + N::tab(3) + "\ntick " + n(tabOpens) + "\nexpect " +
                              N::board(4) + " frame=1\n" + allNarrationSilent());
}

}  // namespace
}  // namespace sectionstest
