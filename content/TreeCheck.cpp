/*
 * Compares a clip library with the tree the course expects and throws at the first difference.
 * checkTree builds the clip table, holds its entries against the library, then checks the tracks,
 * the narrations, the answer keys and what shadowing needs. The checks share one Checker, which
 * finds clips by instance path through resolveStatic, walking the elements of the symbols without
 * a running stage. Its errors name the symbol at fault and leave the file empty for the caller to
 * fill in.
 */
#include "content/TreeCheck.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/ClipTable.h"
#include "content/Contour.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "content/PackageError.h"
#include "platform/clips/ClipPath.h"

namespace content {

namespace L = layout;
namespace N = names;

namespace {

// Searches depth first and backtracks: when the rest of the path cannot be found below one
// matching child, the next match is tried, so the first complete match in element order wins. A
// "*" matches any child. For "a.b", the call at i = 2 returns a bare symbol, the call at i = 1
// replaces it with the element b and the symbol that holds it, and the call at i = 0 passes that
// on unchanged.
std::optional<Placed> resolveFrom(const clips::Library& lib, int symbol, const std::vector<std::string_view>& parts,
                                  std::size_t i) {
    // For the root itself this is the final answer, so callers must expect a null element and
    // parent.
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

    // Being noreturn, it lets need, label and mark dereference their result straight after the
    // test.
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
            // A missing clip is reported on the symbol that should hold it: for "a.b" that is the
            // symbol at a, or the text "a" when that path cannot be resolved either. A path
            // without a dot is reported on the root.
            auto cut = path.rfind('.');
            std::string parent = cut == std::string_view::npos ? "root" : std::string(path.substr(0, cut));
            std::string owner = parentSymbolName(parent);
            fail(owner, "no clip \"" + std::string(path.substr(cut == std::string_view::npos ? 0 : cut + 1)) +
                            "\" at " + std::string(path));
        }
        const clips::Symbol& s = lib_.symbols[placed->symbol];
        // A from of 0 means that no range was asked for. The path leads to the first match, which
        // may be another stretch of the same clip, so its siblings are searched before this fails;
        // the message gives the frames of that first match.
        if (from > 0 && placed->element && !coveredBySibling(*placed, from, to))
            fail(placed->parent->name, "\"" + std::string(path) + "\" is placed on frames " +
                                           std::to_string(placed->element->firstFrame) + "–" +
                                           std::to_string(placed->element->lastFrame) + ", not on " +
                                           std::to_string(from) + "–" + std::to_string(to));
        return s;
    }

    // One element has to span the whole range by itself: stretches on 1–10 and 11–20 do not
    // together cover 5–15.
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
    // Both bounds are exclusive: after 10 and before 20 accepts frames 11 to 19.
    void labelWithin(const clips::Symbol& s, std::string_view name, int after, int before) const {
        int f = label(s, name);
        if (f <= after || f >= before)
            fail(s.name, "label \"" + std::string(name) + "\" is on frame " + std::to_string(f) + ", outside frames " +
                             std::to_string(after + 1) + "–" + std::to_string(before - 1));
    }
    void noLabelOn(const clips::Symbol& s, int frame) const {
        if (const std::string* l = s.labelOn(frame))
            fail(s.name, "label \"" + *l + "\" must not lie on frame " + std::to_string(frame));
    }
    // Gives the frames in the order the symbol stores them, so callers that search or compare them
    // sort a copy first. A missing mark fails here, but an empty list does not.
    const std::vector<int>& mark(const clips::Symbol& s, std::string_view name) const {
        const std::vector<int>* frames = s.marked(name);
        if (!frames) fail(s.name, "no \"" + std::string(name) + "\" frames marked");
        return *frames;
    }

private:
    // Borrowed, so the library must outlive the Checker.
    const clips::Library& lib_;
};

