#pragma once
// How a sentence sits on its page of the strip: the speaker's name small at
// the top, the sentence large below it, broken into lines here and centred
// in the space left.

#include <string>
#include <string_view>

#include "tools/coursec/builders/Geometry.h"

namespace coursec::conversation::strip {

inline constexpr double width = geometry::strip.w, height = geometry::strip.h;
inline constexpr double cornerRadius = 18;
// The rim that the red swatch turns red, inside the strip's edge.
inline constexpr double rim = 6;
inline constexpr double speakerTop = 10, speakerSize = 19;
// The page's place in its lesson, at the top right, level with the speaker.
inline constexpr double positionTop = 13, positionSize = 16, positionWidth = 90;
// The sentence's space; its lines are centred in it both ways.
inline constexpr double textLeft = 20, sentenceWidth = width - 2 * textLeft;
inline constexpr double textTop = 40, textBottom = height - 8;
// Lines are broken this much short of the text's width, so that Pango, which
// kerns and rounds differently, never has to break them again.
inline constexpr double breakSlack = 8;
inline constexpr double sizes[] = {32, 30};  // the first that fits
inline constexpr int maxLines = 3;

struct SentenceText {
    std::string text;  // with its line breaks
    std::string font;
    double pixelSize = 0;
    int lines = 0;
    double top = 0, blockHeight = 0;  // where the lines start, and their height
};

// The card that shows where the strip is while the learner hides it.
inline constexpr std::string_view hiddenCardSymbol = "conv.textHidden";

// Throws std::runtime_error naming the page when the sentence does not fit.
SentenceText laySentence(std::string_view text, int page);

}  // namespace coursec::conversation::strip
