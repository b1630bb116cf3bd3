/*
 * Turns text into a list of comparable words and counts the edits between two such lists.
 * normalisedWords folds the characters, splits at spaces and replaces the spellings found in a
 * fixed table. wordEdits compares words as exact strings, so the sentence said and the sentence
 * heard must both go through normalisedWords first, or differences in writing count as errors.
 */
#include "WordErrors.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace intelligibility {

namespace {

// Each written form and how the recogniser's dictionary writes the same
// words. Possessive 's stays: the dictionary has "sister's".
const std::map<std::string, std::string, std::less<>>& spellings() {
    // Keys must be lower case with a straight apostrophe, the form a word has when it is looked
    // up. Values go into the result without a second lookup, so each must already be in its final
    // spelling. The table is built once, on first use, which the language makes safe when several
    // threads call at once.
    static const std::map<std::string, std::string, std::less<>> table{
        {"i'm", "i am"},
        {"it's", "it is"},
        {"that's", "that is"},
        {"he's", "he is"},
        {"she's", "she is"},
        {"what's", "what is"},
        {"where's", "where is"},
        {"who's", "who is"},
        {"there's", "there is"},
        {"here's", "here is"},
        {"let's", "let us"},
        {"how's", "how is"},
        {"you're", "you are"},
        {"they're", "they are"},
        {"we're", "we are"},
        {"isn't", "is not"},
        {"aren't", "are not"},
        {"don't", "do not"},
        {"doesn't", "does not"},
        {"didn't", "did not"},
        {"can't", "can not"},
        {"cannot", "can not"},
        {"won't", "will not"},
        {"i'll", "i will"},
        {"you'll", "you will"},
        {"it'll", "it will"},
        {"we'll", "we will"},
        {"he'll", "he will"},
        {"she'll", "she will"},
        {"they'll", "they will"},
        {"that'll", "that will"},
        {"i've", "i have"},
        {"you've", "you have"},
        {"we've", "we have"},
        {"they've", "they have"},
        {"i'd", "i would"},
        {"you'd", "you would"},
        {"wasn't", "was not"},
        {"weren't", "were not"},
        {"haven't", "have not"},
        {"hasn't", "has not"},
        {"couldn't", "could not"},
        {"wouldn't", "would not"},
        {"shouldn't", "should not"},
        {"ok", "okay"},
        {"neighbour", "neighbor"},
        {"neighbours", "neighbors"},
        {"colour", "color"},
        {"colours", "colors"},
        {"favourite", "favorite"},
        {"centre", "center"},
        {"theatre", "theater"},
        {"practising", "practicing"},
        {"practise", "practice"},
        {"grey", "gray"},
        {"travelling", "traveling"},
        {"metres", "meters"},
        {"kilometres", "kilometers"},
        {"programme", "program"},
        {"jewellery", "jewelry"},
        {"realise", "realize"},
        {"organise", "organize"},
        {"mum", "mom"},
    };
    return table;
}

}  // namespace

std::vector<std::string> normalisedWords(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // std::isalnum and std::tolower are undefined for negative values, which a plain char may
        // hold for bytes above 127.
        const auto c = static_cast<unsigned char>(text[i]);
        // A curly apostrophe is three bytes of UTF-8; it is the same letter.
        if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            static_cast<unsigned char>(text[i + 2]) == 0x99) {
            plain += '\'';
            // Skips two bytes here and the third by the loop's own step.
            i += 2;
        } else if (std::isalnum(c) || c == '\'') {
            plain += static_cast<char>(std::tolower(c));
        } else {
            // A space rather than nothing, so that "well-known" becomes two words and not
            // "wellknown".
            plain += ' ';
        }
    }
    std::vector<std::string> words;
    std::istringstream in(plain);
    for (std::string word; in >> word;) {
        // Quotes around a word are not part of it.
        while (!word.empty() && word.front() == '\'') word.erase(word.begin());
        while (!word.empty() && word.back() == '\'') word.pop_back();
        // A lone apostrophe is stripped down to nothing and is no word.
        if (word.empty()) continue;
        auto found = spellings().find(word);
        if (found == spellings().end()) {
            words.push_back(word);
            continue;
        }
        std::istringstream parts(found->second);
        for (std::string part; parts >> part;) words.push_back(part);
    }
    return words;
}

int wordEdits(const std::vector<std::string>& said, const std::vector<std::string>& heard) {
    // Two rows of the edit distance table are enough, since each row needs just the one before it.
    // previous[j] is the cost of turning the said words handled so far into the first j heard
    // words. "i am here" against "i was here now" gives 2: one substitution and one insertion.
    std::vector<int> previous(heard.size() + 1), current(heard.size() + 1);
    for (std::size_t j = 0; j <= heard.size(); ++j) previous[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= said.size(); ++i) {
        // With nothing heard, all i said words are deletions.
        current[0] = static_cast<int>(i);
        // The cheapest of three ways to get here: drop the said word, take the heard word as an
        // extra, or pair the two, which costs 1 if they differ and 0 if they match.
        for (std::size_t j = 1; j <= heard.size(); ++j)
            current[j] =
                std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (said[i - 1] != heard[j - 1])});
        // The finished row becomes previous, and the old one is overwritten on the next round.
        // That is why the answer is read from previous, which also holds when nothing was said:
        // the result is then the number of heard words.
        std::swap(previous, current);
    }
    return previous[heard.size()];
}

}  // namespace intelligibility
