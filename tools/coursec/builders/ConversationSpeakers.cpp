/*
 * Resolves a speaker label by searching the lessons in order, and cuts the full name to one word
 * for display. speakerName goes through speakerOf, so an undeclared label throws there first.
 */
#include "tools/coursec/builders/ConversationSpeakers.h"

#include <stdexcept>

namespace coursec::conversation {

const Speaker& speakerOf(const CourseData& course, const std::string& label) {
    // When several lessons declare the label, the first one wins. The returned reference points
    // into the course.
    for (const auto& lesson : course.lessons)
        if (auto it = lesson.speakers.find(label); it != lesson.speakers.end()) return it->second;
    throw std::runtime_error((course.folder / "lessons").string() + ": no lesson declares the speaker \"" + label +
                             "\" under \"speakers\"");
}

std::string speakerName(const CourseData& course, const std::string& label) {
    const std::string& name = speakerOf(course, label).name;
    // Leading spaces are skipped, so "  Ann Lee" gives "Ann".
    const auto start = name.find_first_not_of(' ');
    if (start == std::string::npos)
        throw std::runtime_error((course.folder / "lessons").string() + ": the speaker \"" + label + "\" has no name");
    const auto end = name.find(' ', start);
    return name.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace coursec::conversation
