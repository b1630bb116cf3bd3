// The words-heard marks under the strip, with the course's own sentences as
// the learner's takes: nothing is marked until the recogniser has heard the
// take; then the words of the line said are marked heard and those of a
// line not said, not heard; moving on clears the marks.

#include "RolePlayRun.h"
#include "SentenceTakes.h"
#include "recognition/LineWords.h"

namespace {

using namespace roleplaytest;
namespace W = content::layout::wordsHeard;

struct Marks {
    int heard = 0, notHeard = 0, empty = 0;
};

Marks marksOn(CourseRun& course, int page) {
    Marks m;
    EXPECT_EQ(course.frame(N::wordsHeard), page);
    const auto words = recognition::lineWords(course.stage().library().texts.at(N::sentenceText(page)));
    for (int word = 1; word <= int(words.size()); ++word) {
        const int face = course.frame(N::wordMark(word));
        m.heard += face == W::heard;
        m.notHeard += face == W::notHeard;
        m.empty += face == W::empty;
    }
    EXPECT_EQ(course.frame(N::wordMark(int(words.size()) + 1)), 0) << "a mark per word, no more";
    return m;
}

bool allEmpty(CourseRun& course) {
    for (int word = 1; word <= 40; ++word)
        if (const int face = course.frame(N::wordMark(word)); face != 0 && face != W::empty) return false;
    return true;
}

// Say it on page 45: the model, then the learner's take, which is the
// sentence of page `said` as the course speaks it.
void sayIt(CourseRun& course, int said) {
    course.run("tick 202\ngoto txtcon 45\nclick shadow.sayit\n");
    for (int k = 0; k < 3000 && course.run("print mic").find("capture=on") == std::string::npos; ++k)
        course.run("tick");
    const auto take = recognitiontest::sentenceTake(course.stage().library(), said);
    course.microphone().deliver(take.samples);
    course.run("click shadow.sayit\n");
}

TEST(WordsHeardShown, SayItMarksTheWordsOnceHeardAndNotBefore) {
    const struct {
        const char* what;
        int said;
        bool mostHeard;
    } cases[] = {{"the sentence itself", 45, true}, {"another sentence", 130, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CourseRun course;
        sayIt(course, c.said);
        EXPECT_TRUE(allEmpty(course)) << "marked before the recogniser has been heard";
        course.run("tick\n");
        const Marks m = marksOn(course, 45);
        EXPECT_EQ(m.empty, 0);
        if (c.mostHeard) EXPECT_GE(m.heard, 4 * m.notHeard) << m.heard << " heard, " << m.notHeard << " not";
        else EXPECT_GT(m.notHeard, m.heard) << m.heard << " heard, " << m.notHeard << " not";
        course.run("click nextb\ntick\n");
        EXPECT_TRUE(allEmpty(course)) << "the marks leave with the take";
    }
}

// In role play each take is heard as the dialogue goes on; played back, the
// learner's line shows its marks while the strip stands on it.
TEST(WordsHeardShown, PlayBackShowsTheMarksOfEachTakeOnItsLine) {
    CourseRun course;
    onLesson(course, 3);
    startRolePlay(course, 2);
    partnerSpeaks(course, 41);
    ASSERT_EQ(course.frame(N::sentenceStrip), 42);
    const auto take = recognitiontest::sentenceTake(course.stage().library(), 42);
    course.microphone().deliver(take.samples);
    course.run("click roleplay.done\n");
    for (int page = 43; page <= 70; ++page) {
        if (L::speakerOfPage(page) == "l3man2") course.run("mic 10\nclick roleplay.done\n");
        else partnerSpeaks(course, page);
    }
    ASSERT_EQ(course.frame(N::rolePlay), R::finished);
    course.run("click roleplay.playback\n");
    partnerSpeaks(course, 41);
    ASSERT_EQ(course.frame(N::sentenceStrip), 42);
    const Marks m = marksOn(course, 42);
    EXPECT_GE(m.heard, 4 * m.notHeard) << m.heard << " heard, " << m.notHeard << " not";
    course.run("out 1000000\n");
    EXPECT_EQ(course.frame(N::sentenceStrip), 43);
    EXPECT_TRUE(allEmpty(course)) << "a partner's line carries no marks";
}

}  // namespace

namespace {

// The verdict comes on a tick of its own, whatever the card does meanwhile;
// the marks hide with the strip's text and come back with it.
TEST(WordsHeardShown, MarksComeAfterTheCardClosesAndFollowTheStripsText) {
    CourseRun course;
    sayIt(course, 45);
    course.run("click comparison.close\ntick\n");
    EXPECT_GT(marksOn(course, 45).heard, 0);
    course.run("click s1a\ntick\n");
    EXPECT_SCRIPT(course, "expect txtcon visible=no\nexpect heard visible=no\n");
    course.run("click s1a\ntick\n");
    EXPECT_SCRIPT(course, "expect txtcon visible=yes\nexpect heard visible=yes\n");
}

}  // namespace
