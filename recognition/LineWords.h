#pragma once
// The words of a line as the learner reads them on the strip, each with the
// words a recogniser listens for in it: "T-shirts," is read as one word and
// heard as "t" and "shirts"; "I'm" is heard as "i'm".

#include <string>
#include <string_view>
#include <vector>

namespace recognition {

struct LineWord {
    std::string shown;                // as written, punctuation and all
    std::vector<std::string> spoken;  // lower case, apostrophes kept; empty for "—"
};

// Words are split at spaces; a curly apostrophe counts as a straight one.
std::vector<LineWord> lineWords(std::string_view line);

}  // namespace recognition
