// The 282 sentence pages: each page's track, sentence, speaker and title.

#include "CourseRun.h"

namespace coursetest {
namespace {

namespace L = content::layout;

TEST(SentencePages, EveryPageStartsItsSentenceOnItsTrackAndShowsItsSpeaker) {
    CourseRun course;
    // Sentence 1 starts with the course and would be over after 202 ticks, so it is started again
    // for page 1 to be checked like the others.
    course.run("tick 202\n" + restartSentence1);
    for (int page = 1; page <= L::strip::pages; ++page) {
        SCOPED_TRACE("page " + n(page));
        // No tick runs between the click and the checks, so the track still stands at the label
        // the page sent it to.
        if (page > 1) course.run("click nextb");
        const int track = L::trackOfPage(page);
        EXPECT_EQ(course.frame("txtcon"), page);
        EXPECT_FALSE(course.at("txtcon").playing());
        EXPECT_EQ(course.at(content::names::tracks[track]).currentLabel(), L::sentenceLabel(page));
        EXPECT_TRUE(course.at(content::names::tracks[track]).playing());
        EXPECT_EQ(course.at("persons").currentLabel(), L::speakerOfPage(page));
    }
}

TEST(SentencePages, FirstAndLastPagesOfALessonSetTheTitle) {
    // Stepping back across a boundary shows the earlier lesson's title: the
    // last page of lessons 1–9 sets it; a middle page leaves it alone.
    struct Case {
        // The title is both the expected frame of lessontitel and the lesson's number counted from
        // 1, hence the minus one when it indexes the lessons.
        int from, to, title;
    };
    for (const Case c : {Case{17, 16, 1}, Case{249, 248, 9}, Case{41, 40, 2}, Case{16, 17, 2}, Case{248, 249, 10}}) {
        SCOPED_TRACE(n(c.from) + " to " + n(c.to));
        CourseRun course;
        course.run("tick 202\ngoto txtcon " + n(c.from));
        EXPECT_SCRIPT(course, std::string(c.to < c.from ? "click prevb" : "click nextb") +
                                  "\nexpect lessontitel frame=" + n(c.title) +
                                  "\nexpect conver1 label=" + std::string(L::lessons[c.title - 1].headingLabel) + "\n");
    }
    CourseRun middle;
    // Title 7 is planted while the strip is in lesson 1. Pages 2 and 3 are middle pages, so the
    // wrong title must survive; if they set a title, it would turn back to 1.
    middle.run("tick 202\ngoto lessontitel 7\nclick nextb\nclick nextb");
    EXPECT_SCRIPT(middle, "expect txtcon frame=3\nexpect lessontitel frame=7\n");
}

TEST(SentencePages, SteppingWithinATrackCutsTheSentenceOff) {
    CourseRun course;
    // Three ticks into sentence 2 the same track is sent on to s3, so it must be playing from
    // there and not finishing s2.
    course.run("tick 202\nclick nextb\ntick 3\nclick nextb");
    EXPECT_SCRIPT(course, "expect mysound label=s3 playing=yes\n");
}

TEST(SentencePages, TheStripHasItsLessonLabels) {
    CourseRun course;
    std::string expected = "frames txtcon 282\n";
    for (const auto& lesson : L::lessons)
        if (!lesson.stripLabel.empty())
            expected += "label " + std::string(lesson.stripLabel) + " " + n(lesson.firstPage) + "\n";
    // The whole output is compared, so an extra, missing or misplaced label fails; lessons with an
    // empty strip label are left out of the expected list.
    EXPECT_EQ(course.run("labels txtcon"), expected);
}

}  // namespace
}  // namespace coursetest
