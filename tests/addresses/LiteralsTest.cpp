// No literal label, frame number or instance name outside content/: the
// parts of the course and the content compiler reach every clip, label and
// frame through the names of content/Names.h and content/Layouts.h, which
// the clip table ties together. A literal here would be a second spelling
// of the course's shape, free to drift from the first.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/ClipTable.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> checkedFolders = {"shell",     "conversation", "grammar",     "practice",
                                                 "shadowing", "roleplay",     "recognition", "tools/coursec"};

// Every instance name and label that the clip table declares.
std::set<std::string> addressedWords() {
    std::set<std::string> words;
    for (const auto& spec : content::clipTable()) {
        std::string_view path = spec.path;
        for (std::size_t start = 0; start <= path.size();) {
            const std::size_t cut = std::min(path.find('.', start), path.size());
            const std::string part(path.substr(start, cut - start));
            if (part != "*" && part != "root") words.insert(part);
            start = cut + 1;
        }
        for (const auto& label : spec.labels) words.insert(label.name);
    }
    return words;
}

// Whether `literal`, followed by `+` in the source, starts a word that is
// an addressed name with a number after it ("movieClip_" + k).
bool prefixOfNumbered(const std::string& literal, const std::set<std::string>& words) {
    if (literal.empty()) return false;
    for (auto it = words.lower_bound(literal); it != words.end() && it->rfind(literal, 0) == 0; ++it) {
        const std::string rest = it->substr(literal.size());
        if (!rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos) return true;
    }
    return false;
}

// The source with comments blanked out, lines kept.
std::string withoutComments(const std::string& text) {
    std::string out = text;
    bool inString = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (inString) {
            if (out[i] == '\\') ++i;
            else if (out[i] == '"') inString = false;
            continue;
        }
        if (out[i] == '"' && (i == 0 || out[i - 1] != '\'')) inString = true;
        else if (out.compare(i, 2, "//") == 0)
            while (i < out.size() && out[i] != '\n') out[i++] = ' ';
        else if (out.compare(i, 2, "/*") == 0) {
            for (; i < out.size() && out.compare(i, 2, "*/") != 0; ++i)
                if (out[i] != '\n') out[i] = ' ';
            if (i < out.size()) out[i] = out[i + 1] = ' ';
        }
    }
    return out;
}

// Literals that only share their spelling with an addressed name.
struct Exemption {
    const char* file;
    const char* literal;
    const char* why;
};
const Exemption exemptions[] = {
    {"tools/coursec/builders/GrammarLessons.cpp", "lesson", "the grammar lessons' file names, lessonN.json"},
    {"tools/coursec/builders/GrammarLessons.cpp", "grammar", "the folder of the grammar lessons in the course"},
    {"tools/coursec/builders/GrammarLessons.cpp", "right", "a field of a grammar lesson's file"},
    {"tools/coursec/audio/MusicScore.cpp", "score", "a field of the music's file"},
    {"tools/coursec/audio/MusicScore.cpp", "start", "a field of the music's file"},
    {"recognition/Recogniser.cpp", "who", "a word of the recogniser's grammar"},
    {"recognition/Recogniser.cpp", "w", "the recogniser's name for a slot's word"},
    {"tools/coursec/CourseData.cpp", "vocabulary", "the folder of the vocabulary in the course"},
    {"tools/coursec/builders/GrammarBoards.cpp", "s1", "a note on a board, which nothing addresses"},
    {"tools/coursec/builders/GrammarBoards.cpp", "s2", "a note on a board, which nothing addresses"},
    {"tools/coursec/builders/GrammarBoards.cpp", "s3", "a note on a board, which nothing addresses"},
    {"tools/coursec/builders/GrammarBoards.cpp", "s4", "a note on a board, which nothing addresses"},
    {"tools/coursec/builders/", "L", "a line command of drawn path data"},
};

bool isExempt(const std::string& where, const std::string& literal) {
    for (const auto& e : exemptions)
        if (where.rfind(e.file, 0) == 0 && literal == e.literal) return true;
    return false;
}

struct Finding {
    std::string where, what;
};

