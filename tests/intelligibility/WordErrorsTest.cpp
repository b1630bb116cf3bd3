/*
 * Tests the two steps of a word-error count: text is brought to a plain word list, and two such
 * lists are compared by the edits between them. The table drives the first step, while the second
 * test hands over ready-made lists, so neither depends on the other's result.
 */
#include "WordErrors.h"

#include <gtest/gtest.h>

namespace intelligibility {
namespace {

using Words = std::vector<std::string>;

struct Writing {
    const char* text;
    Words words;
};

class Normalised : public testing::TestWithParam<Writing> {};

// What the course writes and what the recogniser prints meet in one form.
TEST_P(Normalised, Words) { EXPECT_EQ(normalisedWords(GetParam().text), GetParam().words) << GetParam().text; }

INSTANTIATE_TEST_SUITE_P(
    Cases, Normalised,
    testing::Values(Writing{"Hello! I'm Lucas, your new neighbour.",
                            {"hello", "i", "am", "lucas", "your", "new", "neighbor"}},
                    Writing{"i'm lucas", {"i", "am", "lucas"}}, Writing{"It’s OK.", {"it", "is", "okay"}},
                    Writing{"These T-shirts, in many colours.", {"these", "t", "shirts", "in", "many", "colors"}},
                    Writing{"my sister's children", {"my", "sister's", "children"}},
                    Writing{"my parents' house", {"my", "parents", "house"}},
                    Writing{"'Bye', she said... ", {"bye", "she", "said"}}, Writing{"  ?! ", {}}));

TEST(WordEdits, CountSubstitutionsInsertionsAndDeletions) {
    const Words said{"nice", "to", "meet", "you", "aiko"};
    EXPECT_EQ(wordEdits(said, said), 0);
    EXPECT_EQ(wordEdits(said, {"nice", "to", "meet", "you", "a", "call"}), 2);  // one substituted, one inserted
    EXPECT_EQ(wordEdits(said, {"to", "meet", "you", "aiko"}), 1);
    // An empty list on either side costs one edit for each word of the other: five deletions here,
    // one insertion below.
    EXPECT_EQ(wordEdits(said, {}), 5);
    EXPECT_EQ(wordEdits({}, {"hello"}), 1);
}

}  // namespace
}  // namespace intelligibility
