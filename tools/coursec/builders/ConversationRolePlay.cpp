// How role play looks. The door is a card beside the lesson's title. The
// chooser lies over the speaker's picture and the settings: the lesson's
// two speakers as their portraits, a Start control that lights up once one
// is chosen, and a close cross. While the dialogue runs, a card over the
// settings says whose part the learner has and what to do, with Done and
// Stop; a "Your turn" badge sits on the portrait at the learner's lines. At
// the end the card offers Play back and Again.

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/ArtKit.h"
#include "tools/coursec/builders/ConversationParts.h"
#include "tools/coursec/builders/ConversationSpeakers.h"
#include "tools/coursec/builders/Geometry.h"
#include "tools/coursec/builders/MainScreenControls.h"
#include "tools/coursec/builders/MainScreenIcons.h"
#include "tools/coursec/builders/MainScreenLayout.h"
#include "tools/coursec/builders/MainScreenMotion.h"
#include "tools/coursec/builders/MainScreenStyle.h"

namespace coursec::conversation {

namespace {

namespace N = content::names;
namespace R = content::layout::rolePlay;
namespace ms = coursec::mainscreen;
using geometry::Box;
using ms::Art;
using ms::num;

// The panel covers the design area from (0, 0); these boxes are where its
// parts stand on the main screen.
constexpr Box chooserCard{geometry::portrait.x, geometry::portrait.y, 680, 320};
constexpr Box runCard{616, 122, 364, 320};
// The portrait is drawn at 0.6 of its size, so a change of partW, of the scale or of the
// portrait's own width shifts the margin that buildPart works out from all three.
constexpr double partW = 200, partH = 252, portraitScale = 0.6;
// Measured from the card's corner, part 1 runs from 24 to 224 across and part 2 from 240 to 440,
// both from 58 to 310 down, 10 short of the card's 320. Start begins at 476, so partW can grow by
// less than 18 before part 2 touches it.
constexpr Box part1{chooserCard.x + 24, chooserCard.y + 58, partW, partH};
constexpr Box part2{part1.x + partW + 16, part1.y, partW, partH};
constexpr Box start{chooserCard.x + chooserCard.w - 204, chooserCard.y + chooserCard.h - 92, 180, 68};
constexpr double closeSize = 56;
constexpr double buttonW = 160, buttonH = 64;
// The four places form a grid hung from the card's bottom corners. Left spans 632 to 792 and right
// 804 to 964, 12 apart; the lower row starts at 442 - 64 - 16 = 362 and the upper at 362 - 64 - 12
// = 286. Moving leftButton down or up takes the other three with it.
constexpr Box leftButton{runCard.x + 16, runCard.y + runCard.h - buttonH - 16, buttonW, buttonH};
constexpr Box rightButton{runCard.x + runCard.w - buttonW - 16, leftButton.y, buttonW, buttonH};
constexpr Box upperLeft{leftButton.x, leftButton.y - buttonH - 12, buttonW, buttonH};
constexpr Box upperRight{rightButton.x, upperLeft.y, buttonW, buttonH};
constexpr Box turnBadge{geometry::portrait.x + 12, geometry::portrait.y + 12, 168, 52};

// Two speech bubbles, one behind the other: a conversation of two.
Art twoBubbles(double cx, double cy, double size, clips::Rgba c) {
    const double w = size * 0.58, h = size * 0.42;
    clips::Rgba back = c;
    // The back bubble gets a fixed alpha of 150 whatever the alpha of c, which keeps it fainter
    // than a full-strength front one.
    back.a = 150;
    // At size 100 a bubble is 58 by 42. The back one spans cx - 52.2 to cx + 5.8 and the front one
    // starts at cx - 5.8, so they overlap by 11.6. Each tail starts 1 inside its bubble's lower
    // edge, so that no seam shows between the two shapes.
    Art a{art::roundRect(cx - w * 0.9, cy - h * 1.0, w, h, h * 0.3, art::solid(back)),
          art::path("M" + num(cx - w * 0.7) + " " + num(cy - 1) + "L" + num(cx - w * 0.78) + " " + num(cy + h * 0.35) +
                        "L" + num(cx - w * 0.45) + " " + num(cy - 1) + "Z",
                    art::solid(back)),
          art::roundRect(cx - w * 0.1, cy - h * 0.45, w, h, h * 0.3, art::solid(c)),
          art::path("M" + num(cx + w * 0.62) + " " + num(cy + h * 0.55 - 1) + "L" + num(cx + w * 0.72) + " " +
                        num(cy + h * 0.9) + "L" + num(cx + w * 0.36) + " " + num(cy + h * 0.55 - 1) + "Z",
                    art::solid(c))};
    return a;
}

// Icon above word, as quit and the other small controls draw theirs.
void buildDoor(LibraryBuilder& library) {
    // Only the door's width and height are used here; this builder makes the button but does not
    // place it.
    const Box door = ms::layout::roleplayb;
    ms::makeButton(library, std::string(N::rolePlayDoor), door.w, door.h,
                   ms::iconAndWord(door.w, door.h, twoBubbles, "Role play", ms::palette::ink()));
}

// Cuts the panel's name and the one separator after it, leaving the name a child has inside the
// panel. The path must start with N::rolePlay, which is not checked; a path no longer than that
// name makes substr throw std::out_of_range.
std::string leaf(std::string_view path) { return std::string(path.substr(N::rolePlay.size() + 1)); }

// Adds a child to the panel on frames first to last. Only the corner of `at` counts: the symbol
// brings its own size, so a box of zero width and height will do.
void placeAt(SymbolBuilder& panel, std::string_view path, const std::string& symbol, int first, int last,
             const Box& at) {
    panel.childAt(leaf(path), symbol, first, last, at.x, at.y);
}

// A speaker to choose: the portrait on a card, ringed in the accent once
// chosen.
void buildPart(LibraryBuilder& library) {
    // One symbol serves both speakers: the panel places it twice, under two names. It stands still
    // on a frame, so each copy holds its plain or chosen look by itself.
    auto& part = library.symbol("roleplay.part", R::partFrames).startsStopped();
    part.shape(R::partPlain, R::partPlain, ms::card(0, 0, partW, partH, ms::CardLook::Plain));
    part.shape(R::partChosen, R::partChosen, ms::card(0, 0, partW, partH, ms::CardLook::Accent));
    const auto box = geometry::portrait;
    // Half the width left over beside the scaled portrait. The same inset is used from the top, so
    // the margins above and beside the picture match.
    const double inset = (partW - box.w * portraitScale) / 2;
    // The picture is one child over all the frames, while the card and caption change beneath and
    // below it. Its name is the same in both copies of the part, as they share this symbol.
    part.child(N::leaf(N::rolePlayFace(1)), N::leaf(N::speakerPictures), 1, R::partFrames,
               {clips::Keyframe{1, ms::place(inset, inset, 1, portraitScale), false}});
    for (int frame : {R::partPlain, R::partChosen})
        part.shape(frame, frame,
                   ms::line(0, partH - 48, partW, 40, frame == R::partChosen ? "Your part" : "Choose", 18, true,
                            frame == R::partChosen ? ms::palette::onAccent() : ms::palette::inkMuted()));
}

// Being available is a frame of this clip, not a button state: startOff has the plain card with
// muted ink, startReady the accent card with the ink that goes on it. Both frames draw the same
// icon and word in the same places.
void buildStart(LibraryBuilder& library) {
    auto& s = library.symbol("roleplay.start", R::startFrames).startsStopped();
    s.shape(R::startOff, R::startOff, ms::card(0, 0, start.w, start.h, ms::CardLook::Plain));
    s.shape(R::startReady, R::startReady, ms::card(0, 0, start.w, start.h, ms::CardLook::Accent));
    for (int frame : {R::startOff, R::startReady}) {
        const clips::Rgba ink = frame == R::startReady ? ms::palette::onAccent() : ms::palette::inkMuted();
        ms::draw(s, frame, frame, ms::icon::play(36, start.h / 2, 30, ink));
        s.shape(frame, frame,
                ms::line(60, (start.h - ms::lineHeight(22)) / 2, start.w - 70, ms::lineHeight(22), "Start", 22, true,
                         ink, clips::TextAlign::Left));
    }
}

// The symbol is named after the path, and buildRolePlay places it by a literal such as
// "roleplay.done". If a path's last part changes in the names, the literal there must change too,
// or the two no longer meet.
void buildWordButton(LibraryBuilder& library, std::string_view path, const ms::IconFn& icon, const std::string& word,
                     ms::Emphasis emphasis) {
    // The ink has to follow the emphasis, since the icon and word are drawn here and the card
    // behind them is left to makeButton.
    const clips::Rgba ink = emphasis == ms::Emphasis::Accent ? ms::palette::onAccent() : ms::palette::ink();
    Art face = icon(32, buttonH / 2, 28, ink);
    face.push_back(ms::line(56, (buttonH - ms::lineHeight(20)) / 2, buttonW - 62, ms::lineHeight(20), word, 20, true,
                            ink, clips::TextAlign::Left));
    ms::makeButton(library, "roleplay." + leaf(path), buttonW, buttonH, face, emphasis);
}

// Each message is a frame of one clip, so changing the text means going to another frame. The
// lines wrap in a width of 364 - 32 = 332, which leaves 16 on either side of the run card.
void buildMessage(LibraryBuilder& library) {
    auto& m = library.symbol("roleplay.message", R::messageFrames).startsStopped();
    const std::pair<int, const char*> texts[] = {
        {R::messageListen, "Listen to your partner."},
        {R::messageYourTurn, "Your turn: say your line now. Press Done when you have finished."},
        {R::messageNoMicrophone, "No microphone: say your line anyway. The dialogue goes on by itself."},
        {R::messageFinished, "Well done! Play back the dialogue with your voice in your part, or try again."},
        {R::messagePlayingBack, "Playing back: your voice in your part."},
    };
    for (auto [frame, text] : texts)
        m.shape(frame, frame, ms::para(0, 0, runCard.w - 32, 96, text, 18, false, ms::palette::ink()));
}

// Only turnShown has any art. On its other frames the badge is invisible, so it can stay in the
// panel all through the dialogue and be shown or hidden by its frame.
void buildTurnBadge(LibraryBuilder& library) {
    auto& badge = library.symbol("roleplay.turn", R::turnFrames).startsStopped();
    badge.shape(R::turnShown, R::turnShown, ms::card(0, 0, turnBadge.w, turnBadge.h, ms::CardLook::Accent, 26));
    ms::draw(badge, R::turnShown, R::turnShown, ms::icon::microphone(30, turnBadge.h / 2, 30, ms::palette::onAccent()));
    badge.shape(R::turnShown, R::turnShown,
                ms::line(52, (turnBadge.h - ms::lineHeight(20)) / 2, turnBadge.w - 58, ms::lineHeight(20), "Your turn",
                         20, true, ms::palette::onAccent(), clips::TextAlign::Left));
}

// A field rather than drawn text, because its words depend on the learner's choice. No text is set
// here; just the look and a box of 332 by 30 are.
void buildWho(LibraryBuilder& library) {
    auto& field = library.symbol("roleplay.who", 1).kind(clips::SymbolKind::TextField);
    field.textField().editable = false;
    field.textField().width = runCard.w - 32;
    field.textField().height = 30;
    field.textField().font = ms::font(20, true);
    field.textField().color = ms::palette::ink();
    field.textField().align = clips::TextAlign::Left;
}

}  // namespace

void buildRolePlay(LibraryBuilder& library, const CourseData& course) {
    // Every speaker label gets its name as a text, not just two of them, although the chooser has
    // only two parts.
    for (auto label : content::layout::speakerLabels)
        library.addText(N::speakerNameText(label), speakerName(course, std::string(label)));
    buildDoor(library);
    buildPart(library);
    buildStart(library);
    buildMessage(library);
    buildTurnBadge(library);
    buildWho(library);
    buildWordButton(library, N::rolePlayDone, ms::icon::tick, "Done", ms::Emphasis::Accent);
    buildWordButton(library, N::rolePlayStop, ms::icon::cross, "Stop", ms::Emphasis::Plain);
    buildWordButton(library, N::rolePlayBack, ms::icon::play, "Play back", ms::Emphasis::Accent);
    buildWordButton(library, N::rolePlayAgain, ms::icon::previous, "Again", ms::Emphasis::Plain);
    ms::makeButton(library, "roleplay.close", closeSize, closeSize,
                   ms::iconOnly(closeSize, closeSize, ms::icon::cross, 24, ms::palette::ink()));
    // A clip with frames but no art. Unlike the panel's other clips made here with several frames,
    // it is not set to start stopped.
    library.symbol("roleplay.beat", R::beatFrames);

    // The panel's frames are its states, and it stands still on each. The symbols placed below are
    // made above under the same literal names.
    auto& panel = library.symbol(std::string(N::rolePlay), R::frames).startsStopped();
    // The spans below rely on the order of these frames: finished must lie between running and
    // back, or the run card would be absent there, and choosing must come before running for the
    // beat's span to hold.
    const int choosing = R::choosing, running = R::running, finished = R::finished, back = R::playingBack;
    panel.shape(choosing, choosing,
                ms::card(chooserCard.x, chooserCard.y, chooserCard.w, chooserCard.h, ms::CardLook::Plain, 18));
    panel.shape(choosing, choosing,
                ms::line(chooserCard.x + 24, chooserCard.y + 14, 420, 30, "Role play", 24, true, ms::palette::ink(),
                         clips::TextAlign::Left));
    // The text takes what is left to the right of part 2: it starts 464 from the card's left edge
    // and is 680 - 464 - 20 = 196 wide. It ends 204 down, above Start at 228.
    panel.shape(
        choosing, choosing,
        ms::para(part2.x + partW + 24, chooserCard.y + 64, chooserCard.w - (part2.x + partW + 24 - chooserCard.x) - 20,
                 140, "Choose the person you want to be, then press Start. Your partner speaks the other lines.", 18,
                 false, ms::palette::inkMuted()));
    placeAt(panel, N::rolePlayParts[0], "roleplay.part", choosing, choosing, part1);
    placeAt(panel, N::rolePlayParts[1], "roleplay.part", choosing, choosing, part2);
    placeAt(panel, N::rolePlayStart, "roleplay.start", choosing, choosing, start);
    placeAt(panel, N::rolePlayClose, "roleplay.close", choosing, choosing,
            {chooserCard.x + chooserCard.w - closeSize - 12, chooserCard.y + 12, closeSize, closeSize});

    // From here on the parts belong to the run card. Those that span running to back are placed
    // once and stay through all its states; the buttons come and go over them.
    panel.shape(running, back, ms::card(runCard.x, runCard.y, runCard.w, runCard.h, ms::CardLook::Plain, 18));
    panel.shape(running, back,
                ms::line(runCard.x + 16, runCard.y + 14, 300, 30, "Role play", 24, true, ms::palette::ink(),
                         clips::TextAlign::Left));
    // The zeros are unused sizes, as placeAt reads only the corner. The name's field is 30 high,
    // so it ends 82 below the card's top, 10 above the message.
    placeAt(panel, N::rolePlayWho, "roleplay.who", running, back, {runCard.x + 16, runCard.y + 52, 0, 0});
    placeAt(panel, N::rolePlayMessage, "roleplay.message", running, back, {runCard.x + 16, runCard.y + 92, 0, 0});
    // Done is there only while the dialogue runs, but Stop stays through finished and playing
    // back, so the learner has a way out in each state. At the end Play back and Again take the
    // upper row, leaving Stop where it was.
    placeAt(panel, N::rolePlayDone, "roleplay.done", running, running, leftButton);
    placeAt(panel, N::rolePlayStop, "roleplay.stop", running, back, rightButton);
    placeAt(panel, N::rolePlayBack, "roleplay.playback", finished, finished, upperLeft);
    placeAt(panel, N::rolePlayAgain, "roleplay.again", finished, finished, upperRight);
    placeAt(panel, N::rolePlayTurn, "roleplay.turn", running, back, turnBadge);
    // The beat spans the chooser as well as the run card, so the same child is there in every
    // state from choosing to playing back.
    placeAt(panel, N::rolePlayBeat, "roleplay.beat", choosing, back, {0, 0, 0, 0});
}

}  // namespace coursec::conversation
