/*
 * Reads the authored JSON files into a CourseData and checks them against the layout tables
 * compiled into the program. loadCourse() takes the ten lessons first, then the track openings,
 * the quiz and the about text, while page() later finds a page by its number across lessons. The
 * first problem ends the load with an exception that names the file, so a caller gets either a
 * complete course or none.
 */
#include "tools/coursec/CourseData.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "content/Layouts.h"

namespace coursec {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Never returns, which is why readJson() needs no return after its catch and the checks below can
// go straight on to use what they tested.
[[noreturn]] void fail(const fs::path& file, const std::string& what) {
    throw std::runtime_error(file.string() + ": " + what);
}

json readJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(file, "is missing");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return json::parse(text.str());
    } catch (const json::parse_error& e) {
        fail(file, std::string("is not valid JSON: ") + e.what());
    }
}

// Tests for the key before using it, because indexing a const json object with a missing key is
// undefined. An empty string passes; callers that need words check for that themselves.
std::string text(const json& j, const char* key, const fs::path& file) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_string()) fail(file, std::string("no text \"") + key + "\"");
    return j[key].get<std::string>();
}

// Pads to two digits: 3 gives lesson03.json and 10 gives lesson10.json. Lessons and vocabulary use
// the same names in different folders.
std::string lessonFile(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "lesson%02d.json", n);
    return name;
}

// n counts from 1 and must have an entry in the layout table, which is indexed before anything is
// checked.
LessonData readLesson(const fs::path& folder, int n) {
    const auto& layout = content::layout::lessons[n - 1];
    const fs::path file = folder / "lessons" / lessonFile(n);
    const json j = readJson(file);
    LessonData lesson;
    lesson.number = n;
    lesson.title = text(j, "title", file);
    lesson.heading = text(j, "heading", file);
    // Speakers are optional: without such an object the map stays empty. A speaker that is listed
    // needs both a name and a gender.
    if (j.contains("speakers") && j["speakers"].is_object())
        for (const auto& [label, s] : j["speakers"].items())
            lesson.speakers[label] = Speaker{text(s, "name", file), text(s, "gender", file)};
    if (!j.contains("pages") || !j["pages"].is_array()) fail(file, "no \"pages\" list");
    // The number the next page must carry. It starts at the lesson's first page in the layout and
    // grows by one per page, so a gap, a repeat or a swapped pair fails at the first page out of
    // place.
    int expected = layout.firstPage;
    for (const auto& p : j["pages"]) {
        Page page;
        if (!p.contains("page") || !p["page"].is_number_integer()) fail(file, "a page has no number");
        page.number = p["page"].get<int>();
        if (page.number != expected)
            fail(file, "page " + std::to_string(page.number) + " where page " + std::to_string(expected) + " belongs");
        page.speaker = text(p, "speaker", file);
        page.text = text(p, "text", file);
        // The layout also fixes who speaks each page, so the file must agree with it word for
        // word.
        if (page.speaker != content::layout::speakerOfPage(page.number))
            fail(file, "page " + std::to_string(page.number) + " is spoken by \"" + page.speaker + "\", not \"" +
                           std::string(content::layout::speakerOfPage(page.number)) + "\"");
        if (page.text.empty()) fail(file, "page " + std::to_string(page.number) + " has no text");
        lesson.pages.push_back(std::move(page));
        ++expected;
    }
    // Catches a list that is too short or too long, which the loop lets through. If a lesson spans
    // pages 5 to 8 and the file stops at 7, expected is 8 rather than 9 and the message says it
    // ends on page 7.
    if (expected != layout.lastPage + 1)
        fail(file, "ends on page " + std::to_string(expected - 1) + ", not " + std::to_string(layout.lastPage));

    const fs::path vocFile = folder / "vocabulary" / lessonFile(n);
    const json v = readJson(vocFile);
    if (!v.contains("entries") || !v["entries"].is_array()) fail(vocFile, "no \"entries\" list");
    for (const auto& e : v["entries"])
        lesson.vocabulary.push_back({text(e, "word", vocFile), text(e, "pos", vocFile), text(e, "meaning", vocFile)});
    if (lesson.vocabulary.empty()) fail(vocFile, "holds no words");
    return lesson;
}

}  // namespace

