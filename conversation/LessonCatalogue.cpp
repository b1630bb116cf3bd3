#include "conversation/LessonCatalogue.h"

#include "content/Installer.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "content/SharedActions.h"

namespace conversation {

namespace N = content::names;
namespace L = content::layout;

namespace {

// Every track but the one that holds the lesson's first page is stopped,
// after the new sentence has started. The fourth track is among them, so a
// sentence of pages 260–282 does not speak on over the chosen lesson.
void stopOtherTracks(clips::Stage& stage, int firstPage) {
    const int keep = L::trackOfPage(firstPage);
    for (int t = 0; t < int(N::tracks.size()); ++t)
        if (t != keep) stage.at(N::tracks[t]).stop();
}

}  // namespace

// Lesson 1 starts its first sentence itself, so choosing it always restarts
// sentence 1; lessons 2–10 start theirs only through the page action, that
// is, only when the strip moves.
void selectLesson(clips::Stage& stage, int lesson) {
    const auto& l = L::lessons[lesson - 1];
    if (lesson == 1) {
        stage.at(N::tracks[0]).gotoAndPlay(L::sentenceLabel(1));
        stage.at(N::sentenceStrip).gotoAndStop(l.firstPage);
    } else {
        stage.at(N::sentenceStrip).gotoAndStop(l.stripLabel);
    }
    stage.at(N::lessonTitle).gotoAndStop(lesson);
    content::cancelCountdown(stage);
    stage.at(N::vocabularyPanel).gotoAndStop(l.vocabularyLabel);
    stage.at(N::lessonHeading).gotoAndStop(l.headingLabel);
    stopOtherTracks(stage, l.firstPage);
    content::showSpeech(stage);
}

// The list marks the lesson that the title shows, and turns to the page
// that holds it, so the mark is in sight after the strip steps into
// another lesson too.
void markLesson(clips::Stage& stage, int lesson) {
    stage.at(N::lessonMark).gotoAndStop(L::lessonMark::frameOf(lesson));
    stage.at(N::lessonList).gotoAndStop(L::lessonList::pageOfLesson(lesson));
}

void installLessonCatalogue(clips::Stage& stage) {
    const content::Installer in(stage, "conversation.lessonCatalogue");
    clips::Stage* s = &stage;
    std::vector<content::Wiring> items;
    for (int lesson = 1; lesson <= int(L::lessons.size()); ++lesson) {
        const std::string item = N::lessonItem(lesson);
        items.push_back(in.playOnHover(item));
        items.push_back(
            in.onClick(item, "choose lesson " + std::to_string(lesson), [s, lesson] { selectLesson(*s, lesson); }));
    }
    in.onFrame(N::lessonMenu, L::lessonList::menuWire, "wire the lessons",
               [s, wiring = content::together(std::move(items))](clips::ClipHandle self) {
                   self.stop();
                   // The mark lies over the items; the pointer passes through it.
                   s->at(N::lessonMark).setTakesPointer(false);
                   wiring();
               });
    for (int frame = 1; frame <= L::title::frames; ++frame)
        in.onFrame(N::lessonTitle, frame, "show lesson " + std::to_string(frame) + "'s heading",
                   [s, frame](clips::ClipHandle self) {
                       self.stop();
                       s->at(N::lessonHeading).gotoAndStop(L::lessons[frame - 1].headingLabel);
                       markLesson(*s, frame);
                   });
}

}  // namespace conversation
