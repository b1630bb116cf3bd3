#pragma once
// Word error counting for the intelligibility benchmark: the words of a
// sentence as a recogniser would spell them, and the edit distance between
// what was said and what was heard.

#include <string>
#include <vector>

namespace intelligibility {

// Lower case, punctuation gone, contractions written out ("I'm" is "i
// am"), hyphenated words split, British spellings in the recogniser's
// American ones ("colour" is "color") and "OK" as "okay": differences in
// writing, not in hearing, are no errors.
std::vector<std::string> normalisedWords(const std::string& text);

// Substitutions, insertions and deletions turning `said` into `heard`.
int wordEdits(const std::vector<std::string>& said, const std::vector<std::string>& heard);

}  // namespace intelligibility
