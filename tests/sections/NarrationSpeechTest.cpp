// The grammar narration as a learner hears it, measured from the package's
// sounds: each page's stretch is filled with speech and with pauses for
// repeating, has no long silence until the page is about to turn, and
// keeps its speech off the page-advance frames. Then whole lessons run by
// themselves from the start control: whenever the teacher is heard, the
// page shown is the page being explained.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "Sections.h"
#include "tools/coursec/audio/OggVorbis.h"

namespace sectionstest {
namespace {

constexpr double rate = 44100;
constexpr int samplesPerFrame = 1470;
constexpr std::size_t window = 441;  // 10 ms
// Quieter than this is silence; speech is levelled far above it.
constexpr float silence = 0.01f;
// A pause shorter than this is part of speaking (a comma, a stop).
constexpr double breath = 0.25;

struct Gap {
    double from, to;  // seconds from the start of the clip's sound
    double length() const { return to - from; }
};

// The clip's sound as speech and silence, by 10 ms windows.
struct HeardClip {
    std::vector<bool> speech;
    bool speechAt(double seconds) const {
        const auto i = std::size_t(seconds * rate) / window;
        return i < speech.size() && speech[i];
    }
    bool speechIn(double from, double to) const {
        for (double t = std::max(0.0, from); t < to; t += 0.01)
            if (speechAt(t)) return true;
        return false;
    }
    // The silences of at least a breath within [from, to).
    std::vector<Gap> gaps(double from, double to) const {
        std::vector<Gap> out;
        double start = -1;
        for (double t = from; t < to; t += 0.01) {
            if (!speechAt(t)) {
                if (start < 0) start = t;
            } else if (start >= 0) {
                if (t - start >= breath) out.push_back({start, t});
                start = -1;
            }
        }
        if (start >= 0 && to - start >= breath) out.push_back({start, to});
        return out;
    }
};

const HeardClip& heard(std::string_view clip) {
    static std::map<std::string, HeardClip, std::less<>> clips;
    if (auto it = clips.find(clip); it != clips.end()) return it->second;
    const auto file = std::filesystem::path(COURSE_TEST_PACKAGE) / "sounds" / ("grammar." + std::string(clip) + ".ogg");
    const auto samples = coursec::readOggVorbis(file);
    HeardClip h;
    for (std::size_t at = 0; at + window <= samples.size(); at += window) {
        double sum = 0;
        for (std::size_t k = at; k < at + window; ++k) sum += double(samples[k]) * samples[k];
        h.speech.push_back(std::sqrt(sum / window) > silence);
    }
    return clips.emplace(std::string(clip), std::move(h)).first->second;
}

// Seconds into the clip's sound where frame f begins (the sound starts on 2).
double secondsAt(int frame) { return double(frame - 2) * samplesPerFrame / rate; }

// How many of a page's lines the learner repeats, with a pause after them
// before the teacher goes on, from the authored lessons.
int repeatPauses(const nlohmann::json& lines) {
    int n = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].is_object() && lines[i].contains("repeat")) ++n;
    return n;
}

nlohmann::json authored(const std::string& file) {
    std::ifstream in(std::filesystem::path(COURSE_FOLDER) / "grammar" / file);
    return nlohmann::json::parse(in);
}

struct Stretch {
    std::string clip, name;
    int first, end;  // frames: speech from `first`, the page turns (or the clip stops) on `end`
    int repeats;
};

std::vector<Stretch> stretches() {
    std::vector<Stretch> out;
    CourseRun course;
    for (const auto& b : L::boards) {
        const auto lesson = authored("lesson" + n(b.lesson) + ".json");
        for (int page = 2; page <= b.pages; ++page) {
            const int first = page == 2 ? 2 : labelFrame(course, b.lesson, page);
            const int end = page < b.pages ? b.advance[std::size_t(page - 2)] : b.finalStop;
            out.push_back({std::string(b.narration), "lesson " + n(b.lesson) + " page " + n(page), first, end,
                           repeatPauses(lesson["pages"][std::size_t(page - 2)]["narration"])});
        }
    }
    const auto review = authored("review.json");
    for (const auto& spare : L::spareNarrations) {
        std::vector<int> turns = {2};
        for (int f : spare.advance)
            if (f) turns.push_back(f);
        turns.push_back(spare.finalStop);
        for (std::size_t i = 0; i + 1 < turns.size(); ++i)
            out.push_back({std::string(spare.clip), std::string(spare.clip) + " section " + n(int(i) + 1), turns[i],
                           turns[i + 1], repeatPauses(review[std::string(spare.clip)][i])});
    }
    return out;
}

TEST(NarrationSpeech, EveryStretchIsFilledWithoutLongSilencesAndEndsBeforeItsPageTurns) {
    for (const auto& s : stretches()) {
        SCOPED_TRACE(s.name);
        const HeardClip& clip = heard(s.clip);
        const double from = secondsAt(s.first), to = secondsAt(s.end), length = to - from;
        EXPECT_TRUE(clip.speechIn(from, to)) << "nothing is said";
        // Nothing said runs into the frame that turns the page, or starts
        // on it.
        EXPECT_FALSE(clip.speechIn(to - 0.04, to + 0.1)) << "speech crosses the page-advance frame";
        const double quietFrom = to - 6;
        auto gaps = clip.gaps(from, to);
        for (const Gap& g : gaps)
            EXPECT_LE(std::min(g.to, quietFrom) - g.from, 4.0) << "a silence from " << g.from - from << " s";
        if (length <= 10) continue;
        double spoken = length;
        for (const Gap& g : gaps) spoken -= g.length();
        // The pauses for repeating are the longest silences before the end.
        std::vector<double> inner;
        for (const Gap& g : gaps)
            if (g.to < to - 0.05) inner.push_back(g.length());
        std::sort(inner.rbegin(), inner.rend());
        double repeating = 0;
        for (std::size_t i = 0; i < inner.size() && int(i) < s.repeats; ++i) repeating += std::min(inner[i], 3.5);
        EXPECT_GE((spoken + repeating) / length, 0.6)
            << "speech " << spoken << " s and repeating " << repeating << " s of " << length << " s";
    }
}

TEST(NarrationSpeech, ALessonRunByItselfShowsEachPageWhileItIsExplained) {
    for (const auto& b : L::boards) {
        SCOPED_TRACE("lesson " + n(b.lesson));
        const HeardClip& clip = heard(b.narration);
        CourseRun course;
        course.run(openLessons(b.lesson) + "click " + startg(b.lesson));
        std::vector<int> pagesHeard;
        const std::string narration = narrationOf(b.lesson);
        while (course.at(narration).playing()) {
            const int frame = course.frame(narration), page = course.frame(N::board(b.lesson));
            // The page whose stretch holds this frame of the speech.
            int explained = 2;
            for (int p = 3; p <= b.pages; ++p)
                if (frame > b.advance[std::size_t(p - 3)]) explained = p;
            if (clip.speechIn(secondsAt(frame), secondsAt(frame + 1))) {
                ASSERT_EQ(page, explained) << "speech of frame " << frame;
                ASSERT_NE(narrationHeard(course), "") << "frame " << frame << " is not heard";
                if (pagesHeard.empty() || pagesHeard.back() != page) pagesHeard.push_back(page);
            }
            course.run("tick 7");
        }
        std::vector<int> everyPage;
        for (int p = 2; p <= b.pages; ++p) everyPage.push_back(p);
        EXPECT_EQ(pagesHeard, everyPage);
        EXPECT_EQ(course.frame(narration), b.finalStop);
    }
}

}  // namespace
}  // namespace sectionstest
