#pragma once
// Where the main screen's own controls sit, for a 1280 × 800 tablet held in
// landscape: the lesson list down the left, the lesson itself in the middle
// with the transport under its sentence strip, the settings beside the
// speaker's picture, and the four section doors down the right, where a
// right thumb finds them. Every box is at least 48 × 48.

#include "tools/coursec/builders/Geometry.h"

namespace coursec::mainscreen::layout {

using geometry::Box;

inline constexpr Box logo{24, 18, 252, 92};

// Lesson list paging, under the list.
inline constexpr Box pervl{30, 654, 116, 56};
inline constexpr Box nextl{154, 654, 116, 56};
// The list shows five lessons a page. The items keep clear of the list's
// window by a few pixels, so that one swelling under the pointer still
// shows whole.
inline constexpr double lessonInset = 6, lessonItemHeight = 92, lessonItemGap = 12;
inline constexpr double lessonPageHeight = 5 * (lessonItemHeight + lessonItemGap);

// Transport, centred under the sentence strip.
inline constexpr double transportSize = 72, transportGap = 16, transportY = 644;
inline constexpr double transportX(int slot) {
    const double span = 5 * transportSize + 4 * transportGap;
    return geometry::strip.x + (geometry::strip.w - span) / 2 + slot * (transportSize + transportGap);
}
inline constexpr Box prevb{transportX(0), transportY, transportSize, transportSize};
inline constexpr Box playb{transportX(1), transportY, transportSize, transportSize};
inline constexpr Box puseb{transportX(2), transportY, transportSize, transportSize};
inline constexpr Box stopb{transportX(3), transportY, transportSize, transportSize};
inline constexpr Box nextb{transportX(4), transportY, transportSize, transportSize};

// Settings, on a card beside the speaker's picture: one row each for the
// pause, the strip's colour, the strip's text and the volume.
inline constexpr Box settingsCard{616, 122, 364, 320};
inline constexpr Box clock{628, 134, 64, 64};
inline constexpr Box timerBack{704, 138, 56, 56};     // movieClip_6
inline constexpr Box timerForward{916, 138, 56, 56};  // movieClip_5
inline constexpr Box color{628, 210, 64, 64};
inline constexpr Box orangecolor{704, 214, 56, 56};
inline constexpr Box bluecolor{768, 214, 56, 56};
inline constexpr Box witecolor{832, 214, 56, 56};
// The colour the strip has now, right of the swatches.
inline constexpr Box colourState{896, 210, 76, 64};
inline constexpr Box s1a{628, 286, 64, 64};
inline constexpr Box textCaption{704, 286, 268, 64};
inline constexpr Box volume{628, 362, 344, 64};
// Inside the volume clip: the slider, then the music switch at the end of
// the row.
inline constexpr Box volumeSlider{64, 8, 200, 48};
inline constexpr Box musicSwitch{280, 0, 64, 64};

// The four section doors, a column of large cards on the right.
inline constexpr double doorX = 1000, doorW = 256, doorH = 116, doorGap = 12;
inline constexpr Box door(int slot) { return {doorX, 122 + slot * (doorH + doorGap), doorW, doorH}; }
inline constexpr Box a1 = door(0);
inline constexpr Box quizee = door(1);
inline constexpr Box vocabulary = door(2);
inline constexpr Box record = door(3);

// Quit alone at the top right, away from everything else; the about panel
// and the two web links together under the doors.
inline constexpr Box exitb{1176, 30, 80, 64};
// Role play, beside the lesson's title, left of quit and of its size.
inline constexpr Box roleplayb{1084, 30, 80, 64};
inline constexpr Box about{1000, 648, 80, 64};
inline constexpr Box website{1088, 648, 80, 64};
inline constexpr Box facebook{1176, 648, 80, 64};

// The opening's name and welcome, where the settings and doors come later.
namespace splash {
inline constexpr Box name{616, 150, 640, 280};
inline constexpr double welcomeTop = 170;  // from the name's box
}  // namespace splash

// The about panel's card, centred.
inline constexpr Box aboutCard{260, 150, 760, 500};
inline constexpr double aboutExitSize = 56;

}  // namespace coursec::mainscreen::layout
