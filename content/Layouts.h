#pragma once
// The frame layouts on which the course's actions stand: frame counts,
// labels, rest, open and stop frames. The content compiler lays the package
// out by these numbers and the loader refuses a package that differs.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace content::layout {

inline constexpr int frameRate = 30;
inline constexpr double designWidth = 1280, designHeight = 800;

// ---- root clip ---------------------------------------------------------
namespace root {
inline constexpr int frames = 203;
inline constexpr int startUp = 1;
inline constexpr int mainScreen = 203;
// The frame from which each control is present (and is wired); each stays
// to the last frame.
inline constexpr int wireQuiz = 4, wireText = 12, wireVocabulary = 37, wireRecord = 43, wireTimerSteps = 83;
}  // namespace root

// ---- panels ------------------------------------------------------------
namespace about {
inline constexpr int rest = 1, openingFirst = 2, open = 17, closingFirst = 18, frames = 32;
}
namespace quiz {
inline constexpr int rest = 2, openingFirst = 3, open = 15, closingFirst = 17, frames = 30;
inline constexpr int pages = 27;
// The verdict clip's three faces: no verdict, right, wrong.
inline constexpr std::string_view verdictNone = "n", verdictRight = "c", verdictWrong = "w";
inline constexpr int verdictNoneFrame = 1, verdictRightFrame = 2, verdictWrongFrame = 3, verdictFrames = 3;
// The pages that wire the next and the previous control.
inline constexpr int wiresNext = 1, wiresPrevious = 2;
// An item's mark: not yet checked; right at its first check; missed (wrong
// at its first check, or its answer shown before any).
inline constexpr std::string_view markOpen = "open", markRight = "right", markMissed = "missed";
inline constexpr int markOpenFrame = 1, markRightFrame = 2, markMissedFrame = 3, markFrames = 3;
// Item on each page (0: a page without an item).
inline constexpr std::array<int, 27> itemOnPage = {1,  2,  3, 4,  5,  0,  12, 13, 14, 15, 16, 17, 18, 19,
                                                   20, 21, 0, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
}  // namespace quiz
namespace recorder {
inline constexpr int rest = 1, openingFirst = 2, open = 18, closingFirst = 19, frames = 32;
// The level meter: frame 1 silent, then one frame per 5 dB step from -60 dB.
inline constexpr int meterSteps = 12, meterFrames = meterSteps + 1;
inline constexpr int meterSilent = 1;
// The record and play controls' label and message: frame 1 idle, frame 2
// (and on, for the message) while recording or playing.
inline constexpr int faceIdle = 1, faceActive = 2;
}

// ---- conversation ------------------------------------------------------
namespace strip {
inline constexpr int pages = 282;
}

struct Lesson {
    int number;
    int firstPage, lastPage;
    std::string_view stripLabel;    // "" for lesson 1, addressed by page number
    std::string_view headingLabel;  // on conver1
    std::string_view vocabularyLabel;
};
inline constexpr std::array<Lesson, 10> lessons = {{
    {1, 1, 16, "", "L1", "textls1"},
    {2, 17, 40, "l2", "L2", "textls2"},
    {3, 41, 70, "l3", "L3", "textls3"},
    {4, 71, 105, "l4", "L4", "textls4"},
    {5, 106, 158, "l5", "L5", "textls5"},
    {6, 159, 186, "l6", "L6", "textls6"},
    {7, 187, 214, "l7", "l7", "textls7"},
    {8, 215, 232, "l8", "l8", "textls8"},
    {9, 233, 248, "l9", "l9", "textls9"},
    {10, 249, 282, "l10", "l10", "textls10"},
}};
int lessonOfPage(int page);

struct Track {
    int firstPage, lastPage;
    int cueFrames;
};
inline constexpr std::array<Track, 4> tracks = {{{1, 82, 83}, {83, 175, 94}, {176, 259, 85}, {260, 282, 23}}};
inline constexpr int trackRest = 1;
inline constexpr std::string_view cueMark = "cue";
int trackOfPage(int page);  // 0 … 3
inline std::string sentenceLabel(int page) { return "s" + std::to_string(page); }
// The package sound of sentence `page` spoken slowly; it lies on no timeline
// and is played on its own.
inline std::string slowSentenceSound(int page) { return sentenceLabel(page) + ".slow"; }

// The narrator who sets the scene of lesson 10: the last speaker label,
// shown without a portrait.
inline constexpr std::string_view narratorLabel = "nophoto";
inline constexpr std::array<std::string_view, 21> speakerLabels = {
    "l1woman1", "l1man1",   "l2man1",   "l2man2",   "l3man1",    "l3man2",    "l4man1",
    "l4man2",   "l5woman1", "l5man1",   "l6woman1", "l6man1",    "l7woman1",  "l7man1",
    "l8man1",   "l8woman1", "l9woman1", "l9man1",   "l10woman1", "l10woman2", narratorLabel};
// The speaker label that page `page` shows.
std::string_view speakerOfPage(int page);
// Speaker `part` (1 or 2) of lesson `lesson`, in the order the speaker
// labels list them; "" outside the lessons.
std::string_view speakerOfLesson(int lesson, int part);

namespace title {
inline constexpr int frames = 10;  // frame N: lesson N
}

namespace timer {
inline constexpr int frames = 5;  // frame 1: no pause; frames 2–5: "t1" … "t4"
inline constexpr int start = 1;
inline constexpr std::array<std::string_view, 4> labels = {"t1", "t2", "t3", "t4"};
}  // namespace timer
namespace countdown {
inline constexpr int frames = 385;
inline constexpr int rest = 1;
inline constexpr std::array<int, 4> labelFrames = {2, 26, 98, 216};
inline constexpr std::array<int, 4> stopFrames = {25, 97, 215, 385};
}  // namespace countdown

namespace lessonList {
inline constexpr int pages = 2;  // lessons 1–5, then 6–10
inline constexpr int lessonsPerPage = 5;
inline constexpr int pageOfLesson(int lesson) { return (lesson - 1) / lessonsPerPage + 1; }
inline constexpr int menuWire = 1;  // the menu's frame that wires the lessons
}
// The lesson mark: frame 1 marks nothing, frame N + 1 lesson N.
namespace lessonMark {
inline constexpr int frames = 11;
inline constexpr int frameOf(int lesson) { return lesson + 1; }
}

// ---- state shown on the main screen --------------------------------------
// The pause control's face shows the selector's setting: frame F of the
// face for frame F of `timerr`.
namespace clockFace {
inline constexpr int frames = timer::frames;
}
namespace playLook {
inline constexpr int resting = 1, speaking = 2, frames = 2;
}
namespace textState {
inline constexpr int shown = 1, hidden = 2, frames = 2;
}
// Frame 1: the strip's own colours; 2, 3, 4: the orange, red and blue
// swatch's.
namespace colourState {
inline constexpr int own = 1, frames = 4;
}
// The music: on frame 1 the music clips play; on frame 2 they are gone and
// the music is silent, whatever focus the course has. The switch shows
// which.
namespace music {
inline constexpr int on = 1, off = 2, frames = 2;
}
// The volume clip's one frame wires its slider and the music switch.
namespace volume {
inline constexpr int wire = 1;
}
// Each swatch: frame 1 at rest, frame 2 marked as the chosen one.
namespace swatch {
inline constexpr int rest = 1, chosen = 2, frames = 2;
}

struct VocabularyBlock {
    int rest, open, end;  // opening run rest+1 … open, closing run open+1 … end
};
inline constexpr std::array<VocabularyBlock, 10> vocabularyBlocks = {{
    {1, 15, 27},
    {28, 42, 54},
    {55, 70, 82},
    {83, 98, 110},
    {111, 126, 138},
    {139, 154, 167},
    {168, 182, 195},
    {196, 210, 223},
    {224, 238, 251},
    {252, 266, 278},
}};
// The lesson whose block holds `frame` of the vocabulary panel; 0 past the
// last block.
int lessonOfVocabularyFrame(int frame);
namespace vocabulary {
inline constexpr int frames = 279;
inline constexpr int rest = 1;  // the first lesson's rest
inline constexpr int lastStop = 279;
}

// ---- grammar -----------------------------------------------------------
namespace menu {
inline constexpr int frames = 365;
inline constexpr int closed = 1, openingFirst = 2, open = 365;
}
struct Tab {
    int number;
    int stage;                // paired grammar lesson
    std::string_view target;  // click target
    std::string_view caption;
    std::string_view hoverClip;
    std::string_view hoverButton;
    int captionWiresOn;
    std::string_view hoverIn, hoverOut;
    int endFrame;
};
inline constexpr std::array<Tab, 6> tabs = {{
    {1, 6, "movieClip_13", "but5", "b1", "button_1", 28, "b51", "b52", 161},
    {2, 5, "movieClip_12", "but4", "b4", "button_2", 36, "b41", "b42", 160},
    {3, 4, "movieClip_11", "but3", "bu3", "button_3", 36, "b51", "b52", 160},
    {4, 3, "movieClip_10", "but6", "bu6", "button_6", 36, "b41", "b42", 160},
    {5, 2, "movieClip_9", "but1", "bu1", "button_5", 36, "b51", "b52", 160},
    {6, 1, "movieClip_7", "but6", "bu6", "button_6", 36, "b41", "b42", 160},
}};
namespace tab {
inline constexpr int closedRest = 141, openingFirst = 142, openRest = 150, hold = 151, closingFirst = 152;
// The labels on the closed rest, the open rest and the first closing frame.
inline constexpr std::string_view closedLabel = "g1", openLabel = "g2", closingLabel = "g3";
inline constexpr int captionFrames = 40;
inline constexpr int hoverFrames = 20, hoverInFrame = 2, hoverOutFrame = 11;  // each run ends with a stop
}
namespace exitClip {
inline constexpr int wire = 43, stop = 52, frames = 52;
}
namespace stage {
inline constexpr int closed = 1, openingFirst = 2, open = 11, closingFirst = 12, frames = 20;
// The labels that start the opening and the closing run.
inline constexpr std::string_view openingLabel = "g1", closingLabel = "g2";
// The lessons whose stage resets its board one frame into the closing run.
inline constexpr std::array<int, 2> lateResetLessons = {1, 4};
}
namespace board {
// Page 1 wires the start control; page 2 wires the next control and starts
// the narration; each later page moves the narration to its label.
inline constexpr int startPage = 1, speechPage = 2, firstLabelledPage = 3;
}
namespace narration {
inline constexpr int rest = 1, start = 2;
}
// The backdrop clip shows anything only on this frame (held there while the
// section is open).
inline constexpr int backdropShown = 2;
inline constexpr int backgroundFrames = 60;

struct Board {
    int lesson;
    int pages;
    std::string_view narration;
    int prevWiredOn;
    int finalStop;
    std::array<int, 6> advance;                  // page-advance frames, 0 past the end
    std::array<std::string_view, 6> pageLabels;  // pages 3 …
};
inline constexpr std::array<Board, 6> boards = {{
    {1, 6, "l1", 3, 16800, {6790, 11970, 14663, 16730, 0, 0}, {"l2", "l3", "l4", "l5", "", ""}},
    {2, 5, "l2", 5, 5475, {1667, 2833, 4744, 0, 0, 0}, {"l2", "l3", "l4", "", "", ""}},
    {3, 6, "l3", 3, 9607, {1692, 2998, 5424, 7961, 0, 0}, {"l1", "l2", "l3", "l4", "", ""}},
    {4, 8, "l4p1", 3, 11300, {1440, 2835, 4658, 6407, 8272, 10670}, {"l1", "l2", "l3", "l4", "l5", "l6"}},
    {5, 8, "l5", 3, 13596, {1314, 4145, 5762, 8517, 9454, 11303}, {"l1", "l2", "l3", "l4", "l5", "l6"}},
    {6, 8, "l6", 8, 15004, {2436, 3954, 6176, 8402, 9909, 12198}, {"l1", "l2", "l3", "l4", "l5", "k6"}},
}};
// The two parts of lesson 4's narration that nothing starts.
struct SpareNarration {
    std::string_view clip;
    int finalStop;
    std::array<int, 12> advance;
};
inline constexpr std::array<SpareNarration, 2> spareNarrations = {{
    {"l4p2", 9530, {1892, 3459, 5343, 7941, 8520, 9415, 0, 0, 0, 0, 0, 0}},
    {"l4p3", 17913, {859, 1753, 2735, 3963, 5329, 6821, 8528, 9893, 11836, 13442, 15356, 15890}},
}};
inline constexpr std::string_view advanceMark = "advance";
// The board that the spare narrations would step.
inline constexpr int spareNarrationsBoard = 4;

// ---- shadowing ---------------------------------------------------------
namespace shadowing {
// Faces of each control: at rest, under way, not available (Compare with
// no take).
inline constexpr int faceRest = 1, faceActive = 2, faceOff = 3, faceFrames = 3;
// Faces of the message line.
inline constexpr int messageNone = 1, messageListen = 2, messageYourTurn = 3, messageYourTake = 4,
                     messageNoMicrophone = 5, messageComparing = 6, messageFrames = 6;
// A model voice clip rests silent on frame 1; each sentence runs from its
// label "sN" to an end frame marked "end", which stops it.
inline constexpr int voiceRest = 1;
inline constexpr std::string_view endMark = "end";
// A take lasts at most the model's length and this much more.
inline constexpr std::int64_t takeAllowance = 66150;  // 1.5 s
// Each trace is this many columns; a column's frame 1 draws nothing, frame
// k + 1 draws level k.
inline constexpr int columns = 140, levels = 25, columnFrames = levels + 1;
// The one frame of the controls' clip, which wires them.
inline constexpr int wireFrame = 1, frames = 1;
// The comparison card plays its frames over and over while shown.
inline constexpr int cardRest = 1, cardFrames = 2;
}  // namespace shadowing

// ---- words heard -----------------------------------------------------------
// Each word's mark: empty, heard, not heard.
namespace wordsHeard {
inline constexpr int empty = 1, heard = 2, notHeard = 3, frames = 3;
inline constexpr int beatFrames = 2;
}

// ---- role play -------------------------------------------------------------
namespace rolePlay {
// The panel's frames: closed, the chooser, the dialogue running, finished
// (Play back, Again), playing back.
inline constexpr int closed = 1, choosing = 2, running = 3, finished = 4, playingBack = 5, frames = 5;
inline constexpr int partPlain = 1, partChosen = 2, partFrames = 2;
inline constexpr int startOff = 1, startReady = 2, startFrames = 2;
inline constexpr int messageListen = 1, messageYourTurn = 2, messageNoMicrophone = 3, messageFinished = 4,
                     messagePlayingBack = 5, messageFrames = 5;
inline constexpr int turnHidden = 1, turnShown = 2, turnFrames = 2;
inline constexpr int beatFrames = 2;
// A turn lasts the model line's length and this much more.
inline constexpr std::int64_t turnAllowance = 88200;  // 2 s
// Ticks between the end of one line and the next.
inline constexpr int pauseBetweenLines = 12;
}  // namespace rolePlay

}  // namespace content::layout
