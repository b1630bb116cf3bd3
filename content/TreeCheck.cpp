#include "content/TreeCheck.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/Layouts.h"
#include "content/Names.h"
#include "content/PackageError.h"
#include "platform/clips/ClipPath.h"

namespace content {

namespace L = layout;
namespace N = names;

namespace {

std::optional<Placed> resolveFrom(const clips::Library& lib, int symbol, const std::vector<std::string_view>& parts,
                                  std::size_t i) {
    if (i == parts.size()) return Placed{symbol, nullptr, nullptr};
    const clips::Symbol& s = lib.symbols[symbol];
    for (const auto& e : s.elements) {
        if (e.kind != clips::Element::Kind::Child) continue;
        if (parts[i] != "*" && e.instanceName != parts[i]) continue;
        auto rest = resolveFrom(lib, e.symbol, parts, i + 1);
        if (!rest) continue;
        if (i + 1 == parts.size()) return Placed{e.symbol, &e, &s};
        return rest;
    }
    return std::nullopt;
}

// Reports differences as the symbol and what is wrong.
class Checker {
public:
    explicit Checker(const clips::Library& lib) : lib_(lib) {}

    [[noreturn]] void fail(std::string_view symbol, const std::string& what) const {
        throw PackageError("", std::string(symbol), what);
    }

    const clips::Symbol& rootSymbol() const { return lib_.symbols[lib_.rootSymbol]; }
    const clips::Library& library() const { return lib_; }

    // The symbol at `path`; with a frame range, some element of that name
    // must cover those frames of its parent (a clip may be placed afresh
    // on several stretches, such as one exit control per vocabulary page).
    const clips::Symbol& need(std::string_view path, int from = 0, int to = 0) const {
        auto placed = resolveStatic(lib_, path);
        if (!placed) {
            auto cut = path.rfind('.');
            std::string parent = cut == std::string_view::npos ? "root" : std::string(path.substr(0, cut));
            std::string owner = parentSymbolName(parent);
            fail(owner, "no clip \"" + std::string(path.substr(cut == std::string_view::npos ? 0 : cut + 1)) +
                            "\" at " + std::string(path));
        }
        const clips::Symbol& s = lib_.symbols[placed->symbol];
        if (from > 0 && placed->element && !coveredBySibling(*placed, from, to))
            fail(placed->parent->name, "\"" + std::string(path) + "\" is placed on frames " +
                                           std::to_string(placed->element->firstFrame) + "–" +
                                           std::to_string(placed->element->lastFrame) + ", not on " +
                                           std::to_string(from) + "–" + std::to_string(to));
        return s;
    }

    static bool coveredBySibling(const Placed& placed, int from, int to) {
        for (const auto& e : placed.parent->elements)
            if (e.kind == clips::Element::Kind::Child && e.instanceName == placed.element->instanceName &&
                e.firstFrame <= from && e.lastFrame >= to)
                return true;
        return false;
    }

    std::string parentSymbolName(const std::string& path) const {
        if (path == "root") return rootSymbol().name;
        auto placed = resolveStatic(lib_, path);
        return placed ? lib_.symbols[placed->symbol].name : path;
    }

