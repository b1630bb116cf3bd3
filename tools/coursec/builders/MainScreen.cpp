// The main screen: the root timeline with its introduction, and everything
// on it that the other parts of the package do not make.

#include "tools/coursec/builders/Builders.h"
#include "tools/coursec/builders/MainScreenParts.h"

namespace coursec {

void buildMainScreen(BuildContext& ctx) {
    mainscreen::buildBackdrop(ctx);
    mainscreen::buildControls(ctx);
    mainscreen::buildStateLooks(ctx);
    mainscreen::buildLessonList(ctx);
    mainscreen::buildTimer(ctx);
    mainscreen::buildAboutPanel(ctx);
    mainscreen::buildMusic(ctx);
    mainscreen::buildRoot(ctx);
}

}  // namespace coursec
