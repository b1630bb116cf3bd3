/*
 * Loads the authored grammar texts from JSON and checks them against the board layouts, so that
 * later build steps can rely on their shape. loadGrammar reads one lesson file for each board and
 * then the review file; each page goes through readPage, which hands its spoken lines to
 * readSpoken. The first problem found throws through Where::fail, so a caller gets a whole course
 * or none. markedPieces and plainText split texts at their braces and make no checks of their own.
 */
#include "tools/coursec/builders/GrammarLessons.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "content/Layouts.h"
#include "tools/coursec/audio/JsonFile.h"

namespace coursec::grammar {

namespace fs = std::filesystem;
namespace L = content::layout;
using nlohmann::json;

namespace {

// Where in the course a problem is, for the one message that names it.
struct Where {
    fs::path file;
    std::string part;  // "page 3", "section 2"; empty for the whole file

    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("grammar " + file.string() + (part.empty() ? "" : ", " + part) + ": " + what);
    }
};

std::string textOf(const json& j, const char* key, const Where& at) {
    // The order matters: operator[] on a const json object needs the key to exist, so contains()
    // is asked first.
    if (!j.is_object() || !j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
        at.fail(std::string("no text \"") + key + "\"");
    return j[key].get<std::string>();
}

// A marked text must open and close its braces in turn, never nested.
std::string checkedMarks(const std::string& text, const Where& at) {
    // One flag is enough because nesting is refused: "{a} or {b}" flips it four times and ends
    // closed, while "{a{b}}" fails at its second opening brace.
    bool open = false;
    for (char c : text) {
        if (c == '{' && open) at.fail("\"" + text + "\" opens a brace inside a brace");
        if (c == '}' && !open) at.fail("\"" + text + "\" closes a brace it never opened");
        if (c == '{' || c == '}') open = !open;
    }
    if (open) at.fail("\"" + text + "\" leaves a brace open");
    return text;
}

std::vector<SpokenLine> readSpoken(const json& j, const Where& at) {
    if (!j.is_array() || j.empty()) at.fail("no spoken lines");
    std::vector<SpokenLine> lines;
    for (const auto& line : j) {
        SpokenLine spoken;
        if (line.is_string()) {
            spoken.text = line.get<std::string>();
        } else if (line.is_object() && line.size() == 1 && line.contains("repeat") && line["repeat"].is_string()) {
            spoken.text = line["repeat"].get<std::string>();
            spoken.repeat = true;
        } else {
            at.fail("a spoken line is neither a text nor {\"repeat\": text}");
        }
        if (spoken.text.empty()) at.fail("a spoken line is empty");
        // Spoken text goes into the speech jobs exactly as written, so marks meant for drawing are
        // refused here.
        if (spoken.text.find_first_of("{}") != std::string::npos)
            at.fail("\"" + spoken.text + "\" is spoken with braces");
        lines.push_back(std::move(spoken));
    }
    return lines;
}

BoardPage readPage(const json& j, const Where& at) {
    static const std::vector<std::string> known = {"heading", "rule", "table", "examples", "mistake", "narration"};
    if (!j.is_object()) at.fail("is not an object");
    // An unknown key is an error, so a misspelt optional field such as "exampels" cannot quietly
    // drop its content.
    for (const auto& [key, value] : j.items())
        if (std::find(known.begin(), known.end(), key) == known.end()) at.fail("unknown field \"" + key + "\"");
    BoardPage page;
    page.heading = checkedMarks(textOf(j, "heading", at), at);
    page.rule = checkedMarks(textOf(j, "rule", at), at);
    if (j.contains("table")) {
        if (!j["table"].is_array() || j["table"].empty()) at.fail("\"table\" is not a list of rows");
        for (const auto& row : j["table"]) {
            if (!row.is_array() || row.empty()) at.fail("a table row is not a list of cells");
            std::vector<std::string> cells;
            for (const auto& cell : row) {
                if (!cell.is_string()) at.fail("a table cell is not a text");
                cells.push_back(checkedMarks(cell.get<std::string>(), at));
            }
            // The first row sets the width for the rest; it has nothing to be compared with, and
            // front() must not be called on an empty table.
            if (!page.table.empty() && cells.size() != page.table.front().size())
                at.fail("table rows differ in length");
            page.table.push_back(std::move(cells));
        }
    }
    if (j.contains("examples")) {
        if (!j["examples"].is_array() || j["examples"].size() > 4) at.fail("\"examples\" is not a list of up to four");
        for (const auto& e : j["examples"]) {
            if (!e.is_string() || e.get<std::string>().empty()) at.fail("an example is not a text");
            const std::string example = checkedMarks(e.get<std::string>(), at);
            if (example.find('{') == std::string::npos) at.fail("\"" + example + "\" marks no taught form");
            page.examples.push_back(example);
        }
    }
    if (j.contains("mistake")) {
        const auto& m = j["mistake"];
        page.mistake = Mistake{textOf(m, "wrong", at), textOf(m, "right", at)};
        if (page.mistake.wrong == page.mistake.right) at.fail("the mistake is its own correction");
    }
    // A missing field is passed on as a null value, which readSpoken rejects as having no spoken
    // lines; narration is therefore required.
    page.narration = readSpoken(j.contains("narration") ? j["narration"] : json(), at);
    return page;
}

GrammarLesson readLesson(const fs::path& folder, const L::Board& board) {
    const Where file{folder / ("lesson" + std::to_string(board.lesson) + ".json"), ""};
    const json j = readJsonFile(file.file, "grammar");
    // The number inside must agree with the one in the file name, which catches a lesson copied
    // under another name.
    if (!j.is_object() || !j.contains("lesson") || j["lesson"] != board.lesson)
        file.fail("\"lesson\" is not " + std::to_string(board.lesson));
    GrammarLesson lesson;
    lesson.lesson = board.lesson;
    if (!j.contains("covers") || !j["covers"].is_array() || j["covers"].empty() || j["covers"].size() > 4)
        file.fail("\"covers\" is not a list of one to four topics");
    for (const auto& c : j["covers"]) {
        if (!c.is_string() || c.get<std::string>().empty()) file.fail("a topic in \"covers\" is not a text");
        lesson.covers.push_back(c.get<std::string>());
    }
    // The title page has no entry here, so a board of 6 pages needs 5 entries.
    if (!j.contains("pages") || !j["pages"].is_array() || int(j["pages"].size()) != board.pages - 1)
        file.fail("\"pages\" must list pages 2 to " + std::to_string(board.pages) + " of the board");
    int number = 2;
    for (const auto& p : j["pages"]) {
        lesson.pages.push_back(readPage(p, Where{file.file, "page " + std::to_string(number)}));
        ++number;
    }
    return lesson;
}

std::vector<SpokenReview> readReviews(const fs::path& folder) {
    const Where file{folder / "review.json", ""};
    const json j = readJsonFile(file.file, "grammar");
    if (!j.is_object()) file.fail("is not an object of narration clips");
    std::vector<SpokenReview> reviews;
    for (const auto& spare : L::spareNarrations) {
        const std::string clip(spare.clip);
        if (!j.contains(clip) || !j[clip].is_array()) file.fail("no sections for \"" + clip + "\"");
        // Zero entries in advance are skipped. Frames 100 and 250 followed by a zero make 3
        // stretches, the same count that stretchesOf gets from sparePlan's advances.
        std::size_t stretches = 1;
        for (int f : spare.advance)
            if (f) ++stretches;
        if (j[clip].size() != stretches)
            file.fail("\"" + clip + "\" needs " + std::to_string(stretches) + " sections, one per stretch");
        SpokenReview review{clip, {}};
        int n = 1;
        for (const auto& section : j[clip])
            review.sections.push_back(readSpoken(section, Where{file.file, clip + " section " + std::to_string(n++)}));
        reviews.push_back(std::move(review));
    }
    // Each spare clip was found above, so with distinct clip names an equal count leaves no room
    // for an extra key.
    if (j.size() != reviews.size()) file.fail("holds a clip that is not a spare narration");
    return reviews;
}

}  // namespace

// Lessons keep the order of L::boards. The narration looks them up as lesson number minus one, so
// that table must run from lesson 1 without gaps.
GrammarCourse loadGrammar(const fs::path& courseFolder) {
    const fs::path folder = courseFolder / "grammar";
    GrammarCourse course;
    for (const auto& board : L::boards) course.lessons.push_back(readLesson(folder, board));
    course.reviews = readReviews(folder);
    return course;
}

// Each brace starts a new piece, which is what puts taught forms at odd indexes: "She {is} here"
// gives "She ", "is" and " here". A text that begins with a brace gets an empty piece 0, so the
// rule still holds, and an empty text gives one empty piece.
std::vector<std::string> markedPieces(const std::string& marked) {
    std::vector<std::string> pieces(1);
    for (char c : marked) {
        if (c == '{' || c == '}') pieces.emplace_back();
        else pieces.back() += c;
    }
    return pieces;
}

std::string plainText(const std::string& marked) {
    std::string out;
    for (const auto& piece : markedPieces(marked)) out += piece;
    return out;
}

}  // namespace coursec::grammar
