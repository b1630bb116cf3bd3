#pragma once
// The lesson menu and what choosing a lesson sets: the strip on the
// lesson's first page, the title, heading and vocabulary page, a cancelled
// countdown and the other tracks silenced. Also the title clip, whose
// frames keep the heading in step with the title.

#include "platform/clips/Stage.h"

namespace conversation {

void installLessonCatalogue(clips::Stage& stage);
void selectLesson(clips::Stage& stage, int lesson);

}  // namespace conversation
