// The voice recorder panel `Recordd`: a record control and a play control,
// each a round button with a label that changes face and a message that
// runs while the control is busy.

#include <string>
#include <vector>

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/ArtKit.h"
#include "tools/coursec/builders/Builders.h"
#include "tools/coursec/builders/GrammarQuizRecorderKit.h"

namespace coursec {

namespace N = content::names;

namespace {

namespace L = content::layout;
namespace K = sectionkit;
namespace C = sectionkit::colour;

// These names link makeParts, which defines the symbols, to buildRecorder, which places them. The
// prefix keeps them apart from other panels' symbols in the same library, such as the quiz's own
// exit.
constexpr const char* exitSymbol = "rec.exit";
constexpr const char* recordButtonSymbol = "rec.recordButton";
constexpr const char* recordLabelSymbol = "rec.recordLabel";
constexpr const char* recordMessageSymbol = "rec.recordMessage";
constexpr const char* playButtonSymbol = "rec.playButton";
constexpr const char* playLabelSymbol = "rec.playLabel";
constexpr const char* playMessageSymbol = "rec.playMessage";
constexpr const char* stateSymbol = "rec.state";
constexpr const char* meterSymbol = "rec.meter";
constexpr const char* recordTimeSymbol = "rec.recordTime";
constexpr const char* playTimeSymbol = "rec.playTime";

// The card is centred on the 1280 by 800 stage: 200 + 880 + 200 and 110 + 580 + 110.
constexpr double cardX = 200, cardY = 110, cardW = 880, cardH = 580;
constexpr double headerH = 96;
constexpr double buttonSize = 200;
// Both controls leave a margin of 170 to the card's edges, since 510 + 200 + 170 = 880; changing
// buttonSize or cardW means working these out again.
constexpr double recordX = 170, playX = 510, buttonY = 200;  // in the card
constexpr double messageW = 400, messageY = buttonY + buttonSize + 36;
constexpr int messageFrames = 30;
constexpr double stateY = headerH + 56, timeY = messageY + 52;
// The level meter stands beside the record control: twelve segments lit
// from the bottom, one per 5 dB from -60 dB; frame 1 lights none.
constexpr int meterSteps = L::recorder::meterSteps;
constexpr double meterW = 24, segmentH = 14, segmentGap = 3;
// The last gap is added back because nothing follows the lowest segment. With twelve steps the
// meter starts at 400 - 204 + 3 = 199 and is 201 high, so its foot is level with the button's at
// 400.
constexpr double meterX = recordX - 56,
                 meterY = buttonY + buttonSize - (segmentH + segmentGap) * meterSteps + segmentGap;

// Takes a position in the card and adds the card's place on the stage. Everything that moves with
// the panel must get its keyframes here, because the shared frame numbers keep the parts in step
// while it opens and closes.
std::vector<clips::Keyframe> panelMotion(double x, double y) {
    return K::comeAndGo(cardX + x, cardY + y, 0, 50, L::recorder::openingFirst, L::recorder::open - 1,
                        L::recorder::closingFirst, L::recorder::frames);
}

// The shadow is drawn first, 8 units lower, so that the disc covers all but its lower edge. The
// gradient's centre at 80, 70 lies up and left of the disc's middle at 100, 100, which makes the
// disc look lit from that side.
void drawDisc(SymbolBuilder& s, int frame, unsigned light, unsigned dark) {
    s.shape(frame, frame, art::ellipse(0, 8, buttonSize, buttonSize, art::solid(art::rgb(0x000000, 55))));
    s.shape(frame, frame,
            art::outlined(art::ellipse(0, 0, buttonSize, buttonSize,
                                       art::radial(buttonSize * 0.4, buttonSize * 0.35, buttonSize * 0.7,
                                                   art::rgb(light), art::rgb(dark))),
                          art::rgb(C::white), 6));
}

// A label has two faces: the icon and word of what a press does next.
void makeLabel(LibraryBuilder& lib, const char* name, const char* idleWord, clips::Shape idleIcon) {
    auto& s = lib.symbol(name, 2).startsStopped();
    const double iconTop = 48;
    s.shape(1, 1, std::move(idleIcon));
    s.shape(1, 1, K::label(0, 124, buttonSize, 34, idleWord, 26, C::white, true, clips::TextAlign::Center));
    // The stop square spans 52 to 108 in height, centred on 80 like the record dot and the play
    // triangle, so the icon does not jump when the face changes.
    s.shape(2, 2, art::roundRect(buttonSize / 2 - 28, iconTop + 4, 56, 56, 8, art::solid(art::rgb(C::white))));
    s.shape(2, 2, K::label(0, 124, buttonSize, 34, "Stop", 26, C::white, true, clips::TextAlign::Center));
}

// Frame 1 is the rest face and draws nothing; frames 2 … 30 breathe in and
// out so the message can loop by playing on: the one empty frame it passes
// at each turn falls on the faintest point of the breath.
void makeMessage(LibraryBuilder& lib, const char* name, const std::string& text, unsigned colour) {
    auto& s = lib.symbol(name, messageFrames).startsStopped();
    // The peak falls on frame 16, 14 frames after frame 2 and 14 before frame 30, so the rise and
    // the fall take equally long.
    const int mid = messageFrames / 2 + 1;
    const auto breath = [&](double low) {
        return std::vector<clips::Keyframe>{art::at(2, 0, 0, low, true), art::at(mid, 0, 0, 1, true),
                                            art::at(messageFrames, 0, 0, low)};
    };
    // The dot fades to 0.15 but the words only to 0.45, which keeps the message readable at its
    // faintest.
    s.shape(2, messageFrames, art::ellipse(messageW / 2 - 118, 8, 26, 26, art::solid(art::rgb(colour))), breath(0.15));
    s.shape(2, messageFrames, K::label(messageW / 2 - 84, 2, 260, 44, text, 26, colour, true), breath(0.45));
}

void makeMeter(LibraryBuilder& lib) {
    auto& s = lib.symbol(meterSymbol, L::recorder::meterFrames).startsStopped();
    for (int step = 1; step <= meterSteps; ++step) {
        // Step 1 is the lowest segment: with twelve steps it sits at 17 × 11 = 187, and step 12 at
        // 0.
        const double y = (segmentH + segmentGap) * (meterSteps - step);
        // Steps 1 to 8 take the first colour, 9 and 10 the second, and the rest the third.
        const unsigned lit = step <= 8 ? C::right : step <= 10 ? C::accent : C::wrong;
        // Segment `step` is dark on frames 1 … step and lit from step + 1.
        s.shape(1, step, art::roundRect(0, y, meterW, segmentH, 3, art::solid(art::rgb(C::mist))));
        // Frame f shows f - 1 lit segments, so frame 4 lights steps 1 to 3. The top segment lights
        // on frame meterSteps + 1, and meterFrames must reach at least that far.
        s.shape(step + 1, L::recorder::meterFrames,
                art::roundRect(0, y, meterW, segmentH, 3, art::solid(art::rgb(lit))));
    }
}

// The text is centred in the field, so a field placed symmetrically about a control stays centred
// on it whatever the length of its text.
void makeField(LibraryBuilder& lib, const char* name, double w, double h, int size, unsigned colour) {
    auto& field = lib.symbol(name, 1).kind(clips::SymbolKind::TextField);
    field.textField().editable = false;
    field.textField().width = w;
    field.textField().height = h;
    field.textField().font = K::font(size, true);
    field.textField().color = art::rgb(colour);
    field.textField().align = clips::TextAlign::Center;
}

void makeParts(LibraryBuilder& lib) {
    K::makeCloseControl(lib, exitSymbol);

    // The record control is an ordinary symbol with one frame, unlike the play control, which is
    // of the Button kind and has three faces: the second lighter than the first, the third darker.
    auto& record = lib.symbol(recordButtonSymbol, 1);
    drawDisc(record, 1, 0xf0625d, 0xb8322e);

    auto& play = lib.symbol(playButtonSymbol, 3).kind(clips::SymbolKind::Button);
    drawDisc(play, 1, 0x45c08a, 0x1f8a5b);
    drawDisc(play, 2, 0x5fd39f, 0x27a06b);
    drawDisc(play, 3, 0x35a673, 0x176b46);

    makeLabel(lib, recordLabelSymbol, "Record",
              art::ellipse(buttonSize / 2 - 30, 50, 60, 60, art::solid(art::rgb(C::white))));
    // The triangle runs from 48 to 112 in height and is drawn in the button's own coordinates, so
    // it has to be redrawn if buttonSize changes.
    makeLabel(lib, playLabelSymbol, "Play", art::path("M 80 48 L 132 80 L 80 112 Z", art::solid(art::rgb(C::white))));
    makeMessage(lib, recordMessageSymbol, "Recording\u2026", C::wrong);
    makeMessage(lib, playMessageSymbol, "Playing\u2026", C::right);
    makeMeter(lib);
    makeField(lib, stateSymbol, cardW - 80, 36, 22, C::wrong);
    makeField(lib, recordTimeSymbol, buttonSize, 40, 26, C::ink);
    makeField(lib, playTimeSymbol, buttonSize + 100, 40, 22, C::ink);
}

}  // namespace

void buildRecorder(BuildContext& ctx) {
    auto& lib = ctx.library;
    makeParts(lib);

    // Every element spans the same frames, from the start of opening to the end of closing, so
    // nothing is left behind on the closed panel.
    const int first = L::recorder::openingFirst, last = L::recorder::frames;
    auto& s = lib.symbol(N::leaf(N::recorderPanel), last);
    // Frame 1 is the closed panel and draws nothing.
    s.shape(first, last, art::rect(0, 0, 1280, 800, art::solid(art::rgb(C::veil))),
            {art::at(first, 0, 0, 0, true), art::at(L::recorder::open - 1, 0, 0, 0.6),
             art::at(L::recorder::closingFirst, 0, 0, 0.6, true), art::at(last, 0, 0, 0)});
    // Shapes that use this motion are drawn in card coordinates, and the keyframes carry them to
    // the stage.
    const auto card = panelMotion(0, 0);
    s.shape(first, last, art::roundRect(0, 8, cardW, cardH, 28, art::solid(art::rgb(0x000000, 60))), card);
    s.shape(first, last, art::roundRect(0, 0, cardW, cardH, 28, art::solid(art::rgb(C::paper))), card);
    s.shape(first, last, art::roundRect(0, 0, cardW, headerH, 28, art::solid(art::rgb(C::navy))), card);
    // This strip covers the header's lower 28 units, as high as the corner radius, so that only
    // the top corners stay round.
    s.shape(first, last, art::rect(0, headerH - 28, cardW, 28, art::solid(art::rgb(C::navy))), card);
    s.shape(first, last, K::label(40, 26, 600, 50, "Voice recorder", 32, C::white, true), card);
    s.shape(first, last,
            K::label(40, headerH + 22, cardW - 80, 60,
                     "Press Record and say a sentence. Press Stop, then Play to hear yourself.", 20, C::ink, false,
                     clips::TextAlign::Center),
            card);
    // Where the play control will stand once there is a recording.
    s.shape(first, last,
            art::outlined(
                art::ellipse(playX + 6, buttonY + 6, buttonSize - 12, buttonSize - 12, art::solid(art::rgb(C::mist))),
                art::rgb(0xc3ccd6), 3),
            card);
    // The hint and its disc share the play button's place, and the button is added later at full
    // size, so it hides both when it is visible.
    s.shape(first, last,
            K::label(playX, buttonY + 78, buttonSize, 60, "Your recording plays here", 16, C::muted, false,
                     clips::TextAlign::Center),
            card);

    s.child(N::leaf(N::recordButton), recordButtonSymbol, first, last, panelMotion(recordX, buttonY));
    // The label has the button's origin because its icon and word are laid out across buttonSize;
    // it is added after the button so that it lies on top.
    s.child(N::leaf(N::recordLabel), recordLabelSymbol, first, last, panelMotion(recordX, buttonY));
    // Centres the message under its button: 170 + 100 - 200 = 70. The two message boxes overlap by
    // 60 units, but their drawn parts do not: this one covers 152 to 446 in the card, the other
    // 492 to 786.
    s.child(N::leaf(N::recordMessage), recordMessageSymbol, first, last,
            panelMotion(recordX + buttonSize / 2 - messageW / 2, messageY));
    s.child(N::leaf(N::playTakeButton), playButtonSymbol, first, last, panelMotion(playX, buttonY));
    s.child(N::leaf(N::playTakeLabel), playLabelSymbol, first, last, panelMotion(playX, buttonY));
    s.child(N::leaf(N::playTakeMessage), playMessageSymbol, first, last,
            panelMotion(playX + buttonSize / 2 - messageW / 2, messageY));
    s.child(N::leaf(N::recorderState), stateSymbol, first, last, panelMotion(40, stateY));
    s.child(N::leaf(N::levelMeter), meterSymbol, first, last, panelMotion(meterX, meterY));
    s.child(N::leaf(N::recordTime), recordTimeSymbol, first, last, panelMotion(recordX, timeY));
    // This field is 100 wider than the button, and starting 50 to its left keeps both centred on
    // 610.
    s.child(N::leaf(N::playTime), playTimeSymbol, first, last, panelMotion(playX - 50, timeY));
    s.child(N::leaf(N::recorderExit), exitSymbol, first, last, panelMotion(cardW - 52, headerH / 2));
}

}  // namespace coursec
