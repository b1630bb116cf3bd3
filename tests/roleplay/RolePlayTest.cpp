// Role play through the script driver: the partner's lines from the
// tracks, the learner's recorded in turn within their bounds, the dialogue
// played back with the takes in place, and Again.

#include "RolePlayRun.h"

namespace {

using namespace roleplaytest;

// A page whose speaker is neither part's, such as the narrator's, is false for both parts and so
// falls to the partner.
bool learners(int lesson, int part, int page) { return L::speakerOfPage(page) == partSpeaker(lesson, part); }

// Walks the whole lesson as the learner of `part`, answering each turn with
// `answer`; returns the pages of the learner's turns in the order they came.
template <class Answer>
std::vector<int> walkLesson(CourseRun& course, int lesson, int part, Answer answer) {
    // Lessons are numbered from 1, the table from 0.
    const auto& l = L::lessons[std::size_t(lesson - 1)];
    std::vector<int> turns;
    // The loop only counts the pages it expects; the course moves the strip by itself. The check
    // at the top of each round therefore also proves that the step before ended its line and
    // brought the next page.
    for (int page = l.firstPage; page <= l.lastPage; ++page) {
        SCOPED_TRACE("page " + n(page));
        EXPECT_EQ(course.frame(N::sentenceStrip), page);
        const std::string track(N::tracks[std::size_t(L::trackOfPage(page))]);
        if (learners(lesson, part, page)) {
            turns.push_back(page);
            EXPECT_EQ(tracksHeard(course), "") << "the model line is not spoken";
            EXPECT_EQ(capture(course), "capture=on\n");
            EXPECT_SCRIPT(course, "expect roleplay.turn frame=" + n(R::turnShown) +
                                      "\nexpect roleplay.message frame=" + n(R::messageYourTurn) +
                                      "\nexpect persons label=" + std::string(L::speakerOfPage(page)) + "\n");
            // The answer must end the turn, by filling its bound or by clicking Done. Otherwise
            // the strip stays here and the checks for the next page fail.
            answer(page);
        } else {
            EXPECT_EQ(tracksHeard(course), track + " ");
            EXPECT_EQ(capture(course), "capture=off\n");
            EXPECT_SCRIPT(course, "expect roleplay.turn frame=" + n(R::turnHidden) +
                                      "\nexpect roleplay.message frame=" + n(R::messageListen) + "\n");
            // Speaks the line and also lets the pause after it pass, so the strip is on the next
            // page on return, or the role play has finished after the last one.
            partnerSpeaks(course, page);
        }
    }
    return turns;
}

// Worked out from the layout tables alone, without running a course.
std::vector<int> learnersPages(int lesson, int part) {
    std::vector<int> pages;
    const auto& l = L::lessons[std::size_t(lesson - 1)];
    for (int page = l.firstPage; page <= l.lastPage; ++page)
        if (learners(lesson, part, page)) pages.push_back(page);
    return pages;
}

TEST(RolePlay, EitherSpeakersPartTakesItsTurnsInTheDialoguesOrderToTheEnd) {
    for (int part : {1, 2}) {
        SCOPED_TRACE("part " + n(part));
        CourseRun course;
        onLesson(course, 8);
        course.run("next txtcon\nnext txtcon\n");  // the role play starts from the lesson's first line all the same
        startRolePlay(course, part);
        EXPECT_EQ(course.course().rolePlayStatus().phase, roleplay::Phase::Running);
        // Exactly the bound's samples and no click on Done: the turn has to end by itself when the
        // last one arrives.
        const auto turns =
            walkLesson(course, 8, part, [&](int page) { course.run("mic " + n(int(turnBound(course, page)))); });
        EXPECT_EQ(turns, learnersPages(8, part));
        EXPECT_FALSE(turns.empty());
        // 232 is the lesson's last page, and the strip stays there when the dialogue is over.
        EXPECT_SCRIPT(course, "expect roleplay frame=" + n(R::finished) + "\nexpect txtcon frame=232\n" +
                                  "expect roleplay.message frame=" + n(R::messageFinished) + "\n");
        EXPECT_EQ(tracksHeard(course), "");
        EXPECT_EQ(capture(course), "capture=off\n");
        EXPECT_EQ(course.course().rolePlayStatus().takes, turns.size());
    }
}

// Page 249 opens the lesson and carries the label nophoto, which belongs to neither part.
// Whichever part is chosen, the track speaks first, and only page 250 depends on the choice.
TEST(RolePlay, LessonTenTheNarratorsLineIsAlwaysThePartners) {
    for (int part : {1, 2}) {
        CourseRun course;
        onLesson(course, 10);
        startRolePlay(course, part);
        EXPECT_EQ(tracksHeard(course), "mysound3 ");
        EXPECT_SCRIPT(course, "expect txtcon frame=249\nexpect persons label=nophoto\nexpect roleplay.turn frame=1\n");
        partnerSpeaks(course, 249);
        EXPECT_EQ(course.frame(N::sentenceStrip), 250);
        EXPECT_EQ(capture(course), learners(10, part, 250) ? "capture=on\n" : "capture=off\n");
    }
}

// The chosen speaker's first line of lesson 3 is page 42; the turn takes
// the model's length and 2 s of samples, no more, or ends at Done.
TEST(RolePlay, ATurnRecordsTheModelLinesLengthAndTwoSecondsOrUntilDone) {
    CourseRun course;
    onLesson(course, 3);
    startRolePlay(course, 2);
    partnerSpeaks(course, 41);
    ASSERT_EQ(course.frame(N::sentenceStrip), 42);
    // The line's frames, from its label to its cue, times the samples per frame, plus the turn's
    // allowance.
    const std::int64_t bound = turnBound(course, 42);
    EXPECT_EQ(course.course().rolePlayStatus().bound, bound);
    // One sample short of the bound, then many ticks: the take must neither end nor grow while no
    // samples come.
    course.run("mic " + n(int(bound) - 1) + "\ntick 400\n");
    EXPECT_EQ(course.frame(N::sentenceStrip), 42) << "the turn waits for its samples, not the clock";
    EXPECT_EQ(course.course().rolePlayStatus().recorded, std::size_t(bound - 1));
    // Only the first of these samples is still needed. It fills the bound, the take is kept and
    // the partner's line on page 43 begins; the surplus makes no second take.
    course.run("mic 5000");
    EXPECT_EQ(course.frame(N::sentenceStrip), 43);
    EXPECT_EQ(course.course().rolePlayStatus().takes, 1u);
    EXPECT_EQ(tracksHeard(course), "mysound ");

    partnerSpeaks(course, 43);
    ASSERT_EQ(course.frame(N::sentenceStrip), 44);
    // Far fewer samples than the bound, so here it is Done that ends the turn, and the short take
    // counts like a full one.
    course.run("mic 700\nclick roleplay.done\n");
    EXPECT_EQ(course.frame(N::sentenceStrip), 45);
    EXPECT_EQ(capture(course), "capture=off\n");
    EXPECT_EQ(course.course().rolePlayStatus().takes, 2u);
}

TEST(RolePlay, WithoutAMicrophoneATurnPassesByTheClockAndKeepsNoTake) {
    CourseRun course;
    // Refused before the role play begins, so the very first turn already finds no microphone.
    course.run("permission denied\n");
    onLesson(course, 3);
    startRolePlay(course, 1);
    EXPECT_SCRIPT(course, "expect txtcon frame=41\nexpect roleplay.message frame=" + n(R::messageNoMicrophone) +
                              "\nexpect roleplay.turn frame=" + n(R::turnShown) + "\n");
    EXPECT_EQ(capture(course), "capture=off\n");
    // The same bound turned from samples into frames, one to a tick. The division drops any
    // remainder, so the checks leave a margin on both sides: if it gave 90, page 41 would still
    // show after 88 ticks and page 42 after 91.
    const int ticks = int(turnBound(course, 41) / course.stage().library().samplesPerFrame());
    course.run("tick " + n(ticks - 2) + "\n");
    EXPECT_EQ(course.frame(N::sentenceStrip), 41);
    course.run("tick 3\n");
    EXPECT_EQ(course.frame(N::sentenceStrip), 42);
    EXPECT_EQ(course.course().rolePlayStatus().takes, 0u);
}

// Each turn is answered by a take of its own length; played back, the
// partner's lines come from the tracks and every take is heard in its
// line's place, whole and in order, with the strip on its page.
TEST(RolePlay, PlayBackPutsEachTakeInPlaceOfTheLearnersLineInOrder) {
    CourseRun course;
    onLesson(course, 8);
    startRolePlay(course, 2);
    // The microphone's samples are numbered on from 1 across all turns, so a take is known by its
    // first and last value. If turns came on pages 216 and 218, the takes would hold 1 to 1216 and
    // 1217 to 2434.
    std::map<int, std::pair<int, int>> samplesOf;  // page → first and last sample value
    int delivered = 0;
    walkLesson(course, 8, 2, [&](int page) {
        // A different length for each page, so a take played in another line's place would show in
        // the frame count too.
        const int length = 1000 + page;
        course.run("mic " + n(length) + "\nclick roleplay.done\n");
        samplesOf[page] = {delivered + 1, delivered + length};
        delivered += length;
    });
    ASSERT_FALSE(samplesOf.empty());
    course.run("click roleplay.playback\n");
    EXPECT_SCRIPT(course, "expect roleplay frame=" + n(R::playingBack) +
                              "\nexpect roleplay.message frame=" + n(R::messagePlayingBack) + "\n");
    for (int page = 215; page <= 232; ++page) {
        SCOPED_TRACE("page " + n(page));
        ASSERT_EQ(course.frame(N::sentenceStrip), page);
        if (auto take = samplesOf.find(page); take != samplesOf.end()) {
            EXPECT_EQ(tracksHeard(course), "");
            EXPECT_SCRIPT(course, "expect roleplay.turn frame=" + n(R::turnShown) + "\n");
            const auto [first, last] = take->second;
            // Asks for more than any take holds, the longest possible being 1232 samples, so the
            // count returned is the whole take. Draining it is also what moves the strip on, as
            // nothing else runs before the next page is checked.
            EXPECT_EQ(course.run("out 100000"),
                      "out frames=" + n(last - first + 1) + " first=" + n(first) + " last=" + n(last) + " mono=yes\n");
        } else {
            // A partner's line comes from its track, so the take output must be silent until the
            // line is over.
            EXPECT_EQ(course.run("out 100"), "out frames=0\n");
            EXPECT_EQ(tracksHeard(course), "mysound3 ");
            partnerSpeaks(course, page);
        }
    }
    EXPECT_SCRIPT(course, "expect roleplay frame=" + n(R::finished) + "\n");
    EXPECT_EQ(course.course().rolePlayStatus().takes, samplesOf.size()) << "the takes stay for another play back";
}

TEST(RolePlay, AgainForgetsTheTakesAndStartsFromTheFirstLine) {
    CourseRun course;
    onLesson(course, 8);
    startRolePlay(course, 1);
    // Ten samples a turn are enough, since all that matters here is that takes exist before Again
    // is clicked.
    walkLesson(course, 8, 1, [&](int) { course.run("mic 10\nclick roleplay.done\n"); });
    ASSERT_EQ(course.frame(N::rolePlay), R::finished);
    course.run("click roleplay.again\n");
    // Again keeps the chosen part but not the takes. It goes straight to running without the
    // chooser, and as page 215 is this part's own line, recording is on at once.
    EXPECT_EQ(course.course().rolePlayStatus().takes, 0u);
    EXPECT_EQ(course.course().rolePlayStatus().phase, roleplay::Phase::Running);
    EXPECT_EQ(course.frame(N::sentenceStrip), 215);
    EXPECT_EQ(capture(course), "capture=on\n") << "page 215 is the first speaker's";
}

TEST(RolePlay, StartWaitsForAPartToBeChosen) {
    CourseRun course;
    onLesson(course, 3);
    // Start is clicked with no part chosen: the click must do nothing, leaving the chooser open
    // and the button in its off state.
    course.run("click roleplayb\nclick roleplay.start\n");
    EXPECT_SCRIPT(course, "expect roleplay frame=" + n(R::choosing) +
                              "\nexpect roleplay.start frame=" + n(R::startOff) +
                              "\nexpect roleplay.part1.face label=l3man1\nexpect roleplay.part2.face label=l3man2\n");
    // Choosing one part marks it, leaves the other plain and makes Start ready, but does not yet
    // begin the role play.
    course.run("click roleplay.part1\n");
    EXPECT_SCRIPT(course, "expect roleplay.start frame=" + n(R::startReady) + "\nexpect roleplay.part1 frame=" +
                              n(R::partChosen) + "\nexpect roleplay.part2 frame=" + n(R::partPlain) + "\n");
}

}  // namespace
