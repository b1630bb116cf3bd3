/*
 * Splits a line at spaces, newlines and tabs, and pairs each piece as written with its spoken
 * parts. Order is kept, so a word's index is its place in the line.
 */
#include "recognition/LineWords.h"

#include <cctype>

namespace recognition {

namespace {

// One written word to the words spoken in it: letters, digits and inner
// apostrophes kept, hyphens and dashes split, the rest dropped.
std::vector<std::string> spokenParts(std::string_view written) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < written.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(written[i]);
        if (std::isalnum(c)) {
            parts.back() += char(std::tolower(c));
        } else if (c == '\'' || written.substr(i, 3) == "\u2019") {
            // The curly apostrophe is three bytes in UTF-8: two are skipped here and the loop's
            // own step passes the other.
            if (c != '\'') i += 2;
            parts.back() += '\'';
        } else if (c == '-' || written.substr(i, 3) == "\u2013" || written.substr(i, 3) == "\u2014") {
            if (c != '-') i += 2;
            parts.emplace_back();
        }
    }
    // A dash at an edge or alone leaves empty parts; "—" gives two, and so no spoken words.
    std::vector<std::string> out;
    for (auto& part : parts) {
        while (!part.empty() && part.front() == '\'') part.erase(part.begin());
        while (!part.empty() && part.back() == '\'') part.pop_back();
        if (!part.empty()) out.push_back(std::move(part));
    }
    return out;
}

}  // namespace

std::vector<LineWord> lineWords(std::string_view line) {
    std::vector<LineWord> words;
    std::size_t at = 0;
    while (at < line.size()) {
        // The last word may have no separator after it, so npos is cut to the line's length.
        const std::size_t end = std::min(line.find_first_of(" \n\t", at), line.size());
        if (end > at) {
            const std::string_view written = line.substr(at, end - at);
            words.push_back(LineWord{std::string(written), spokenParts(written)});
        }
        at = end + 1;
    }
    return words;
}

}  // namespace recognition
