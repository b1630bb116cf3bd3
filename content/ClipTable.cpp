/*
 * Declares the clips of the course as a table: for each path its kind, its parent, the frames it
 * is placed on, its frame count, its labels and the frames that have a role or wire controls. The
 * add functions below each fill in one area of the screen through a Table, taking their numbers
 * from the layouts and their paths from the names. buildTable() runs them in turn and moves the
 * entries into a vector. clipTable() keeps one such vector for the whole program, and index() maps
 * paths to positions in it for findClip() and clipAt(). A path declared twice makes the first
 * lookup throw, so each path belongs to a single add call.
 */
#include "content/ClipTable.h"

#include <deque>
#include <iterator>
#include <map>
#include <stdexcept>

#include "content/Layouts.h"
#include "content/Names.h"

namespace content {

namespace L = layout;
namespace N = names;

// The views point at string literals, so they stay valid for the whole run. The switch has no
// default, which lets a compiler warn when a new kind lacks a case; the return after it serves
// values outside the enumeration.
std::string_view kindName(ClipKind kind) {
    switch (kind) {
        case ClipKind::Timeline: return "timeline";
        case ClipKind::Button: return "button";
        case ClipKind::Control: return "control";
        case ClipKind::TextField: return "text field";
        case ClipKind::EditableText: return "editable text field";
        case ClipKind::Slider: return "slider";
        case ClipKind::Any: return "clip";
    }
    return "clip";
}

std::string_view roleName(FrameRole role) {
    switch (role) {
        case FrameRole::Stop: return "stop";
        case FrameRole::Wire: return "wire";
        case FrameRole::Reset: return "reset";
        case FrameRole::PageAdvance: return "page-advance";
        case FrameRole::Enter: return "enter";
    }
    return "stop";
}

// Returns a view into path, valid only while this spec lives and its path is unchanged. "a.b.c"
// gives "c", and a path without a dot is returned whole. The substring is taken from a view
// because substr on the string itself would return a temporary.
std::string_view ClipSpec::leaf() const {
    const auto cut = path.rfind('.');
    return cut == std::string::npos ? std::string_view(path) : std::string_view(path).substr(cut + 1);
}

namespace {

// Top-level clips are written without a "root." prefix: "a.b" has the parent "a", "a" has the
// parent "root", and "root" itself has an empty parent.
std::string parentOf(std::string_view path) {
    if (path == "root") return "";
    const auto cut = path.rfind('.');
    return cut == std::string_view::npos ? "root" : std::string(path.substr(0, cut));
}

std::string join(std::string_view parent, std::string_view leaf) {
    return std::string(parent) + "." + std::string(leaf);
}

// Builds the table entry by entry; each call returns the new entry so that
// its labels and frames can be filled in place.
class Table {
public:
    // The parent is worked out from the path alone, and nothing here checks that it has an entry
    // of its own. The spans in placed count the parent's frames, from 1 and with both ends
    // included, so {open, open} means a single frame. Left out, the list stays empty.
    ClipSpec& add(std::string_view path, ClipKind kind, std::vector<FrameSpan> placed = {}) {
        ClipSpec spec;
        spec.path = std::string(path);
        spec.parent = parentOf(path);
        spec.kind = kind;
        spec.placed = std::move(placed);
        entries_.push_back(std::move(spec));
        return entries_.back();
    }
    // Moves the specs out, so it is called once, after the last add(). References that add()
    // returned then point at emptied entries and must not be used any more.
    std::vector<ClipSpec> take() {
        return std::vector<ClipSpec>(std::make_move_iterator(entries_.begin()),
                                     std::make_move_iterator(entries_.end()));
    }

private:
    // A deque, so that the entry add() returned stays where it is while
    // later entries are added after it.
    std::deque<ClipSpec> entries_;
};

// Returns the same entry, so a call can wrap add() and still be bound to a reference. Clips that
// never pass through here keep the default count, and some set minFrames instead.
ClipSpec& frames(ClipSpec& s, int count) {
    s.frames = count;
    return s;
}

// A frame of 0 means the caller gives no frame for the label, as with the sentence labels on the
// tracks. The two zeros at the end are the window that only addNarration() fills in.
void label(ClipSpec& s, std::string_view name, int frame = 0) { s.labels.push_back({std::string(name), frame, 0, 0}); }

// The name describes a frame and is not a key: one clip may have several frames called "next page"
// or "open". The wires are the paths of the controls that belong to that frame.
void named(ClipSpec& s, std::string_view name, int frame, FrameRole role, std::vector<std::string> wires = {}) {
    s.namedFrames.push_back({std::string(name), frame, role, std::move(wires)});
}

// Copies the views into strings of their own, so a spec owns its wires.
std::vector<std::string> paths(std::initializer_list<std::string_view> list) {
    return std::vector<std::string>(list.begin(), list.end());
}

// The root's length is also the last frame of the spans below, so {1, end} means present
// throughout. Doors that appear later get a shorter span of their own.
void addRoot(Table& t) {
    const int end = L::root::frames;
    auto& root = frames(t.add("root", ClipKind::Timeline), end);
    named(root, "start-up", L::root::startUp, FrameRole::Wire,
          paths({N::grammarDoor, N::facebookButton, N::aboutButton, N::playButton, N::stopButton, N::pauseButton,
                 N::nextSentenceButton, N::previousSentenceButton, N::timerToggle, N::previousLessonPage,
                 N::nextLessonPage, N::quitButton, N::orangeSwatch, N::blueSwatch, N::whiteSwatch, N::swatchToggle}));
    named(root, "wire quiz door", L::root::wireQuiz, FrameRole::Wire, paths({N::quizDoor}));
    named(root, "wire text toggle", L::root::wireText, FrameRole::Wire, paths({N::textToggle}));
    named(root, "wire vocabulary door", L::root::wireVocabulary, FrameRole::Wire, paths({N::vocabularyDoor}));
    named(root, "wire recorder door", L::root::wireRecord, FrameRole::Wire, paths({N::recorderDoor}));
    named(root, "wire timer steps", L::root::wireTimerSteps, FrameRole::Wire, paths({N::timerForward, N::timerBack}));
    // A stop frame can carry wires as well: the website button first appears here and is wired
    // here.
    named(root, "main screen", L::root::mainScreen, FrameRole::Stop, paths({N::websiteButton}));

    for (std::string_view control :
         {N::grammarDoor, N::facebookButton, N::aboutButton, N::playButton, N::stopButton, N::pauseButton,
          N::nextSentenceButton, N::previousSentenceButton, N::previousLessonPage, N::nextLessonPage, N::quitButton,
          N::swatchToggle, N::timerForward, N::timerBack})
        t.add(control, ClipKind::Control, {{1, end}});
    // Controls whose frames show a state.
    frames(t.add(N::timerToggle, ClipKind::Timeline, {{1, end}}), L::clockFace::frames);
    // These are declared as timelines rather than controls, yet the start-up frame wires them like
    // the buttons. They are therefore missing from the list of plain controls above, where a
    // second entry would break the index.
    for (std::string_view swatch : {N::orangeSwatch, N::blueSwatch, N::whiteSwatch})
        frames(t.add(swatch, ClipKind::Timeline, {{1, end}}), L::swatch::frames);
    frames(t.add(N::playLook, ClipKind::Timeline, {{1, end}}), L::playLook::frames);
    frames(t.add(N::textState, ClipKind::Timeline, {{1, end}}), L::textState::frames);
    frames(t.add(N::colourState, ClipKind::Timeline, {{1, end}}), L::colourState::frames);
    // Each of these doors is placed from the same frame that wires it, so it is there when the
    // wiring happens. If one constant is replaced, the span and the named frame must change
    // together.
    t.add(N::quizDoor, ClipKind::Control, {{L::root::wireQuiz, end}});
    t.add(N::textToggle, ClipKind::Control, {{L::root::wireText, end}});
    t.add(N::vocabularyDoor, ClipKind::Control, {{L::root::wireVocabulary, end}});
    t.add(N::recorderDoor, ClipKind::Control, {{L::root::wireRecord, end}});
    t.add(N::websiteButton, ClipKind::Control, {{L::root::mainScreen, end}});

    frames(t.add(N::music, ClipKind::Timeline, {{1, end}}), L::music::frames);
    t.add(N::musicLower, ClipKind::Timeline);
    t.add(N::musicUpper, ClipKind::Timeline);
    auto& volume = t.add(N::volumeControl, ClipKind::Timeline, {{1, end}});
    named(volume, "wire slider", L::volume::wire, FrameRole::Wire, paths({N::volumeSlider, N::musicSwitch}));
    t.add(N::volumeSlider, ClipKind::Slider);
    // Has the same number of frames as the music clip, through the shared constant, and is wired
    // along with the slider on the volume control's wire frame.
    frames(t.add(N::musicSwitch, ClipKind::Timeline, {{1, 1}}), L::music::frames);
}

void addAbout(Table& t) {
    // The panel is on the root from first frame to last; opening is a move on its own timeline
    // from rest to open. Its exit is placed on the open frame only, the one that wires it.
    auto& panel = frames(t.add(N::aboutPanel, ClipKind::Timeline, {{1, L::root::frames}}), L::about::frames);
    named(panel, "rest", L::about::rest, FrameRole::Stop);
    named(panel, "open", L::about::open, FrameRole::Wire, paths({N::aboutPanelExit}));
    t.add(N::aboutPanelExit, ClipKind::Control, {{L::about::open, L::about::open}});
}

void addConversation(Table& t) {
    const int end = L::root::frames;
    auto& strip = frames(t.add(N::sentenceStrip, ClipKind::Timeline, {{1, end}}), L::strip::pages);
    // A lesson with an empty strip label gets no label on the strip, while the heading below has
    // one for each lesson. A strip label stands on the lesson's first page.
    for (const auto& lesson : L::lessons)
        if (!lesson.stripLabel.empty()) label(strip, lesson.stripLabel, lesson.firstPage);

    auto& persons = t.add(N::speakerPictures, ClipKind::Timeline, {{1, end}});
    for (auto speaker : L::speakerLabels) label(persons, speaker);
    frames(t.add(N::lessonTitle, ClipKind::Timeline, {{1, end}}), L::title::frames);
    auto& heading = t.add(N::lessonHeading, ClipKind::Timeline, {{1, end}});
    for (const auto& lesson : L::lessons) label(heading, lesson.headingLabel);

    for (std::size_t k = 0; k < N::tracks.size(); ++k) {
        // One label for each page from firstPage to lastPage, both included. No frame is given,
        // because where a sentence starts within the sound is left open, and so is the track's
        // length.
        auto& track = t.add(N::tracks[k], ClipKind::Timeline, {{1, end}});
        for (int page = L::tracks[k].firstPage; page <= L::tracks[k].lastPage; ++page)
            label(track, L::sentenceLabel(page));
        named(track, "rest", L::trackRest, FrameRole::Stop);
    }

    auto& timer = frames(t.add(N::timerSelector, ClipKind::Timeline, {{1, end}}), L::timer::frames);
    // The labels follow directly after the start frame: label 0 is on start + 1 and label 3 on
    // start + 4. The start frame has none and is listed as unlabelled.
    for (int i = 0; i < 4; ++i) label(timer, L::timer::labels[i], L::timer::start + 1 + i);
    timer.unlabelled.push_back(L::timer::start);
    auto& countdown = frames(t.add(N::countdown, ClipKind::Timeline, {{1, L::timer::frames}}), L::countdown::frames);
    // The same four label texts as on the selector, but at frames of their own taken from
    // labelFrames. A change to the labels reaches both clips, whereas the two sets of frames are
    // kept separately.
    for (int i = 0; i < 4; ++i) label(countdown, L::timer::labels[i], L::countdown::labelFrames[i]);
    named(countdown, "rest", L::countdown::rest, FrameRole::Stop);
    for (int stop : L::countdown::stopFrames) named(countdown, "next page", stop, FrameRole::PageAdvance);

    frames(t.add(N::lessonList, ClipKind::Timeline, {{1, end}}), L::lessonList::pages);
    std::vector<std::string> items;
    // Lessons are numbered from 1 here. The list is copied into the menu's wires and then used
    // again to declare the items, so each wired path has an entry.
    for (int k = 1; k <= int(L::lessons.size()); ++k) items.push_back(N::lessonItem(k));
    auto& menu = t.add(N::lessonMenu, ClipKind::Timeline, {{1, L::lessonList::pages}});
    named(menu, "wire lessons", L::lessonList::menuWire, FrameRole::Wire, items);
    for (const auto& item : items) t.add(item, ClipKind::Control, {{1, 1}});
    frames(t.add(N::lessonMark, ClipKind::Timeline, {{1, 1}}), L::lessonMark::frames);

    auto& voc = frames(t.add(N::vocabularyPanel, ClipKind::Timeline, {{1, end}}), L::vocabulary::frames);
    std::vector<FrameSpan> exits;
    named(voc, "rest", L::vocabulary::rest, FrameRole::Stop);
    // Blocks and lessons are paired by position, so there must be at least as many lessons as
    // blocks, in the same order. Each block has a labelled rest, an open frame that wires three
    // controls, and an end frame that resets.
    for (std::size_t k = 0; k < L::vocabularyBlocks.size(); ++k) {
        const auto& block = L::vocabularyBlocks[k];
        label(voc, L::lessons[k].vocabularyLabel, block.rest);
        named(voc, "open", block.open, FrameRole::Wire, paths({N::vocabularyExit, N::vocabularyUp, N::vocabularyDown}));
        named(voc, "closed", block.end, FrameRole::Reset);
        // One single-frame span for each block, collected here because the exit is one clip that
        // comes back on the open frame of each block.
        exits.push_back({block.open, block.open});
    }
    named(voc, "last stop", L::vocabulary::lastStop, FrameRole::Stop);
    t.add(N::vocabularyExit, ClipKind::Control, exits);
    std::vector<FrameSpan> pages;
    // The page starts one frame after the block's rest, so it is absent while the panel rests, and
    // it stays up to and including the block's end frame.
    for (const auto& block : L::vocabularyBlocks) pages.push_back({block.rest + 1, block.end});
    t.add(N::vocabularyPage, ClipKind::Timeline, pages);
    t.add(N::vocabularyList, ClipKind::Timeline, {{1, 1}});
    t.add(N::vocabularyUp, ClipKind::Control, {{1, 1}});
    t.add(N::vocabularyDown, ClipKind::Control, {{1, 1}});
}

// Declares a tab and the clips nested in it: the target and the caption lie directly in the tab,
// the hover clip and the hover button in the caption. The paths are joined from the tab's own leaf
// names, which differ from tab to tab, as does the last frame.
void addTab(Table& t, const L::Tab& tab) {
    const std::string path = N::tab(tab.number);
    const std::string target = join(path, tab.target), caption = join(path, tab.caption);
    const std::string hoverClip = join(caption, tab.hoverClip), hoverButton = join(caption, tab.hoverButton);
    auto& clip = frames(t.add(path, ClipKind::Timeline, {{L::menu::openingFirst, L::menu::open}}), tab.endFrame);
    label(clip, L::tab::closedLabel, L::tab::closedRest);
    label(clip, L::tab::openLabel, L::tab::openRest);
    label(clip, L::tab::closingLabel, L::tab::closingFirst);
    named(clip, "closed", L::tab::closedRest, FrameRole::Stop);
    named(clip, "opening", L::tab::openingFirst, FrameRole::Enter);
    named(clip, "open", L::tab::openRest, FrameRole::Wire, {target});
    named(clip, "hold", L::tab::hold, FrameRole::Reset);
    named(clip, "closing", L::tab::closingFirst, FrameRole::Enter);
    named(clip, "end", tab.endFrame, FrameRole::Reset);
    t.add(target, ClipKind::Control, {{L::tab::openRest, L::tab::openRest}});
    auto& captionClip = t.add(caption, ClipKind::Timeline);
    // The caption's exact length is left open, but it must reach the frame that wires the hover
    // button. That one number sets the minimum length, the wiring frame and the button's span.
    captionClip.minFrames = tab.captionWiresOn;
    named(captionClip, "wire hover", tab.captionWiresOn, FrameRole::Wire, {hoverButton});
    auto& hover = t.add(hoverClip, ClipKind::Timeline);
    label(hover, tab.hoverIn);
    label(hover, tab.hoverOut);
    t.add(hoverButton, ClipKind::Control, {{tab.captionWiresOn, tab.captionWiresOn}});
}

// Advance frames and labels run in parallel, and there must be no more labels than advance frames,
// since advance[i] is read for each label. Passing no labels is fine.
void addNarration(Table& t, std::string_view clipName, int finalStop, const std::vector<int>& advance,
                  const std::vector<std::string_view>& labels) {
    auto& clip = t.add(N::narration(clipName), ClipKind::Timeline);
    clip.minFrames = finalStop;
    named(clip, "rest", 1, FrameRole::Stop);
    for (int frame : advance) named(clip, "next page", frame, FrameRole::PageAdvance);
    named(clip, "end", finalStop, FrameRole::Stop);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // A label has no exact frame, only a window from its own advance frame to the next one, or
        // to the final stop for the last. With advance frames 40 and 90 and a final stop of 150,
        // the windows are 40 to 90 and 90 to 150.
        const int before = i + 1 < advance.size() ? advance[i + 1] : finalStop;
        clip.labels.push_back({std::string(labels[i]), 0, advance[i], before});
    }
}

void addBoard(Table& t, const L::Board& board) {
    auto& stage = frames(t.add(N::stage(board.lesson), ClipKind::Timeline), L::stage::frames);
    label(stage, L::stage::openingLabel, L::stage::openingFirst);
    label(stage, L::stage::closingLabel, L::stage::closingFirst);
    named(stage, "closed", L::stage::closed, FrameRole::Stop);
    named(stage, "opening", L::stage::openingFirst, FrameRole::Enter);
    named(stage, "open", L::stage::open, FrameRole::Stop);
    named(stage, "reset board", L::stage::closingFirst, FrameRole::Reset);
    // The reset role is declared on two frames in a row, the first of the closing and the one
    // after it.
    named(stage, "reset board late", L::stage::closingFirst + 1, FrameRole::Reset);

    const std::string path = N::board(board.lesson);
    const std::string start = join(path, N::boardStart), next = join(path, N::boardNext),
                      prev = join(path, N::boardPrevious);
    auto& b = frames(t.add(path, ClipKind::Timeline, {{L::stage::openingFirst, L::stage::frames}}), board.pages);
    for (int page = 1; page <= board.pages; ++page) {
        std::vector<std::string> wires;
        if (page == 1) wires.push_back(start);
        // Start is wired on page 1 and next on page 2; lesson 6 wires next again on its last page.
        // The single condition keeps next from being listed twice should both parts hold. If
        // prevWiredOn is 2, that page wires next and then previous.
        if (page == 2 || (board.lesson == 6 && page == board.pages)) wires.push_back(next);
        if (page == board.prevWiredOn) wires.push_back(prev);
        // A page without wires still gets an entry, with the enter role, so each page of the board
        // is named.
        named(b, "page " + std::to_string(page), page, wires.empty() ? FrameRole::Enter : FrameRole::Wire, wires);
    }
    t.add(start, ClipKind::Control, {{1, 1}});
    // Next and previous are placed on all pages though wired only on some, whereas start exists on
    // page 1 alone.
    t.add(next, ClipKind::Control, {{1, board.pages}});
    t.add(prev, ClipKind::Control, {{1, board.pages}});
}

void addGrammar(Table& t) {
    t.add(N::grammarSection, ClipKind::Timeline, {{1, L::root::frames}});
    std::vector<std::string> tabs;
    for (const auto& tab : L::tabs) tabs.push_back(N::tab(tab.number));
    auto& menu = frames(t.add(N::grammarMenu, ClipKind::Timeline), L::menu::frames);
    named(menu, "closed", L::menu::closed, FrameRole::Stop);
    // The wires here are the tabs themselves, which are timelines. They are placed from this same
    // frame on, so they exist when it is reached.
    named(menu, "opening", L::menu::openingFirst, FrameRole::Wire, tabs);
    named(menu, "open", L::menu::open, FrameRole::Stop);
    t.add(N::narrations, ClipKind::Timeline);
    t.add(N::grammarBackdrop, ClipKind::Timeline).minFrames = 2;
    t.add(N::stages, ClipKind::Timeline, {{L::menu::openingFirst, L::menu::open}});
    // The exit clip has no instance name: the menu's first child through
    // which the exit control's path resolves.
    auto& exitHolder = t.add(join(N::grammarMenu, "*"), ClipKind::Timeline, {{L::menu::openingFirst, L::menu::open}});
    // The star is stored as an ordinary leaf: findClip() matches it literally and does not expand
    // it. The exit control's span below counts this holder's frames, which is why it uses the
    // holder's wire frame.
    named(exitHolder, "wire exit", L::exitClip::wire, FrameRole::Wire, paths({N::grammarExit}));
    named(exitHolder, "stop", L::exitClip::stop, FrameRole::Stop);
    t.add(N::grammarExit, ClipKind::Control, {{L::exitClip::wire, L::exitClip::wire}});
    for (const auto& tab : L::tabs) addTab(t, tab);
    for (const auto& board : L::boards) {
        addBoard(t, board);
        // A board has two fewer advance frames than pages, so 8 pages take the first 6 entries.
        // The labels are cut to the same count, which addNarration() relies on. A board needs at
        // least 2 pages, or the end would lie before the beginning.
        std::vector<int> advance(board.advance.begin(), board.advance.begin() + (board.pages - 2));
        std::vector<std::string_view> labels(board.pageLabels.begin(), board.pageLabels.begin() + (board.pages - 2));
        addNarration(t, board.narration, board.finalStop, advance, labels);
    }
    for (const auto& spare : L::spareNarrations) {
        std::vector<int> advance;
        // A zero marks an unused place in the spare narration's list and is left out, so that no
        // page advance is declared at frame 0.
        for (int f : spare.advance)
            if (f) advance.push_back(f);
        addNarration(t, spare.clip, spare.finalStop, advance, {});
    }
}

// The panel holds a strip of pages. The verdict, marks, hint, score and page buttons span the
// whole strip, while the input, answer, check and show clips of an item exist only on that item's
// page.
void addQuiz(Table& t) {
    auto& panel = frames(t.add(N::quizPanel, ClipKind::Timeline, {{1, L::root::frames}}), L::quiz::frames);
    named(panel, "rest", L::quiz::rest, FrameRole::Stop);
    named(panel, "open", L::quiz::open, FrameRole::Wire, paths({N::quizExit}));
    t.add(N::quizExit, ClipKind::Control, {{L::quiz::open, L::quiz::open}});
    t.add(N::quizBadge, ClipKind::Any);
    auto& strip = frames(t.add(N::quizPages, ClipKind::Timeline, {{L::quiz::open, L::quiz::open}}), L::quiz::pages);
    auto& verdict = t.add(N::verdict, ClipKind::Timeline, {{1, L::quiz::pages}});
    label(verdict, L::quiz::verdictNone, L::quiz::verdictNoneFrame);
    label(verdict, L::quiz::verdictRight, L::quiz::verdictRightFrame);
    label(verdict, L::quiz::verdictWrong, L::quiz::verdictWrongFrame);
    t.add(N::quizNext, ClipKind::Control, {{1, L::quiz::pages}});
    t.add(N::quizPrevious, ClipKind::Control, {{1, L::quiz::pages}});
    t.add(N::quizHint, ClipKind::TextField, {{1, L::quiz::pages}});
    t.add(N::quizScore, ClipKind::TextField, {{1, L::quiz::pages}});
    t.add(N::quizResult, ClipKind::TextField, {{L::quiz::pages, L::quiz::pages}});
    for (int item : L::quiz::itemOnPage) {
        // Zero means that the page has no question. An item must not appear on two pages, because
        // its mark would then be declared twice and the index would refuse the table.
        if (!item) continue;
        auto& mark = t.add(N::quizMark(item), ClipKind::Timeline, {{1, L::quiz::pages}});
        label(mark, L::quiz::markOpen, L::quiz::markOpenFrame);
        label(mark, L::quiz::markRight, L::quiz::markRightFrame);
        label(mark, L::quiz::markMissed, L::quiz::markMissedFrame);
    }
    for (int page = 1; page <= L::quiz::pages; ++page) {
        // Pages count from 1 and the array from 0. Page 1 without an item wires only next; page 2
        // with an item wires previous, check and show; a later page without an item wires nothing
        // and gets the enter role.
        const int item = L::quiz::itemOnPage[page - 1];
        std::vector<std::string> wires;
        if (page == 1) wires.emplace_back(N::quizNext);
        if (page == 2) wires.emplace_back(N::quizPrevious);
        if (item) {
            wires.push_back(N::quizCheck(item));
            wires.push_back(N::quizShow(item));
        }
        named(strip, "page " + std::to_string(page), page, wires.empty() ? FrameRole::Enter : FrameRole::Wire, wires);
        if (!item) continue;
        t.add(N::quizInput(item), ClipKind::EditableText, {{page, page}});
        t.add(N::quizCheck(item), ClipKind::Control, {{page, page}});
        t.add(N::quizShow(item), ClipKind::Control, {{page, page}});
        t.add(N::quizAnswer(item), ClipKind::TextField, {{page, page}});
    }
}

void addRecorder(Table& t) {
    auto& panel = frames(t.add(N::recorderPanel, ClipKind::Timeline, {{1, L::root::frames}}), L::recorder::frames);
    const int open = L::recorder::open;
    named(panel, "rest", L::recorder::rest, FrameRole::Stop);
    // The recorder's controls, faces, meter and text fields are all placed on this one frame, so
    // none of them is there while the panel rests.
    named(panel, "open", open, FrameRole::Wire, paths({N::recorderExit, N::recordButton, N::playTakeButton}));
    for (std::string_view control : {N::recorderExit, N::recordButton, N::playTakeButton})
        t.add(control, ClipKind::Control, {{open, open}});
    for (std::string_view face : {N::recordLabel, N::recordMessage, N::playTakeLabel, N::playTakeMessage})
        t.add(face, ClipKind::Timeline, {{open, open}}).minFrames = 2;
    t.add(N::levelMeter, ClipKind::Timeline, {{open, open}}).frames = L::recorder::meterFrames;
    for (std::string_view field : {N::recorderState, N::recordTime, N::playTime})
        t.add(field, ClipKind::TextField, {{open, open}});
}

// Shadowing: the controls and the model voices in "shadow", beside the
// strip; the comparison card with its two rows of columns.
void addShadowing(Table& t) {
    namespace S = L::shadowing;
    auto& shadow = frames(t.add(N::shadow, ClipKind::Timeline, {{1, L::root::frames}}), S::frames);
    // The close button of the comparison card is wired from here too, together with the shadowing
    // controls, although it is declared with the card further down.
    named(shadow, "wire", S::wireFrame, FrameRole::Wire,
          paths({N::shadowAgain, N::shadowSlow, N::shadowSayIt, N::shadowCompare, N::comparisonClose}));
    for (auto control : N::shadowControls) frames(t.add(control, ClipKind::Control, {{1, 1}}), S::faceFrames);
    frames(t.add(N::shadowMessage, ClipKind::Timeline, {{1, 1}}), S::messageFrames);
    for (std::size_t k = 0; k < N::tracks.size(); ++k)
        for (bool slow : {false, true}) {
            // Two voices for each track, normal and slow, labelled with the same sentence labels
            // as the track. One label therefore names the same sentence in all three clips.
            auto& voice = t.add(N::modelVoice(int(k), slow), ClipKind::Timeline, {{1, 1}});
            for (int page = L::tracks[k].firstPage; page <= L::tracks[k].lastPage; ++page)
                label(voice, L::sentenceLabel(page));
            named(voice, "rest", S::voiceRest, FrameRole::Stop);
        }
    auto& card = frames(t.add(N::comparison, ClipKind::Timeline, {{1, L::root::frames}}), S::cardFrames);
    // Each frame of the card has the enter role, so the entry applies whichever frame the card is
    // on.
    for (int frame = 1; frame <= S::cardFrames; ++frame) named(card, "watch the strip", frame, FrameRole::Enter);
    t.add(N::comparisonClose, ClipKind::Control, {{1, 2}});
    for (auto row : N::traceRows) {
        t.add(row, ClipKind::Timeline, {{1, 2}});
        // Columns are numbered from 1 up to and including S::columns. Each has an envelope clip
        // and a pitch clip, so a row adds twice as many entries as it has columns, plus its own.
        for (int column = 1; column <= S::columns; ++column) {
            frames(t.add(N::envelopeColumn(row, column), ClipKind::Timeline, {{1, 1}}), S::columnFrames);
            frames(t.add(N::pitchColumn(row, column), ClipKind::Timeline, {{1, 1}}), S::columnFrames);
        }
    }
}

// Words heard over the strip; role play's door beside the title and its
// panel over the main screen.
void addRolePlay(Table& t) {
    namespace R = L::rolePlay;
    // Has as many frames as the sentence strip, through the same constant, so a page number is
    // valid on both.
    frames(t.add(N::wordsHeard, ClipKind::Timeline, {{1, L::root::frames}}), L::strip::pages);
    frames(t.add(N::wordsHeardBeat, ClipKind::Timeline, {{1, L::strip::pages}}), L::wordsHeard::beatFrames);
    t.add(N::rolePlayDoor, ClipKind::Control, {{1, L::root::frames}});
    auto& panel = frames(t.add(N::rolePlay, ClipKind::Timeline, {{1, L::root::frames}}), R::frames);
    // The door lies outside the panel and is on the root throughout, but it is the panel's closed
    // frame that wires it.
    named(panel, "closed", R::closed, FrameRole::Wire, paths({N::rolePlayDoor}));
    named(panel, "chooser", R::choosing, FrameRole::Wire,
          paths({N::rolePlayParts[0], N::rolePlayParts[1], N::rolePlayStart, N::rolePlayClose}));
    named(panel, "running", R::running, FrameRole::Wire, paths({N::rolePlayDone, N::rolePlayStop}));
    named(panel, "finished", R::finished, FrameRole::Wire, paths({N::rolePlayBack, N::rolePlayAgain, N::rolePlayStop}));
    named(panel, "playing back", R::playingBack, FrameRole::Wire, paths({N::rolePlayStop}));
    for (int part = 1; part <= 2; ++part) {
        // Parts are numbered from 1 in the face's path, while the array of part controls starts at
        // 0, hence the subtraction.
        frames(t.add(N::rolePlayParts[std::size_t(part - 1)], ClipKind::Control, {{R::choosing, R::choosing}}),
               R::partFrames);
        t.add(N::rolePlayFace(part), ClipKind::Timeline, {{1, R::partFrames}});
    }
    frames(t.add(N::rolePlayStart, ClipKind::Control, {{R::choosing, R::choosing}}), R::startFrames);
    t.add(N::rolePlayClose, ClipKind::Control, {{R::choosing, R::choosing}});
    t.add(N::rolePlayWho, ClipKind::TextField, {{R::running, R::playingBack}});
    frames(t.add(N::rolePlayMessage, ClipKind::Timeline, {{R::running, R::playingBack}}), R::messageFrames);
    t.add(N::rolePlayDone, ClipKind::Control, {{R::running, R::running}});
    // Stop is wired on the running, finished and playing-back frames. The span covers all three
    // only while the layout keeps finished between the other two; the same holds for the message,
    // the turn and the name field.
    t.add(N::rolePlayStop, ClipKind::Control, {{R::running, R::playingBack}});
    t.add(N::rolePlayBack, ClipKind::Control, {{R::finished, R::finished}});
    t.add(N::rolePlayAgain, ClipKind::Control, {{R::finished, R::finished}});
    frames(t.add(N::rolePlayTurn, ClipKind::Timeline, {{R::running, R::playingBack}}), R::turnFrames);
    frames(t.add(N::rolePlayBeat, ClipKind::Timeline, {{R::choosing, R::playingBack}}), R::beatFrames);
}

std::vector<ClipSpec> buildTable() {
    Table t;
    addRoot(t);
    addAbout(t);
    addConversation(t);
    addGrammar(t);
    addQuiz(t);
    addRecorder(t);
    addShadowing(t);
    addRolePlay(t);
    return t.take();
}

// Built on the first lookup and kept. It stores positions in clipTable(), which never changes
// after it is built. The transparent comparison lets a string_view be looked up without making a
// string. If building throws, the static stays uninitialised and the next lookup tries again and
// throws again.
const std::map<std::string, std::size_t, std::less<>>& index() {
    static const std::map<std::string, std::size_t, std::less<>> byPath = [] {
        std::map<std::string, std::size_t, std::less<>> m;
        const auto& table = clipTable();
        for (std::size_t i = 0; i < table.size(); ++i)
            if (!m.emplace(table[i].path, i).second)
                throw std::logic_error("the clip table declares \"" + table[i].path + "\" twice");
        return m;
    }();
    return byPath;
}

}  // namespace

// Builds a fresh table on each call, which the caller owns and may change without touching the
// shared one that the lookups use.
std::vector<ClipSpec> makeClipTable() { return buildTable(); }

// Built once, on the first call; references and pointers into it stay valid for the rest of the
// run.
const std::vector<ClipSpec>& clipTable() {
    static const std::vector<ClipSpec> table = buildTable();
    return table;
}

// Returns null for a path that is not declared. It can still throw, since the first lookup builds
// the index and a duplicate path stops that.
const ClipSpec* findClip(std::string_view path) {
    const auto& m = index();
    const auto it = m.find(path);
    return it == m.end() ? nullptr : &clipTable()[it->second];
}

// For callers that count on the path being declared: a missing entry is an error in the program
// and throws with the path in the message, where findClip() would return null.
const ClipSpec& clipAt(std::string_view path) {
    if (const ClipSpec* spec = findClip(path)) return *spec;
    throw std::logic_error("the clip table declares nothing at \"" + std::string(path) + "\"");
}

}  // namespace content
