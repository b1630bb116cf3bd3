/*
 * Passes one stage to each conversation installer in turn; they register frame actions on it,
 * which run later as clips reach those frames.
 */
#include "conversation/Conversation.h"

#include "conversation/AutoAdvance.h"
#include "conversation/LessonCatalogue.h"
#include "conversation/SentenceStrip.h"
#include "conversation/Tracks.h"
#include "conversation/VocabularyPanel.h"

namespace conversation {

void install(clips::Stage& stage) {
    installSentenceStrip(stage);
    installTracks(stage);
    installAutoAdvance(stage);
    installLessonCatalogue(stage);
    installVocabularyPanel(stage);
}

}  // namespace conversation
