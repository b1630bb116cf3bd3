/*
 * Sets up the grammar section by handing the same stage to four installers in turn.
 */
#include "grammar/Grammar.h"

#include "grammar/Boards.h"
#include "grammar/Narration.h"
#include "grammar/TopicMenu.h"

namespace grammar {

void install(clips::Stage& stage) {
    installTopicMenu(stage);
    installStages(stage);
    installBoards(stage);
    installNarration(stage);
}

}  // namespace grammar