// Page numbers run on across lessons, so the lesson's first page is subtracted to get an index: in
// a lesson that starts at page 5, page 7 is at index 2. An index outside either list throws
// std::out_of_range.
const Page& CourseData::page(int number) const {
    const int lesson = content::layout::lessonOfPage(number);
    const auto& l = lessons.at(lesson - 1);
    return l.pages.at(number - content::layout::lessons[lesson - 1].firstPage);
}

CourseData loadCourse(const fs::path& folder) {
    CourseData course;
    course.folder = folder;
    for (int n = 1; n <= 10; ++n) course.lessons[n - 1] = readLesson(folder, n);
    const fs::path tracksFile = folder / "tracks.json";
    const json t = readJson(tracksFile);
    if (!t.contains("openings") || !t["openings"].is_array() || t["openings"].size() != 3)
        fail(tracksFile, "needs three \"openings\", one for each of the first three tracks");
    for (const auto& o : t["openings"]) {
        if (!o.is_string()) fail(tracksFile, "an opening is not a text");
        course.trackOpenings.push_back(o.get<std::string>());
    }
    const fs::path quizFile = folder / "quiz.json";
    const json q = readJson(quizFile);
    if (!q.contains("items") || !q["items"].is_array()) fail(quizFile, "no \"items\" list");
    for (const auto& item : q["items"]) {
        QuizItem i;
        if (!item.contains("item") || !item["item"].is_number_integer()) fail(quizFile, "an item has no number");
        i.number = item["item"].get<int>();
        // The type is tested before the value is read, since get<int>() throws the library's own
        // exception on a text, without the file's name.
        if (!item.contains("lesson") || !item["lesson"].is_number_integer() || item["lesson"].get<int>() < 1 ||
            item["lesson"].get<int>() > 6)
            fail(quizFile, "item " + std::to_string(i.number) + " names no grammar lesson 1 … 6");
        i.lesson = item["lesson"].get<int>();
        i.instruction = text(item, "instruction", quizFile);
        i.prompt = text(item, "prompt", quizFile);
        i.answer = text(item, "answer", quizFile);
        course.quiz.push_back(std::move(i));
    }
    // The quiz pages that hold an item, in page order; a zero marks a page without one. The file
    // must list the same items in the same order.
    std::vector<int> expected;
    for (int item : content::layout::quiz::itemOnPage)
        if (item) expected.push_back(item);
    // Comparing the sizes first keeps the index into course.quiz within range in the loop below.
    if (course.quiz.size() != expected.size()) fail(quizFile, "needs " + std::to_string(expected.size()) + " items");
    for (std::size_t k = 0; k < expected.size(); ++k)
        if (course.quiz[k].number != expected[k])
            fail(quizFile, "item " + std::to_string(course.quiz[k].number) + " where item " +
                               std::to_string(expected[k]) + " belongs");
    if (!q.contains("headings") || !q["headings"].is_object()) fail(quizFile, "no \"headings\"");
    for (int page = 1; page <= content::layout::quiz::pages; ++page) {
        // Only pages without an item need a heading. JSON keys are texts, so page 4 is looked up
        // as "4".
        if (content::layout::quiz::itemOnPage[std::size_t(page - 1)]) continue;
        const std::string at = std::to_string(page);
        if (!q["headings"].contains(at) || !q["headings"][at].is_object()) fail(quizFile, "no heading for page " + at);
        const json& h = q["headings"][at];
        course.quizHeadings[page] = {text(h, "title", quizFile), text(h, "note", quizFile)};
    }
    if (!q.contains("groups") || !q["groups"].is_array() || q["groups"].size() != 3)
        fail(quizFile, "needs three \"groups\", one name for each group of items");
    for (const auto& g : q["groups"]) {
        // A group's name may not be empty, whereas an empty track opening is accepted above.
        if (!g.is_string() || g.get<std::string>().empty()) fail(quizFile, "a group's name is not a text");
        course.quizGroups.push_back(g.get<std::string>());
    }

    const fs::path aboutFile = folder / "about.json";
    const json a = readJson(aboutFile);
    course.about = {text(a, "name", aboutFile), text(a, "version", aboutFile), text(a, "holds", aboutFile),
                    text(a, "privacy", aboutFile)};
    return course;
}

}  // namespace coursec
