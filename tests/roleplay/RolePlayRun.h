#pragma once
// What the role play tests share: a course on the main screen with the
// chooser open for a lesson, and the steps of a role play as script lines.

#include <string>

#include "CourseRun.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "content/Sentences.h"

namespace roleplaytest {

using coursetest::CourseRun;
using coursetest::n;
namespace N = content::names;
namespace L = content::layout;
namespace R = content::layout::rolePlay;

// The main screen with lesson `lesson` chosen; its first sentence has been
// spoken to its end.
inline void onLesson(CourseRun& course, int lesson) {
    course.run("tick 202\nclick lessonmovie.*.lesson" + n(lesson) + "\n");
    course.speakToEnd(L::lessons[std::size_t(lesson - 1)].firstPage);
}

inline void startRolePlay(CourseRun& course, int part) {
    course.run("click roleplayb\nclick roleplay.part" + n(part) + "\nclick roleplay.start\n");
}

// The speaker label that part `part` of lesson `lesson` plays: the lesson's
// labels in the order the speaker pictures list them.
inline std::string partSpeaker(int lesson, int part) {
    const std::string prefix = "l" + n(lesson);
    int seen = 0;
    for (auto label : L::speakerLabels) {
        const std::string s(label);
        if (s.rfind(prefix, 0) == 0 && (s[prefix.size()] == 'm' || s[prefix.size()] == 'w') && ++seen == part) return s;
    }
    return {};
}

// The model length of page `page` plus the turn's allowance, in samples.
inline std::int64_t turnBound(CourseRun& course, int page) {
    const auto span = course.span(page);
    return std::int64_t(span.cueFrame - span.labelFrame) * course.stage().library().samplesPerFrame() +
           R::turnAllowance;
}

// What `print sound` shows besides the music: the tracks heard.
inline std::string tracksHeard(CourseRun& course) {
    std::string heard;
    std::istringstream lines(course.run("print sound"));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("sound mysound", 0) == 0) heard += line.substr(6, line.find(' ', 6) - 6) + " ";
    return heard;
}

inline std::string capture(CourseRun& course) {
    const std::string mic = course.run("print mic");
    return mic.substr(mic.find("capture="));
}

// The partner's line on the page shown is spoken to its end, and the pause
// between lines passes.
inline void partnerSpeaks(CourseRun& course, int page) {
    course.speakToEnd(page);
    course.run("tick " + n(R::pauseBetweenLines + 1) + "\n");
}

}  // namespace roleplaytest
