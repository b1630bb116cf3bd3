#include "conversation/SentenceStrip.h"

#include "content/Installer.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "content/SharedActions.h"

namespace conversation {

namespace N = content::names;
namespace L = content::layout;

// Both ends of every lesson but the last set the title, so stepping back
// across a lesson boundary shows the earlier lesson again; the last lesson
// sets it only on entry.
bool pageSetsTitle(int page) {
    const int lesson = L::lessonOfPage(page);
    if (lesson == 0) return false;
    const auto& l = L::lessons[lesson - 1];
    return page == l.firstPage || (lesson < int(L::lessons.size()) && page == l.lastPage);
}

namespace {

// The vocabulary page follows the lesson shown wherever the title does. A
// panel already on that lesson's block is left as it is, open or closed.
void showLessonVocabulary(clips::Stage& stage, int lesson) {
    clips::ClipHandle voc = stage.at(N::vocabularyPanel);
    if (L::lessonOfVocabularyFrame(voc.frame()) == lesson) return;
    voc.gotoAndStop(L::lessons[lesson - 1].vocabularyLabel);
}

// Only the page's own track may speak: a sentence of another track, cut
// short by stepping across a track boundary, would speak on under it.
void stopOtherTracks(clips::Stage& stage, int track) {
    for (int t = 0; t < int(N::tracks.size()); ++t)
        if (t != track) stage.at(N::tracks[t]).stop();
}

void enterPage(clips::Stage& stage, clips::ClipHandle self, int page) {
    if (pageSetsTitle(page)) {
        stage.at(N::lessonTitle).gotoAndStop(L::lessonOfPage(page));
        showLessonVocabulary(stage, L::lessonOfPage(page));
    }
    self.stop();
    const int track = L::trackOfPage(page);
    stopOtherTracks(stage, track);
    stage.at(N::tracks[track]).gotoAndPlay(L::sentenceLabel(page));
    stage.at(N::speakerPictures).gotoAndStop(L::speakerOfPage(page));
    content::showSpeech(stage);
}

}  // namespace

void installSentenceStrip(clips::Stage& stage) {
    const content::Installer in(stage, "conversation.sentenceStrip");
    clips::Stage* s = &stage;
    for (int page = 1; page <= L::strip::pages; ++page)
        in.onFrame(N::sentenceStrip, page, "speak sentence " + std::to_string(page),
                   [s, page](clips::ClipHandle self) { enterPage(*s, self, page); });
}

}  // namespace conversation