    void frames(const clips::Symbol& s, int count) const {
        if (s.frameCount != count)
            fail(s.name, "has " + std::to_string(s.frameCount) + " frames, not " + std::to_string(count));
    }
    void framesAtLeast(const clips::Symbol& s, int count) const {
        if (s.frameCount < count)
            fail(s.name, "has " + std::to_string(s.frameCount) + " frames, fewer than " + std::to_string(count));
    }
    void kind(const clips::Symbol& s, clips::SymbolKind k, const char* what) const {
        if (s.kind != k) fail(s.name, std::string("is not a ") + what);
    }
    int label(const clips::Symbol& s, std::string_view name) const {
        auto f = s.frameOfLabel(name);
        if (!f) fail(s.name, "no label \"" + std::string(name) + "\"");
        return *f;
    }
    void labelAt(const clips::Symbol& s, std::string_view name, int frame) const {
        int f = label(s, name);
        if (f != frame)
            fail(s.name, "label \"" + std::string(name) + "\" is on frame " + std::to_string(f) + ", not " +
                             std::to_string(frame));
    }
    void labelWithin(const clips::Symbol& s, std::string_view name, int after, int before) const {
        int f = label(s, name);
        if (f <= after || f >= before)
            fail(s.name, "label \"" + std::string(name) + "\" is on frame " + std::to_string(f) +
                             ", outside frames " + std::to_string(after + 1) + "–" + std::to_string(before - 1));
    }
    void noLabelOn(const clips::Symbol& s, int frame) const {
        if (const std::string* l = s.labelOn(frame))
            fail(s.name, "label \"" + *l + "\" must not lie on frame " + std::to_string(frame));
    }
    const std::vector<int>& mark(const clips::Symbol& s, std::string_view name) const {
        const std::vector<int>* frames = s.marked(name);
        if (!frames) fail(s.name, "no \"" + std::string(name) + "\" frames marked");
        return *frames;
    }

private:
    const clips::Library& lib_;
};

void checkRoot(const Checker& c) {
    const clips::Symbol& root = c.rootSymbol();
    c.frames(root, L::root::frames);
    const int end = L::root::frames;
    for (std::string_view control : {N::a1, N::facebook, N::about, N::playb, N::stopb, N::puseb, N::nextb, N::prevb,
                                     N::clock, N::pervl, N::nextl, N::exitb, N::orangecolor, N::bluecolor,
                                     N::witecolor, N::color, N::timerForward, N::timerBack})
        c.need(control, 1, end);
    c.need(N::quizee, L::root::wireQuiz, end);
    c.need(N::s1a, L::root::wireText, end);
    c.need(N::vocabulary, L::root::wireVocabulary, end);
    c.need(N::record, L::root::wireRecord, end);
    c.need(N::website, L::root::mainScreen, end);
    for (std::string_view clip : {N::soundbackground, N::aboutt, N::volume, N::txtcon, N::persons, N::lessontitel,
                                  N::conver1, N::timerr, N::lessonmovie, N::voc, N::grammar, N::quizehome, N::Recordd})
        c.need(clip, 1, end);
    for (auto track : N::tracks) c.need(track, 1, end);
    c.need(N::soundown);
    c.need(N::soundup);
    c.kind(c.need(N::volumeSlider), clips::SymbolKind::Slider, "slider");
}

void checkAbout(const Checker& c) {
    const auto& panel = c.need(N::aboutt);
    c.frames(panel, L::about::frames);
    c.need(N::abouttExit, L::about::open, L::about::open);
}

void checkStrip(const Checker& c) {
    const auto& strip = c.need(N::txtcon);
    c.frames(strip, L::strip::pages);
    for (const auto& lesson : L::lessons)
        if (!lesson.stripLabel.empty()) c.labelAt(strip, lesson.stripLabel, lesson.firstPage);
    const auto& persons = c.need(N::persons);
    for (auto speaker : L::speakerLabels) c.label(persons, speaker);
    const auto& title = c.need(N::lessontitel);
    c.frames(title, L::title::frames);
    const auto& heading = c.need(N::conver1);
    for (const auto& lesson : L::lessons) c.label(heading, lesson.headingLabel);
}

// Each sentence label opens a stretch that the first cue frame after it
// closes; no label lies on a cue frame or on the rest frame.
void checkTrack(const Checker& c, int t) {
    const auto& track = c.need(N::tracks[t]);
    const auto& range = L::tracks[t];
    std::vector<int> cues = c.mark(track, L::cueMark);
    std::sort(cues.begin(), cues.end());
    if (int(cues.size()) != range.cueFrames)
        c.fail(track.name, "has " + std::to_string(cues.size()) + " cue frames, not " + std::to_string(range.cueFrames));
    int previous = L::trackRest;
    for (int page = range.firstPage; page <= range.lastPage; ++page) {
        const std::string name = L::sentenceLabel(page);
        const int frame = c.label(track, name);
        if (frame <= previous)
            c.fail(track.name, "label \"" + name + "\" on frame " + std::to_string(frame) + " does not follow the one before");
        if (std::binary_search(cues.begin(), cues.end(), frame))
            c.fail(track.name, "label \"" + name + "\" lies on a cue frame");
        const int next = page < range.lastPage ? c.label(track, L::sentenceLabel(page + 1)) : track.frameCount + 1;
        const auto closing = std::upper_bound(cues.begin(), cues.end(), frame);
        if (closing == cues.end() || *closing >= next)
            c.fail(track.name, "no cue frame ends sentence \"" + name + "\" before the next label");
        previous = frame;
    }
    if (std::binary_search(cues.begin(), cues.end(), L::trackRest)) c.fail(track.name, "frame 1 is a cue frame");
}

void checkTimer(const Checker& c) {
    const auto& timer = c.need(N::timerr);
    c.frames(timer, L::timer::frames);
    c.noLabelOn(timer, L::timer::start);
    for (int i = 0; i < 4; ++i) c.labelAt(timer, L::timer::labels[i], i + 2);
    const auto& countdown = c.need(N::delaytime, 1, L::timer::frames);
    c.frames(countdown, L::countdown::frames);
    for (int i = 0; i < 4; ++i) c.labelAt(countdown, L::timer::labels[i], L::countdown::labelFrames[i]);
}

void checkLessonMenu(const Checker& c) {
    c.frames(c.need(N::lessonmovie), L::lessonList::pages);
    c.need(N::lessonMenu, 1, L::lessonList::pages);
    for (int k = 1; k <= 10; ++k) c.need(N::lessonItem(k), 1, 1);
}

void checkVocabulary(const Checker& c) {
    const auto& voc = c.need(N::voc);
    c.frames(voc, L::vocabulary::frames);
    for (int k = 0; k < 10; ++k) {
        c.labelAt(voc, L::lessons[k].vocabularyLabel, L::vocabularyBlocks[k].rest);
        c.need(N::vocExit, L::vocabularyBlocks[k].open, L::vocabularyBlocks[k].open);
    }
}

void checkTab(const Checker& c, const L::Tab& tab) {
    const std::string path = N::tab(tab.number);
    const auto& clip = c.need(path, L::menu::openingFirst, L::menu::open);
    c.frames(clip, tab.endFrame);
    c.labelAt(clip, "g1", L::tab::closedRest);
    c.labelAt(clip, "g2", L::tab::openRest);
    c.labelAt(clip, "g3", L::tab::closingFirst);
    c.need(path + "." + std::string(tab.target), L::tab::openRest, L::tab::openRest);
    const auto& caption = c.need(path + "." + std::string(tab.caption));
    c.framesAtLeast(caption, tab.captionWiresOn);
    const auto& hover = c.need(path + "." + std::string(tab.caption) + "." + std::string(tab.hoverClip));
    c.label(hover, tab.hoverIn);
    c.label(hover, tab.hoverOut);
    c.need(path + "." + std::string(tab.caption) + "." + std::string(tab.hoverButton), tab.captionWiresOn,
           tab.captionWiresOn);
}

void checkNarration(const Checker& c, std::string_view clipName, int finalStop, const std::vector<int>& advance,
                    const std::vector<std::string_view>& labels) {
    const auto& clip = c.need(N::narration(clipName));
    c.framesAtLeast(clip, finalStop);
    std::vector<int> marked = c.mark(clip, L::advanceMark);
    std::sort(marked.begin(), marked.end());
    if (marked != advance) c.fail(clip.name, "its page-advance frames differ from the lesson's");
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const int before = i + 1 < advance.size() ? advance[i + 1] : finalStop;
        c.labelWithin(clip, labels[i], advance[i], before);
    }
}

void checkGrammar(const Checker& c) {
    const auto& menu = c.need(N::grammer);
    c.frames(menu, L::menu::frames);
    c.need(N::gsoundg);
    c.framesAtLeast(c.need(N::grammarbackground), 2);
    c.need(N::stageg, L::menu::openingFirst, L::menu::open);
    const auto& exitClip = c.need(std::string(N::grammer) + ".*", L::menu::openingFirst, L::menu::open);
    (void)exitClip;
    c.need(N::grammarExit, L::exitClip::wire, L::exitClip::wire);
    for (const auto& tab : L::tabs) checkTab(c, tab);
    for (const auto& board : L::boards) {
        const auto& stage = c.need(N::stage(board.lesson));
        c.frames(stage, L::stage::frames);
        c.labelAt(stage, "g1", L::stage::openingFirst);
        c.labelAt(stage, "g2", L::stage::closingFirst);
        const std::string boardPath = N::board(board.lesson);
        const auto& b = c.need(boardPath, L::stage::openingFirst, L::stage::frames);
        c.frames(b, board.pages);
        c.need(boardPath + "." + std::string(N::startg), 1, 1);
        c.need(boardPath + "." + std::string(N::nextgarmar6), 1, board.pages);
        c.need(boardPath + "." + std::string(N::Prevgarmar6), 1, board.pages);
        std::vector<int> advance;
        std::vector<std::string_view> labels;
        for (int i = 0; i < board.pages - 2; ++i) {
            advance.push_back(board.advance[i]);
            labels.push_back(board.pageLabels[i]);
        }
        checkNarration(c, board.narration, board.finalStop, advance, labels);
    }
    for (const auto& spare : L::spareNarrations) {
        std::vector<int> advance;
        for (int f : spare.advance)
            if (f) advance.push_back(f);
        checkNarration(c, spare.clip, spare.finalStop, advance, {});
    }
}

void checkQuiz(const Checker& c) {
    const auto& panel = c.need(N::quizehome);
    c.frames(panel, L::quiz::frames);
    c.need(N::quizExit, L::quiz::open, L::quiz::open);
    c.need(N::exitz);
    const auto& strip = c.need(N::levelqiz, L::quiz::open, L::quiz::open);
    c.frames(strip, L::quiz::pages);
    const auto& verdict = c.need(N::ansewer, 1, L::quiz::pages);
    for (const char* l : {"c", "w", "n"}) c.label(verdict, l);
    c.need(N::nextp, 1, L::quiz::pages);
    c.need(N::prevp, 1, L::quiz::pages);
    for (int page = 1; page <= L::quiz::pages; ++page) {
        const int item = L::quiz::itemOnPage[page - 1];
        if (!item) continue;
        const auto& input = c.need(N::quizInput(item), page, page);
        c.kind(input, clips::SymbolKind::TextField, "text field");
        if (!input.textField.editable) c.fail(input.name, "is not an editable text field");
        c.need(N::quizCheck(item), page, page);
        c.need(N::quizShow(item), page, page);
        c.kind(c.need(N::quizAnswer(item), page, page), clips::SymbolKind::TextField, "text field");
        const auto key = c.library().texts.find(N::answerKey(item));
        if (key == c.library().texts.end() || key->second.empty())
            c.fail(strip.name, "no answer key \"" + N::answerKey(item) + "\" for item " + std::to_string(item));
    }
}

void checkRecorder(const Checker& c) {
    const auto& panel = c.need(N::Recordd);
    c.frames(panel, L::recorder::frames);
    const int open = L::recorder::open;
    for (std::string_view control : {N::recorderExit, N::rec_btn, N::rec_lab, N::rec_mesg, N::play_btn, N::play_lab,
                                     N::play_mesg})
        c.need(control, open, open);
    c.framesAtLeast(c.need(N::rec_lab), 2);
    c.framesAtLeast(c.need(N::play_lab), 2);
    c.framesAtLeast(c.need(N::rec_mesg), 2);
    c.framesAtLeast(c.need(N::play_mesg), 2);
}

}  // namespace

std::optional<Placed> resolveStatic(const clips::Library& lib, std::string_view path) {
    if (lib.rootSymbol < 0) return std::nullopt;
    auto parts = clips::splitPath(path);
    if (!parts.empty() && parts.front() == "root") parts.erase(parts.begin());
    return resolveFrom(lib, lib.rootSymbol, parts, 0);
}

std::optional<int> symbolAt(const clips::Library& lib, std::string_view path) {
    auto placed = resolveStatic(lib, path);
    if (!placed) return std::nullopt;
    return placed->symbol;
}

void checkTree(const clips::Library& lib) {
    const Checker c(lib);
    checkRoot(c);
    checkAbout(c);
    checkStrip(c);
    for (int t = 0; t < 4; ++t) checkTrack(c, t);
    checkTimer(c);
    checkLessonMenu(c);
    checkVocabulary(c);
    checkGrammar(c);
    checkQuiz(c);
    checkRecorder(c);
}

}  // namespace content
