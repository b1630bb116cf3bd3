#pragma once
// The script language of `course --headless`: one command a line, words
// split by spaces, double-quoted words with escapes, `#` comments. A script
// is read whole and checked before anything runs.

#include <istream>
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

// Splits the script into command lines; throws ScriptError on a bad quote
// or escape, an unknown command, a missing or extra argument, a bad path
// or a bad number.
std::vector<ScriptLine> parseScript(std::istream& in);

// The escapes of script words, for printing texts back.
std::string quoteText(const std::string& utf8);

bool isValidPath(const std::string& path);
bool parseInteger(const std::string& word, long long& out);
bool parseNumber(const std::string& word, double& out);
// Shortest decimal that reads back as the same double.
std::string shortestDecimal(double value);

}  // namespace app
