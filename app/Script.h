#pragma once
// The script language of `course --headless`: one command a line, words
// split by spaces, double-quoted words with escapes, `#` comments, an
// optional byte-order mark. A script is read as a stream, one line at a
// time, and each line is checked against the command table before it runs.

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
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

// A line longer than this is refused rather than held; so is a script
// longer than maxScriptBytes.
inline constexpr std::size_t maxScriptLineBytes = 1 << 20;
inline constexpr std::uint64_t maxScriptBytes = std::uint64_t(1) << 30;

// Gives the command lines of a script one at a time; comments and blank
// lines are skipped. Throws ScriptError on a bad quote or escape, an
// unknown command, a missing or extra argument, a bad path, a number out of
// its bounds, or a line past maxScriptLineBytes.
class ScriptReader {
public:
    // With `copy`, every line read is also written there as it came (the
    // driver keeps a script from a pipe that way, to run it after checking).
    explicit ScriptReader(std::istream& in, std::ostream* copy = nullptr) : in_(in), copy_(copy) {}
    // The next command line, or nothing at the end of the script.
    std::optional<ScriptLine> next();

private:
    bool readLine(std::string& text);
    std::istream& in_;
    std::ostream* copy_;
    int number_ = 0;
    std::uint64_t bytes_ = 0;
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
