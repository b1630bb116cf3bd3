#pragma once
// The script language of `course --headless`: one command a line, words
// split by spaces, double-quoted words with escapes, `#` comments, an
// optional byte-order mark. A script is read as a stream, one line at a
// time, and each line is checked against the command table before it runs.

#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

struct ScriptLine {
    int number = 0;  // 1-based line of the file
    std::vector<std::string> words;
};

class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

// A line longer than this is refused rather than held.
inline constexpr std::size_t maxScriptLineBytes = 1 << 20;

// Gives the command lines of a script one at a time; comments and blank
// lines are skipped. Throws ScriptError on a bad quote or escape, an
// unknown command, a missing or extra argument, a bad path, a number out of
// its bounds, or a line past maxScriptLineBytes.
class ScriptReader {
public:
    explicit ScriptReader(std::istream& in) : in_(in) {}
    // The next command line, or nothing at the end of the script.
    std::optional<ScriptLine> next();

private:
    bool readLine(std::string& text);
    std::istream& in_;
    int number_ = 0;
};

// A whole short script at once (tests and tools).
std::vector<ScriptLine> parseScript(std::istream& in);

// The escapes of script words, for printing texts back: printable ASCII as
// it is, other characters as \uXXXX, bytes that are not UTF-8 as \xHH.
std::string quoteText(const std::string& utf8);

bool isValidPath(const std::string& path);
bool parseInteger(const std::string& word, long long& out);
bool parseNumber(const std::string& word, double& out);
// Shortest decimal that reads back as the same double.
std::string shortestDecimal(double value);

}  // namespace app
