// The root timeline: frame 1 starts the course, frames 2–202 are the
// introduction (the first sentence on its strip beside its speaker, with
// the course's name and a welcome, then the rest of the main screen
// arriving one group after another) and frame 203 is the main screen.
// Every control is on the root from the frame where the course wires it;
// until its entrance it waits, transparent, just off its place.

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/builders/ConversationStrip.h"
#include "tools/coursec/builders/Geometry.h"
#include "tools/coursec/builders/MainScreenLayout.h"
#include "tools/coursec/builders/MainScreenMotion.h"
#include "tools/coursec/builders/MainScreenParts.h"

namespace coursec::mainscreen {

namespace N = content::names;
namespace R = content::layout::root;
namespace L = layout;

namespace {

constexpr int last = R::frames;

struct Entrance {
    int start, end;  // frames of the move
    double dx, dy;   // where it comes from, relative to its place
};

// Groups arrive in reading order: the list, the lesson, the transport, the
// doors, the settings, the links.
constexpr Entrance fromLeft(int start) { return {start, start + 20, -40, 0}; }
constexpr Entrance fromAbove(int start) { return {start, start + 20, 0, -20}; }
constexpr Entrance fromBelow(int start) { return {start, start + 20, 0, 28}; }
constexpr Entrance fromRight(int start) { return {start, start + 22, 60, 0}; }
// The strip's first page starts sentence 1 as the course starts, so the
// strip and the speaker are there from the first frames.
constexpr Entrance atOnce() { return {1, 10, 0, 12}; }

void placeArriving(SymbolBuilder& root, std::string_view instance, const std::string& symbol, int present,
                   const geometry::Box& at, Entrance e) {
    root.child(std::string(instance), symbol, present, last, entrance(at.x, at.y, present, e.start, e.end, e.dx, e.dy));
}

void placeControl(SymbolBuilder& root, std::string_view instance, int present, const geometry::Box& at, Entrance e) {
    placeArriving(root, instance, symbolOf(instance), present, at, e);
}

void placeStill(SymbolBuilder& root, std::string_view instance, const std::string& symbol, const geometry::Box& at) {
    root.childAt(std::string(instance), symbol, 1, last, at.x, at.y);
}

void placeBackground(SymbolBuilder& root) {
    for (auto track : N::tracks) root.child(std::string(track), std::string(track), 1, last);
    root.child(std::string(N::music), symbolOf(N::music), 1, last);
    std::vector<clips::Keyframe> fade;
    hold(fade, 1, place(0, 0, 0));
    easeOut(fade, 56, 86, place(0, 0, 0), place(0, 0));
    root.child(std::string(N::rootL1), "main.backdrop", 1, last, fade);
}

void placeLesson(SymbolBuilder& root) {
    placeArriving(root, N::lessonList, symbolOf(N::lessonList), 1, geometry::lessonList, fromLeft(88));
    placeControl(root, N::previousLessonPage, 1, L::pervl, fromLeft(96));
    placeControl(root, N::nextLessonPage, 1, L::nextl, fromLeft(100));
    placeArriving(root, N::lessonTitle, std::string(N::lessonTitle), 1, geometry::title, fromAbove(92));
    placeArriving(root, N::lessonHeading, std::string(N::lessonHeading), 1, geometry::heading, fromAbove(96));
    placeArriving(root, N::speakerPictures, std::string(N::speakerPictures), 1, geometry::portrait, atOnce());
    // The card under the strip comes once the strip stands whole over it,
    // or it would show through the strip's fade.
    const Entrance strip = atOnce();
    placeArriving(root, "", std::string(conversation::strip::hiddenCardSymbol), strip.end, geometry::strip,
                  {strip.end, strip.end, 0, 0});
    placeArriving(root, N::sentenceStrip, std::string(N::sentenceStrip), 1, geometry::strip, atOnce());
    // The words-heard marks lie over the strip, empty until a take is heard.
    placeStill(root, N::wordsHeard, std::string(N::wordsHeard), geometry::strip);
    placeArriving(root, N::rolePlayDoor, std::string(N::rolePlayDoor), 1, L::roleplayb, fromAbove(98));
}

void placeTransport(SymbolBuilder& root) {
    int start = 114;
    for (auto [name, box] : {std::pair{N::previousSentenceButton, L::prevb},
                             {N::playButton, L::playb},
                             {N::pauseButton, L::puseb},
                             {N::stopButton, L::stopb},
                             {N::nextSentenceButton, L::nextb}}) {
        placeControl(root, name, 1, box, fromBelow(start));
        if (name == N::playButton) placeControl(root, N::playLook, 1, box, fromBelow(start));
        start += 4;
    }
    // The shadowing controls flank the transport, under the strip's edges.
    placeArriving(root, N::shadow, std::string(N::shadow), 1, {geometry::strip.x, L::transportY, geometry::strip.w, 0},
                  fromBelow(start));
}

void placeDoors(SymbolBuilder& root) {
    placeControl(root, N::grammarDoor, 1, L::a1, fromRight(126));
    placeControl(root, N::quizDoor, R::wireQuiz, L::quizee, fromRight(132));
    placeControl(root, N::vocabularyDoor, R::wireVocabulary, L::vocabulary, fromRight(138));
    placeControl(root, N::recorderDoor, R::wireRecord, L::record, fromRight(144));
}

// The pause selector, its step buttons and the swatches start hidden; they
// only need to be in place for when the learner opens them.
void placeSettings(SymbolBuilder& root) {
    placeArriving(root, "", "main.settingsCard", 1, L::settingsCard, fromRight(146));
    placeControl(root, N::timerToggle, 1, L::clock, fromRight(150));
    placeControl(root, N::swatchToggle, 1, L::color, fromRight(155));
    placeControl(root, N::colourState, 1, L::colourState, fromRight(155));
    placeControl(root, N::textToggle, R::wireText, L::s1a, fromRight(160));
    placeControl(root, N::textState, 1, L::textCaption, fromRight(160));
    placeControl(root, N::volumeControl, 1, L::volume, fromRight(165));
    placeStill(root, N::timerSelector, symbolOf(N::timerSelector), geometry::timer);
    placeStill(root, N::timerBack, symbolOf(N::timerBack), L::timerBack);
    placeStill(root, N::timerForward, symbolOf(N::timerForward), L::timerForward);
    placeStill(root, N::orangeSwatch, symbolOf(N::orangeSwatch), L::orangecolor);
    placeStill(root, N::blueSwatch, symbolOf(N::blueSwatch), L::bluecolor);
    placeStill(root, N::whiteSwatch, symbolOf(N::whiteSwatch), L::witecolor);
    // The comparison card covers the speaker's picture and the settings
    // while the learner compares; it rests hidden.
    placeStill(root, N::comparison, std::string(N::comparison), {geometry::portrait.x, geometry::portrait.y, 0, 0});
}

// The web site button is only on the last frame; until then a picture of it
// makes the same entrance as its neighbours, so nothing pops in at the end.
void placeLinks(LibraryBuilder& lib, SymbolBuilder& root) {
    placeControl(root, N::quitButton, 1, L::exitb, fromAbove(164));
    placeControl(root, N::aboutButton, 1, L::about, fromBelow(168));
    const Entrance web = fromBelow(172);
    const int standIn = web.start - 4;
    for (const auto& e : lib.get(symbolOf(N::websiteButton)).symbol().elements)
        if (e.kind == clips::Element::Kind::Shape && e.firstFrame == 1)
            root.shape(standIn, last - 1, e.shape,
                       entrance(L::website.x, L::website.y, standIn, web.start, web.end, web.dx, web.dy));
    placeControl(root, N::websiteButton, R::mainScreen, L::website, web);
    placeControl(root, N::facebookButton, 1, L::facebook, fromBelow(176));
}

// The course's name grows into place beside the first sentence, the
// welcome follows, and both give way to the rest of the main screen. The
// opening's ground lies under the strip and the speaker.
void placeOpening(SymbolBuilder& root) {
    constexpr int leave = 70, gone = 96;
    std::vector<clips::Keyframe> ground;
    hold(ground, 1, place(0, 0));
    easeIn(ground, leave + 4, gone, place(0, 0), place(0, 0, 0));
    root.child("", "main.splash", 1, gone, ground);

    const double cx = L::splash::name.x + L::splash::name.w / 2, cy = L::splash::name.y + 60, from = 0.9;
    std::vector<clips::Keyframe> name;
    hold(name, 1, place(cx * (1 - from), cy * (1 - from), 0, from));
    easeOut(name, 2, 24, place(cx * (1 - from), cy * (1 - from), 0, from), place(0, 0));
    easeIn(name, leave, gone - 4, place(0, 0), place(0, -24, 0));
    root.child("", "main.splashName", 1, gone, name);

    std::vector<clips::Keyframe> welcome;
    const double wx = L::splash::name.x, wy = L::splash::name.y + L::splash::welcomeTop;
    hold(welcome, 1, place(wx, wy + 16, 0));
    easeOut(welcome, 22, 42, place(wx, wy + 16, 0), place(wx, wy));
    easeIn(welcome, leave, gone - 4, place(wx, wy), place(wx, wy - 24, 0));
    root.child("", "main.welcome", 1, gone, welcome);
}

// Sections open over the main screen; the about panel over everything.
void placeOverlays(SymbolBuilder& root) {
    // Role play's cards lie over the main screen and under every section.
    root.childAt(std::string(N::rolePlay), std::string(N::rolePlay), 1, last, 0, 0);
    for (auto overlay : {N::vocabularyPanel, N::grammarSection, N::quizPanel, N::recorderPanel})
        root.childAt(std::string(overlay), std::string(overlay), 1, last, 0, 0);
    root.childAt(std::string(N::aboutPanel), symbolOf(N::aboutPanel), 1, last, 0, 0);
}

}  // namespace

void buildRoot(BuildContext& ctx) {
    auto& root = ctx.library.symbol(geometry::rootSymbol, R::frames);
    placeBackground(root);
    placeOpening(root);
    placeLesson(root);
    placeTransport(root);
    placeDoors(root);
    placeSettings(root);
    placeLinks(ctx.library, root);
    placeOverlays(root);
}

}  // namespace coursec::mainscreen
