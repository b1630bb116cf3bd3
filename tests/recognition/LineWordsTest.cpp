/*
 * Tests how a line is split at its spaces into words as displayed, each paired with the words
 * spoken in it. The displayed form keeps its punctuation and capitals; the spoken form is lower
 * case and may hold several words or none, as for a lone dash.
 */
#include <gtest/gtest.h>

#include "recognition/LineWords.h"

namespace {

using recognition::lineWords;

TEST(LineWords, WrittenWordsAndTheWordsSpokenInThem) {
    const struct {
        const char* line;
        std::vector<std::string> shown;
        std::vector<std::vector<std::string>> spoken;
    } cases[] = {
        {"Hi, Lucas. My name is Aiko.",
         {"Hi,", "Lucas.", "My", "name", "is", "Aiko."},
         {{"hi"}, {"lucas"}, {"my"}, {"name"}, {"is"}, {"aiko"}}},
        {"I\u2019m fine \u2014 don't worry!",
         {"I\u2019m", "fine", "\u2014", "don't", "worry!"},
         {{"i'm"}, {"fine"}, {}, {"don't"}, {"worry"}}},
        {"Two T-shirts,  forty-five pounds",
         {"Two", "T-shirts,", "forty-five", "pounds"},
         {{"two"}, {"t", "shirts"}, {"forty", "five"}, {"pounds"}}},
        {"'Yes,' she said.", {"'Yes,'", "she", "said."}, {{"yes"}, {"she"}, {"said"}}},
        {"", {}, {}},
    };
    for (const auto& c : cases) {
        const auto words = lineWords(c.line);
        // Stops the test on a wrong count, since the loop indexes the expected lists by the
        // result's size. A new case needs shown and spoken of equal length.
        ASSERT_EQ(words.size(), c.shown.size()) << c.line;
        for (std::size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(words[i].shown, c.shown[i]) << c.line;
            EXPECT_EQ(words[i].spoken, c.spoken[i]) << c.line;
        }
    }
}

}  // namespace
