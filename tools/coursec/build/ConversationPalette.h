#pragma once
// The conversation's colours. The sentence strip is recoloured as a whole by
// the learner's three colour swatches (red, green, blue multiplied by
// 0.996/0.478/0.082, by 16711680/1/1 and by 10/10/10), so its colours are
// picked for what each swatch makes of them: a backdrop whose channels all
// stay at or below 25 and text whose channels are all high gives orange on
// black, white on red and white on blue, each still easy to read.

#include "platform/clips/Art.h"

namespace coursec::conversation::palette {

// Sentence strip.
// Solid: the tenfold swatch would turn the steps of a gradient this dark
// into bands.
inline constexpr clips::Rgba stripBackdrop{3, 7, 24, 255};
inline constexpr clips::Rgba stripText{255, 246, 228, 255};   // warm white
inline constexpr clips::Rgba stripSpeaker{196, 224, 255, 255};  // pale sky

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
