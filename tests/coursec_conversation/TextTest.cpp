// Breaking the sentences into lines before the renderer sees them.

#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/coursec/builders/ConversationStrip.h"
#include "tools/coursec/builders/ConversationText.h"

namespace coursec::conversation {
namespace {

TEST(BreakLines, KeepsEveryLineWithinTheWidthAndEveryWordInOrder) {
    // The two spaces after "and" are deliberate: the rejoined text below has one, so a run of
    // spaces must count as a single break between words.
    const std::string text = "Tom and  Marta are coming, and my sister is bringing her new boyfriend.";
    for (double width : {200.0, 320.0, 640.0, 2000.0}) {
        const auto lines = breakLines(text, Weight::Regular, 32, width);
        std::string rejoined;
        for (const auto& line : lines) {
            EXPECT_LE(textWidth(line, Weight::Regular, 32), width) << line;
            EXPECT_EQ(line.front() == ' ' || line.back() == ' ', false) << line;
            // Joining with one space makes a lost, repeated or swapped word show up as a
            // difference from the full sentence.
            rejoined += (rejoined.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(rejoined, "Tom and Marta are coming, and my sister is bringing her new boyfriend.");
    }
    EXPECT_EQ(breakLines(text, Weight::Regular, 32, 2000).size(), 1u);
}

TEST(BreakLines, AWordWiderThanTheLineStandsAlone) {
    // The long word fits no line of 100, so it must be neither split nor dropped, and its
    // neighbours go on lines of their own.
    const auto lines = breakLines("a incomprehensibilities b", Weight::Bold, 40, 100);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "incomprehensibilities");
    EXPECT_GT(textWidth(lines[1], Weight::Bold, 40), 100);
}

TEST(LaySentence, CentresTheLinesInTheSentenceSpace) {
    const auto one = strip::laySentence("Hello!", 1);
    EXPECT_EQ(one.lines, 1);
    // The gap above the block must equal the gap below it, where top plus blockHeight is the
    // block's lower edge.
    EXPECT_DOUBLE_EQ(one.top - strip::textTop, strip::textBottom - (one.top + one.blockHeight));
    const auto two = strip::laySentence("Tom and Marta are coming, and my sister is bringing her new boyfriend.", 258);
    EXPECT_EQ(two.lines, 2);
    // Two lines make a taller block, and a taller block centred in the same space starts higher.
    EXPECT_LT(two.top, one.top);
}

TEST(LaySentence, ASentenceTooLongForTheStripIsRefusedByPage) {
    const std::string tooLong(40, 'w');
    std::string text;
    // Eight words of twelve letters, each with a space after it, give 104 characters. The words
    // can be parted at the spaces, so it is the sentence as a whole that has to be refused.
    for (int i = 0; i < 8; ++i) text += tooLong.substr(0, 12) + " ";
    try {
        strip::laySentence(text, 123);
        FAIL() << "an overlong sentence was laid";
    } catch (const std::runtime_error& e) {
        // The page passed to laySentence must appear in the message, so that a failed build points
        // to the sentence to shorten.
        EXPECT_NE(std::string(e.what()).find("page 123"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace coursec::conversation
