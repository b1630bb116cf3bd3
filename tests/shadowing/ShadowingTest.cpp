// The four shadowing controls on a table of pages: Again and Slow speak the
// page's model once, Say it speaks it, records the learner up to the bound
// and plays the take, Compare plays model and take as often as asked. Sample
// k delivered by `mic` has the value k/1048576 and `out` prints values
// ×1048576, so a take reads as sample numbers.

#include "Shadowing.h"

namespace shadowingtest {
namespace {

struct PageCase {
    int page;
    const char* what;
};
// Lesson 1's first and last page, a middle page, the last page of the first
// track, and the course's last page (the last of lesson 10 and of track 4).
const PageCase pages[] = {
    {1, "first page"}, {16, "a lesson's last"}, {45, "middle"}, {82, "last of a track"}, {282, "last page"}};

std::string onPage(int page) { return mainScreen + showPage(page) + "tick 3\n"; }

// After a control's model has spoken: silent, back at rest, the strip where
// it was and no countdown.
std::string restsAfterwards(int page) {
    return voicesResting() + "expect txtcon frame=" + n(page) + " playing=no\n" +
           "expect timerr.delaytime frame=1 playing=no\n";
}

TEST(Shadowing, AgainAndSlowSpeakThePagesModelOnceFromItsStartAndStopAtItsEnd) {
    for (bool slow : {false, true})
        for (const auto& c : pages) {
            SCOPED_TRACE(std::string(slow ? "Slow, " : "Again, ") + c.what);
            CourseRun course;
            course.run(onPage(c.page));
            const Model m = modelOf(course, c.page, slow);
            ASSERT_GT(m.end, m.label);
            const auto control = slow ? N::shadowSlow : N::shadowAgain;
            EXPECT_SCRIPT(course, "click " + std::string(control) + "\nexpect " + m.voice + " frame=" + n(m.label) +
                                      " playing=yes\n" + faces(control, false));
            // Only the model is heard: the page's track fell silent.
            EXPECT_EQ(heardBesidesMusic(course), "sound " + m.voice + " frame=" + n(m.label) + "\n");
            EXPECT_SCRIPT(course, "tick " + n(m.end - m.label - 1) + "\nexpect " + m.voice + " frame=" + n(m.end - 1) +
                                      " playing=yes\n");
            EXPECT_SCRIPT(course, "tick 1\n" + restsAfterwards(c.page) + faces("", false));
            EXPECT_EQ(heardBesidesMusic(course), "");
            EXPECT_SCRIPT(course, "tick 400\n" + restsAfterwards(c.page));
            EXPECT_EQ(course.course().shadowing().status().slow, slow);
        }
}

TEST(Shadowing, SlowVersionsAreLongerThanTheNormalOnes) {
    CourseRun course;
    for (const auto& c : pages) {
        SCOPED_TRACE(c.what);
        EXPECT_GT(modelOf(course, c.page, true).samples, modelOf(course, c.page, false).samples * 11 / 10);
    }
}

// Say it: the model, then a recording bounded by the model's length and
// 1.5 s, then the take played back exactly as recorded.
TEST(Shadowing, SayItSpeaksRecordsUpToTheBoundAndPlaysTheTakeBack) {
    for (const auto& c : pages) {
        SCOPED_TRACE(c.what);
        CourseRun course;
        course.run(onPage(c.page));
        const Model m = modelOf(course, c.page, false);
        EXPECT_SCRIPT(course, "click shadow.sayit\nexpect " + m.voice + " frame=" + n(m.label) + " playing=yes\n" +
                                  faces(N::shadowSayIt, false) + "expect shadow.message frame=" + n(S::messageListen) +
                                  "\n");
        EXPECT_EQ(course.run("tick " + n(m.end - m.label) + "\nprint mic"),
                  "mic permission=granted requests=0 silence=0 gain=50 rate=44 capture=on\n");
        EXPECT_SCRIPT(course, voicesResting() + faces(N::shadowSayIt, false) + "expect shadow.message frame=" +
                                  n(S::messageYourTurn) + "\nexpect comparison visible=no\n");
        const std::int64_t bound = m.samples + S::takeAllowance;
        EXPECT_EQ(course.course().shadowing().status().bound, bound);
        // The block that crosses the bound is cut at it and ends the recording.
        course.run("mic " + n(int(bound) - 1000) + "\nmic 5000\n");
        const auto& take = course.course().shadowing().take();
        ASSERT_EQ(std::int64_t(take.size()), bound);
        for (std::size_t k = 0; k < take.size(); ++k) ASSERT_EQ(take[k], float(k + 1) / 1048576.0f) << k;
        EXPECT_EQ(course.run("print mic"), "mic permission=granted requests=0 silence=0 gain=50 rate=44 capture=off\n");
        EXPECT_SCRIPT(course, "expect comparison visible=yes\nexpect shadow.message frame=" + n(S::messageYourTake) +
                                  "\nexpect txtcon frame=" + n(c.page) + "\n");
        EXPECT_EQ(course.run("out " + n(int(bound) + 100)),
                  "out frames=" + n(int(bound)) + " first=1 last=" + n(int(bound)) + " mono=yes\n");
        EXPECT_SCRIPT(course, faces("", true) + "expect shadow.message frame=1\nexpect comparison visible=yes\n" +
                                  restsAfterwards(c.page));
        EXPECT_EQ(course.course().shadowing().status().activity, shadowing::Activity::Resting);
    }
}

TEST(Shadowing, SayItPressedAgainEndsTheRecordingAndEverySampleIsPlayedBackAsRecorded) {
    CourseRun course;
    course.run(onPage(45));
    const Model m = modelOf(course, 45, false);
    course.run("click shadow.sayit\ntick " + n(m.end - m.label) + "\nmic 120\nmic 1\nmic 179\nclick shadow.sayit");
    ASSERT_EQ(course.course().shadowing().take().size(), 300u);
    for (int k = 1; k <= 300; ++k)
        ASSERT_EQ(course.run("out 1"), "out frames=1 first=" + n(k) + " last=" + n(k) + " mono=yes\n");
    EXPECT_EQ(course.run("out 10"), "out frames=0\n");
    EXPECT_SCRIPT(course, faces("", true));
}

TEST(Shadowing, SayItUsesTheVersionChosenLastAndItsLength) {
    CourseRun course;
    course.run(onPage(82));
    const Model slow = modelOf(course, 82, true), normal = modelOf(course, 82, false);
    course.run("click shadow.slow\ntick " + n(slow.end - slow.label));
    EXPECT_SCRIPT(course, "click shadow.sayit\nexpect " + slow.voice + " frame=" + n(slow.label) + " playing=yes\n");
    course.run("tick " + n(slow.end - slow.label));
    EXPECT_EQ(course.course().shadowing().status().bound, slow.samples + S::takeAllowance);
    course.run("click shadow.sayit\nout 100\nclick shadow.again\ntick " + n(normal.end - normal.label));
    EXPECT_SCRIPT(course,
                  "click shadow.sayit\nexpect " + normal.voice + " frame=" + n(normal.label) + " playing=yes\n");
}

// Compare plays the model the take was made against, then the take, with
// both traces drawn; and again, as often as asked.
TEST(Shadowing, CompareReplaysModelThenTakeAsOftenAsAsked) {
    for (const auto& c : pages) {
        SCOPED_TRACE(c.what);
        CourseRun course;
        course.run(onPage(c.page));
        const Model m = modelOf(course, c.page, false);
        EXPECT_SCRIPT(course, "click shadow.compare\n" + voicesResting() + faces("", false));
        course.run("click shadow.sayit\ntick " + n(m.end - m.label) + "\nmic 2000\nclick shadow.sayit\nout 3000");
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE("round " + n(round + 1));
            EXPECT_SCRIPT(course, "click shadow.compare\nexpect " + m.voice + " frame=" + n(m.label) +
                                      " playing=yes\n" + faces(N::shadowCompare, true) +
                                      "expect comparison visible=yes playing=yes\nexpect shadow.message frame=" +
                                      n(S::messageComparing) + "\n");
            // The take waits for the model's end.
            EXPECT_EQ(course.run("out 10"), "out frames=0\n");
            course.run("tick " + n(m.end - m.label));
            EXPECT_EQ(course.run("out 3000"), "out frames=2000 first=1 last=2000 mono=yes\n");
            EXPECT_SCRIPT(course, faces("", true) + restsAfterwards(c.page));
        }
    }
}

TEST(Shadowing, TheCardDrawsBothTracesAndClosesWithoutLosingTheTake) {
    CourseRun course;
    course.run(onPage(45));
    const Model m = modelOf(course, 45, false);
    course.run("click shadow.sayit\ntick " + n(m.end - m.label) + "\nmic 60000\nclick shadow.sayit\nout 70000");
    int modelColumns = 0, takeColumns = 0, modelDots = 0;
    for (int col = 1; col <= S::columns; ++col) {
        modelColumns += course.frame(N::envelopeColumn(N::traceRows[0], col)) > 1;
        modelDots += course.frame(N::pitchColumn(N::traceRows[0], col)) > 1;
        takeColumns += course.frame(N::envelopeColumn(N::traceRows[1], col)) > 1;
    }
    EXPECT_GT(modelColumns, S::columns / 3);
    EXPECT_GT(modelDots, 10);
    EXPECT_GT(takeColumns, 0);
    // The card plays on while shown (it watches the strip); its columns stay drawn.
    const int modelFirst = course.frame(N::envelopeColumn(N::traceRows[0], 1));
    const int takeFirst = course.frame(N::envelopeColumn(N::traceRows[1], 1));
    EXPECT_SCRIPT(course, "tick 7\nexpect comparison playing=yes\nexpect " + N::envelopeColumn(N::traceRows[0], 1) +
                              " frame=" + n(modelFirst) + "\nexpect " + N::envelopeColumn(N::traceRows[1], 1) +
                              " frame=" + n(takeFirst) + "\n");
    EXPECT_SCRIPT(course, "click comparison.close\nexpect comparison visible=no\n" + faces("", true));
    EXPECT_SCRIPT(course, "click shadow.compare\nexpect comparison visible=yes\n");
    // Closed while the take plays: the playback ends, the take stays.
    course.run("tick " + n(m.end - m.label) + "\nout 100\nclick comparison.close");
    EXPECT_SCRIPT(course, "expect comparison visible=no\n" + voicesResting() + faces("", true));
    EXPECT_EQ(course.run("out 100"), "out frames=0\n");
    EXPECT_EQ(course.course().shadowing().status().take, 60000u);
}

}  // namespace
}  // namespace shadowingtest
