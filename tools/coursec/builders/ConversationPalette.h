#pragma once
// The conversation's colours. The sentence strip is recoloured as a whole by
// the learner's three colour swatches (red, green, blue multiplied by
// 0.996/0.478/0.082, by 16711680/1/1 and by 10/10/10), so its colours are
// picked for what each swatch makes of them. The sentence sits on a plate
// with no red at all, framed by a rim of nearly the same colour with a
// little red: the swatch that turns any red to full red then frames the
// strip in red while the text keeps a dark ground (white on full red could
// never reach a contrast of 4.5). The plate's other channels stay at or
// below 25 and the text's are all high, which gives orange on black and
// white on blue for the other two swatches.

#include "platform/clips/Art.h"

namespace coursec::conversation::palette {

// Sentence strip.
// Solid: the tenfold swatch would turn the steps of a gradient this dark
// into bands.
inline constexpr clips::Rgba stripRim{6, 8, 26, 255};
inline constexpr clips::Rgba stripBackdrop{0, 8, 26, 255};       // the plate behind the text
inline constexpr clips::Rgba stripText{255, 246, 228, 255};      // warm white
inline constexpr clips::Rgba stripSpeaker{196, 224, 255, 255};   // pale sky
inline constexpr clips::Rgba stripPosition{190, 205, 235, 255};  // "3 / 16", quieter than the speaker
// The card under the strip, seen only while the strip is hidden.
inline constexpr clips::Rgba hiddenCard{21, 35, 63, 255};
inline constexpr clips::Rgba hiddenCardEdge{52, 78, 128, 255};

// Title, heading and portrait cards around the strip: the main screen's
// card colours, so they sit on its dark ground like its own cards.
inline constexpr clips::Rgba cardDeep{31, 49, 85, 255};
inline constexpr clips::Rgba cardBand{42, 65, 112, 255};
inline constexpr clips::Rgba cardText{255, 246, 228, 255};
inline constexpr clips::Rgba cardSoftText{178, 212, 255, 255};
inline constexpr clips::Rgba accent{255, 178, 62, 255};  // amber

// Vocabulary page: dark ink on warm paper.
inline constexpr clips::Rgba scrim{6, 10, 24, 170};
inline constexpr clips::Rgba paper{252, 249, 242, 255};
inline constexpr clips::Rgba paperBand{243, 236, 222, 255};
inline constexpr clips::Rgba paperEdge{222, 214, 196, 255};
inline constexpr clips::Rgba ink{22, 30, 54, 255};
inline constexpr clips::Rgba inkSoft{70, 82, 110, 255};
inline constexpr clips::Rgba partOfSpeech{176, 92, 20, 255};

}  // namespace coursec::conversation::palette
