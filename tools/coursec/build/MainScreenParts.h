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
