/*
 * Builds the hint by repairing a copy of the typed text step by step, gathering a sentence for
 * each repair. What still differs is then compared with case, spaces or both ignored. If even that
 * fails, the gathered sentences are dropped and only the lesson is named.
 */
#include "practice/QuizHint.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace practice {

namespace {

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
    // Goes on after the inserted text, so a replacement is never searched again. `from` must not
    // be empty, or the search would never end.
    for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
        s.replace(at, from.size(), to);
    return s;
}

std::string withoutSpaces(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

std::string lowerCase(std::string s) {
    // The cast matters: tolower is undefined for negative char values, which UTF-8 bytes can be.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Takes a closing `mark` the key does not have off the typed text, spaces
// after it left in place; true if there was one.
bool dropClosing(std::string& typed, std::string_view key, char mark) {
    if (!key.empty() && key.back() == mark) return false;
    const auto last = typed.find_last_not_of(' ');
    if (last == std::string::npos || typed[last] != mark) return false;
    // For the key "Paris", "Paris. " becomes "Paris ", so the spaces are named later as well.
    typed.erase(last, 1);
    return true;
}

}  // namespace

std::string hintFor(std::string_view typedText, std::string_view keyText, std::string_view lesson) {
    std::string typed(typedText);
    const std::string key(keyText);
    std::vector<std::string> said;

    // Differences a fix on the typed side undoes, one kind at a time.
    const std::string straight = replaceAll(replaceAll(typed, "\u2019", "'"), "\u2018", "'");
    if (straight != typed) said.push_back("Use the straight apostrophe ' (not \u2019).");
    typed = straight;
    // The order counts: for the key "Why", "Why?." loses both marks, but "Why.?" only the question
    // mark.
    if (dropClosing(typed, key, '.')) said.push_back("No full stop at the end.");
    if (dropClosing(typed, key, '?')) said.push_back("No question mark at the end.");
    if (endsWith(key, " !") && endsWith(typed, "!") && !endsWith(typed, " !")) {
        // "Stop!" becomes "Stop !", so this space is not reported again below.
        typed.insert(typed.size() - 1, " ");
        said.push_back("Put a space before the !");
    }

    // Differences both sides are compared without.
    if (typed != key) {
        // The narrower comparisons come first, so both sentences appear only when neither
        // difference alone explains the text.
        if (lowerCase(typed) == lowerCase(key)) {
            said.push_back("Look at the capital letters.");
        } else if (withoutSpaces(typed) == withoutSpaces(key)) {
            said.push_back("Look at the spaces.");
        } else if (lowerCase(withoutSpaces(typed)) == lowerCase(withoutSpaces(key))) {
            said.push_back("Look at the spaces.");
            said.push_back("Look at the capital letters.");
        } else {
            return "Not yet \u2013 look at the example in the grammar lesson \u201c" + std::string(lesson) + "\u201d.";
        }
    }
    std::string line;
    for (const auto& s : said) line += (line.empty() ? "" : " ") + s;
    return line;
}

}  // namespace practice