// Control is the wider case, taking a clip or a button; EditableText is narrower than TextField,
// since the field must also be flagged editable.
bool kindFits(const clips::Symbol& s, ClipKind kind) {
    using K = clips::SymbolKind;
    switch (kind) {
        case ClipKind::Timeline: return s.kind == K::Clip;
        case ClipKind::Button: return s.kind == K::Button;
        case ClipKind::Control: return s.kind == K::Clip || s.kind == K::Button;
        case ClipKind::TextField: return s.kind == K::TextField;
        case ClipKind::EditableText: return s.kind == K::TextField && s.textField.editable;
        case ClipKind::Slider: return s.kind == K::Slider;
        case ClipKind::Any: return true;
    }
    return true;
}

// One entry of the clip table: placed where it says, of its kind, with its
// frame count, its labels and room for its named frames.
void checkEntry(const Checker& c, const ClipSpec& spec) {
    const clips::Symbol* s = nullptr;
    if (spec.placed.empty()) s = &c.need(spec.path);
    // need resolves the same path on each pass, so s ends as the same symbol whichever span comes
    // last; the spans add the test of coverage.
    for (const auto& span : spec.placed) s = &c.need(spec.path, span.first, span.last);
    if (!kindFits(*s, spec.kind)) {
        const std::string_view kind = kindName(spec.kind);
        c.fail(s->name, std::string(kind.front() == 'e' ? "is not an " : "is not a ") + std::string(kind));
    }
    // Zero stands for a count the entry does not set, here and for minFrames.
    if (spec.frames) c.frames(*s, spec.frames);
    if (spec.minFrames) c.framesAtLeast(*s, spec.minFrames);
    // An exact frame takes precedence over a window, and a label with neither just has to exist.
    for (const auto& l : spec.labels) {
        if (l.frame) c.labelAt(*s, l.name, l.frame);
        else if (l.before) c.labelWithin(*s, l.name, l.after, l.before);
        else c.label(*s, l.name);
    }
    for (int frame : spec.unlabelled) c.noLabelOn(*s, frame);
}

// Each sentence label opens a stretch that the first cue frame after it
// closes; no label lies on a cue frame or on the rest frame.
void checkTrack(const Checker& c, int t) {
    const auto& track = c.need(N::tracks[t]);
    const auto& range = L::tracks[t];
    std::vector<int> cues = c.mark(track, L::cueMark);
    // binary_search and upper_bound below need ascending order.
    std::sort(cues.begin(), cues.end());
    if (int(cues.size()) != range.cueFrames)
        c.fail(track.name,
               "has " + std::to_string(cues.size()) + " cue frames, not " + std::to_string(range.cueFrames));
    // Starting at the rest frame makes the first label lie past it; from then on each label must
    // come later than the one before.
    int previous = L::trackRest;
    for (int page = range.firstPage; page <= range.lastPage; ++page) {
        const std::string name = L::sentenceLabel(page);
        const int frame = c.label(track, name);
        if (frame <= previous)
            c.fail(track.name,
                   "label \"" + name + "\" on frame " + std::to_string(frame) + " does not follow the one before");
        // The search for the closing cue looks strictly after the label, as sentenceSpan does, so
        // a cue on the label itself would be passed over.
        if (std::binary_search(cues.begin(), cues.end(), frame))
            c.fail(track.name, "label \"" + name + "\" lies on a cue frame");
        // The last sentence has no label after it, so its limit is one past the end and a cue on
        // the very last frame still closes it.
        const int next = page < range.lastPage ? c.label(track, L::sentenceLabel(page + 1)) : track.frameCount + 1;
        // With a label on 40, the next on 90 and cues on 30, 75 and 120, this finds 75, which is
        // accepted. Without the 75 it finds 120, which lies past the next label and is refused.
        const auto closing = std::upper_bound(cues.begin(), cues.end(), frame);
        if (closing == cues.end() || *closing >= next)
            c.fail(track.name, "no cue frame ends sentence \"" + name + "\" before the next label");
        previous = frame;
    }
    if (std::binary_search(cues.begin(), cues.end(), L::trackRest)) c.fail(track.name, "frame 1 is a cue frame");
}