std::vector<Finding> findingsIn(const fs::path& file, const std::set<std::string>& words) {
    std::ifstream in(file);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = withoutComments(buffer.str());
    std::vector<Finding> found;
    std::istringstream lines(text);
    static const std::regex literal(R"re("((?:[^"\\]|\\.)*)"(\s*\+)?)re");
    // A go-to, a frame binding or a label placed on a frame given as a number.
    static const std::regex frameNumber(
        R"re(\b(gotoAndStop|gotoAndPlay)\s*\(\s*\d+\s*\)|\bonFrame(OfHolder)?\s*\([^,]+,\s*\d+\s*,|\.label\s*\([^,]+,\s*\d+\s*\))re");
    // A frame action or a handler put on the tree without an installer, which
    // would neither be checked at start-up nor listed by `print actions`.
    static const std::regex rawBinding(R"re(\.on\s*\(\s*clips::PointerEvent|\bbindAction\s*\(|\.onSliderDrag\s*\()re");
    // What an installer calls an action or a handler is prose, not an address.
    static const std::regex actionName(
        R"re((\bonFrame(OfHolder)?\s*\([^,]+,[^,]+,\s*)"[^"]*"|(\b(onClick|control|click)\s*\([^,]+,\s*)"[^"]*")re");
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const std::string where =
            fs::path(file).lexically_relative(COURSE_SOURCE_DIR).string() + ":" + std::to_string(number);
        const std::string code = std::regex_replace(line, actionName, "$1$3\"\"");
        for (std::sregex_iterator it(code.begin(), code.end(), literal), end; it != end; ++it) {
            const std::string s = (*it)[1];
            const bool followedByPlus = (*it)[2].matched;
            if (isExempt(where, s)) continue;
            if (words.count(s)) found.push_back({where, "\"" + s + "\" is an addressed name or label"});
            else if (followedByPlus && prefixOfNumbered(s, words))
                found.push_back({where, "\"" + s + "\" + … spells numbered addressed names"});
        }
        if (std::regex_search(line, frameNumber)) found.push_back({where, "a frame given as a number: " + line});
        if (std::regex_search(line, rawBinding))
            found.push_back({where, "bound or wired past the installer (content/Installer.h): " + line});
    }
    return found;
}

// The check itself, on a small source: what it must catch and what it must
// let pass.
TEST(Addresses, TheCheckFindsLiteralAddressesFramesAndBindingsPastTheInstaller) {
    const fs::path file = fs::temp_directory_path() / ("addresses-" + std::to_string(::getpid()) + ".cpp");
    std::ofstream(file) << "stage.at(\"txtcon\").stop();\n"                                // 1: an instance name
                           "s->at(tab).gotoAndPlay(\"g3\");\n"                             // 2: a label
                           "menu.child(\"movieClip_\" + std::to_string(k), sym, 1, 1);\n"  // 3: a numbered name
                           "self.gotoAndStop(2);\n"                                        // 4: a frame number
                           "in.onFrame(N::quizPanel, 15, \"open\", stop);\n"               // 5: a frame number
                           "c.on(clips::PointerEvent::Click, \"click\", h);\n"             // 6: past the installer
                           "// a comment may say \"txtcon\"\n"
                           "in.onFrame(N::quizPanel, Q::rest, \"rest\", stop);\n"
                           "K::label(0, 0, 10, 10, \"Grammar\", 18, ink);\n";
    const auto found = findingsIn(file, addressedWords());
    fs::remove(file);
    std::set<std::string> lines;
    for (const auto& f : found) lines.insert(f.where.substr(f.where.rfind(':') + 1));
    EXPECT_EQ(lines, (std::set<std::string>{"1", "2", "3", "4", "5", "6"}));
}

TEST(Addresses, NoPartOfTheCourseSpellsALabelFrameOrInstanceNameOfItsOwn) {
    const std::set<std::string> words = addressedWords();
    ASSERT_GT(words.size(), 100u) << "the clip table names the course's clips";
    std::vector<Finding> found;
    for (const auto& folder : checkedFolders) {
        const fs::path root = fs::path(COURSE_SOURCE_DIR) / folder;
        ASSERT_TRUE(fs::is_directory(root)) << root;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            for (auto& f : findingsIn(entry.path(), words)) found.push_back(std::move(f));
        }
    }
    std::string report;
    for (const auto& f : found) report += f.where + ": " + f.what + "\n";
    EXPECT_TRUE(found.empty()) << found.size() << " literal(s) outside content/:\n" << report;
}

}  // namespace
