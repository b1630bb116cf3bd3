#pragma once
// The main screen is built in parts, each making its own symbols; the root
// timeline then places them all. A control's symbol is named after its
// instance with the "main." prefix.

#include <string>
#include <string_view>

#include "tools/coursec/BuildContext.h"

namespace coursec::mainscreen {

inline std::string symbolOf(std::string_view instance) { return "main." + std::string(instance); }

// The buttons, doors, settings, links and quit control of the root.
void buildControls(BuildContext& ctx);
// lessonmovie with its menu and the ten lesson items.
void buildLessonList(BuildContext& ctx);
// What the main screen shows of the course's state: the play control's
// look, the pause control's faces, the text and colour rows. After the
// sentence strip, whose colours the colour row previews.
void buildStateLooks(BuildContext& ctx);
// A pause as its control's face gives it: "1 s", "2.5 s" (pause 0 … 3).
std::string pauseLength(int pause);
// timerr and its countdown delaytime.
void buildTimer(BuildContext& ctx);
// aboutt with its exit control.
void buildAboutPanel(BuildContext& ctx);
// soundbackground with the two music clips, and their sounds.
void buildMusic(BuildContext& ctx);
// The backdrop l1 and the opening title.
void buildBackdrop(BuildContext& ctx);
// The root: 203 frames placing everything, with the introduction's motion.
void buildRoot(BuildContext& ctx);

}  // namespace coursec::mainscreen