// A narration's marked page-advance frames are the ones its entry names.
void checkNarrationMarks(const Checker& c, const std::vector<ClipSpec>& table, std::string_view clipName) {
    const std::string path = N::narration(clipName);
    const auto entry = std::find_if(table.begin(), table.end(), [&](const ClipSpec& s) { return s.path == path; });
    // A logic_error and not a PackageError, because the gap is in the program's own table;
    // loadPackage does not catch it as a fault of the package.
    if (entry == table.end()) throw std::logic_error("the clip table declares nothing at \"" + path + "\"");
    const ClipSpec& spec = *entry;
    const auto& clip = c.need(spec.path);
    std::vector<int> advance;
    for (const auto& f : spec.namedFrames)
        if (f.role == FrameRole::PageAdvance) advance.push_back(f.frame);
    std::vector<int> marked = c.mark(clip, L::advanceMark);
    std::sort(marked.begin(), marked.end());
    // The marked frames are sorted but the table's are taken as listed, so an entry has to name
    // its page-advance frames in ascending order. Duplicates count as a difference too.
    if (marked != advance) c.fail(clip.name, "its page-advance frames differ from the lesson's");
}

void checkAnswerKeys(const Checker& c) {
    const auto& strip = c.need(N::quizPages);
    for (int item : L::quiz::itemOnPage) {
        // Zero marks a page without an item, which needs no key.
        if (!item) continue;
        const auto key = c.library().texts.find(N::answerKey(item));
        if (key == c.library().texts.end() || key->second.empty())
            c.fail(strip.name, "no answer key \"" + N::answerKey(item) + "\" for item " + std::to_string(item));
    }
}

// Each model voice closes every sentence with an end mark before the next
// begins, and every sentence has the slow sound and both contours that
// shadowing needs.
void checkShadowing(const Checker& c) {
    for (int t = 0; t < int(L::tracks.size()); ++t)
        for (bool slow : {false, true}) {
            const auto& voice = c.need(N::modelVoice(t, slow));
            std::vector<int> ends = c.mark(voice, L::shadowing::endMark);
            std::sort(ends.begin(), ends.end());
            const auto& range = L::tracks[std::size_t(t)];
            for (int page = range.firstPage; page <= range.lastPage; ++page) {
                const int frame = c.label(voice, L::sentenceLabel(page));
                // As in checkTrack, the last sentence may run to the last frame of the voice.
                const int next =
                    page < range.lastPage ? c.label(voice, L::sentenceLabel(page + 1)) : voice.frameCount + 1;
                const auto end = std::upper_bound(ends.begin(), ends.end(), frame);
                // This also refuses labels out of order: with this label on 200, the next on 150
                // and an end on 230, the end is not before 150.
                if (frame <= L::shadowing::voiceRest || end == ends.end() || *end >= next)
                    c.fail(voice.name, "sentence \"" + L::sentenceLabel(page) + "\" has no end of its own");
            }
        }
    for (int page = 1; page <= L::strip::pages; ++page) {
        if (!c.library().findSound(L::slowSentenceSound(page)))
            c.fail(c.rootSymbol().name, "no sound \"" + L::slowSentenceSound(page) + "\"");
        for (bool slow : {false, true}) {
            const auto text = c.library().texts.find(N::modelContour(page, slow));
            // A text that does not decode is reported just like one that is absent. Sounds and
            // texts belong to the library as a whole, so the root symbol is named.
            if (text == c.library().texts.end() || !decodeContour(text->second))
                c.fail(c.rootSymbol().name, "no contour \"" + N::modelContour(page, slow) + "\"");
        }
    }
}

}  // namespace

std::optional<Placed> resolveStatic(const clips::Library& lib, std::string_view path) {
    // A negative index means the library has no root, so no path can resolve.
    if (lib.rootSymbol < 0) return std::nullopt;
    auto parts = clips::splitPath(path);
    // A leading "root" is optional: "root.a" and "a" lead to the same clip. Further along the path
    // it is an ordinary instance name.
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
    const std::vector<ClipSpec> table = makeClipTable();
    // The table goes first, so a clip that is absent or of the wrong kind is reported as such
    // before the later checks read its labels and marks.
    for (const auto& spec : table) checkEntry(c, spec);
    for (int t = 0; t < int(N::tracks.size()); ++t) checkTrack(c, t);
    for (auto clip : N::narrationClips) checkNarrationMarks(c, table, clip);
    checkAnswerKeys(c);
    checkShadowing(c);
}

}  // namespace content
