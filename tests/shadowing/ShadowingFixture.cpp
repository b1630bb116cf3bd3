/*
 * Looks up a page's model in the loaded course and builds the `expect` lines and filtered sound
 * listing that the shadowing tests compare against.
 */
#include "Shadowing.h"

#include <algorithm>
#include <sstream>

#include "content/Contour.h"

namespace shadowingtest {

// A missing clip fails the expectation but still returns, with only `voice` set and the numbers 0.
Model modelOf(CourseRun& course, int page, bool slow) {
    Model m;
    m.voice = N::modelVoice(L::trackOfPage(page), slow);
    const clips::Clip* clip = course.at(m.voice).get();
    EXPECT_NE(clip, nullptr) << m.voice;
    if (!clip) return m;
    const clips::Symbol& symbol = clip->symbol();
    m.label = symbol.frameOfLabel(L::sentenceLabel(page)).value_or(0);
    const auto* ends = symbol.marked(S::endMark);
    EXPECT_NE(ends, nullptr);
    if (ends) {
        // Takes the first end mark strictly after the label, so the marks must ascend: label 120
        // with marks 80, 120 and 200 gives 200.
        auto end = std::upper_bound(ends->begin(), ends->end(), m.label);
        m.end = end == ends->end() ? 0 : *end;
    }
    const auto& texts = course.stage().library().texts;
    auto text = texts.find(N::modelContour(page, slow));
    EXPECT_NE(text, texts.end());
    // Text that does not decode leaves `samples` at 0 without failing here.
    if (text != texts.end())
        if (auto contour = content::decodeContour(text->second)) m.samples = contour->samples;
    return m;
}

std::string voicesResting() {
    std::string s;
    for (int t = 0; t < 4; ++t)
        for (bool slow : {false, true}) s += "expect " + N::modelVoice(t, slow) + " frame=1 playing=no\n";
    return s;
}

std::string faces(std::string_view active, bool haveTake) {
    std::string s;
    for (auto control : N::shadowControls) {
        int face = control == active ? S::faceActive : S::faceRest;
        // Being active wins over having no take, so Compare shows its off face only at rest.
        if (control == N::shadowCompare && !haveTake && control != active) face = S::faceOff;
        s += "expect " + std::string(control) + " frame=" + n(face) + " playing=no\n";
    }
    return s;
}

std::string heardBesidesMusic(CourseRun& course) {
    std::istringstream all(course.run("print sound"));
    std::string line, heard;
    // getline strips the newline, so it is put back; with music alone the result is empty.
    while (std::getline(all, line))
        if (line.find(N::music) == std::string::npos) heard += line + "\n";
    return heard;
}

}  // namespace shadowingtest
