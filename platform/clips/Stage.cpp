#include "platform/clips/Stage.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace clips {

namespace {

// `rest` is what is left of a dotted path below `clip`; the path is read
// part by part in place (lookups run every tick, and splitting the path
// first would allocate each time).
const Clip* resolveBelow(const Clip* clip, std::string_view rest) {
    const std::size_t dot = rest.find('.');
    const std::string_view part = rest.substr(0, dot);
    // An unnamed clip answers only to `*`: a stray dot must not find one.
    if (part.empty()) return nullptr;
    for (const auto& child : clip->children()) {
        if (part != "*" && child->instanceName() != part) continue;
        const Clip* found = dot == std::string_view::npos ? child.get() : resolveBelow(child.get(), rest.substr(dot + 1));
        if (found) return found;
    }
    return nullptr;
}

bool elementCovers(const Element& e, int frame) { return e.firstFrame <= frame && frame <= e.lastFrame; }

// Whether the clip and everything below it draw nothing as they stand: a
// hidden clip, or a timeline on a frame without shapes whose children draw
// nothing either. Such a subtree comes and goes without changing a pixel
// (a backdrop made on its empty first frame and removed again unseen).
bool drawsNothing(const Clip& clip) {
    if (!clip.visible()) return true;
    const Symbol& symbol = clip.symbol();
    if (symbol.kind != SymbolKind::Clip) return false;
    const ElementsOn on(symbol, clip.frame());
    for (std::size_t k = 0; k < on.size(); ++k) {
        const Element& e = symbol.elements[std::size_t(on[k])];
        if (e.kind == Element::Kind::Shape && elementCovers(e, clip.frame())) return false;
    }
    return std::all_of(clip.children().begin(), clip.children().end(),
                       [](const std::unique_ptr<Clip>& child) { return drawsNothing(*child); });
}

}  // namespace

Stage::Stage(std::shared_ptr<const Library> library) : library_(std::move(library)) {}

Stage::~Stage() = default;

void Stage::bindAction(int symbol, int frame, FrameAction action, std::string name) {
    const NamedAction& bound = actions_[ActionKey{symbol, frame}] = NamedAction{std::move(action), std::move(name)};
    // A clip only ever shows frames from 1 on; the map's nodes stay put.
    if (symbol < 0 || frame < 1) return;
    if (std::size_t(symbol) >= actionAt_.size()) actionAt_.resize(std::size_t(symbol) + 1);
    auto& frames = actionAt_[std::size_t(symbol)];
    auto at = std::lower_bound(frames.begin(), frames.end(), frame,
                               [](const ActionOnFrame& a, int f) { return a.frame < f; });
    if (at != frames.end() && at->frame == frame) at->bound = &bound;
    else frames.insert(at, ActionOnFrame{frame, &bound});
}

const Stage::NamedAction* Stage::actionAt(int symbol, int frame) const {
    if (symbol < 0 || std::size_t(symbol) >= actionAt_.size()) return nullptr;
    const auto& frames = actionAt_[std::size_t(symbol)];
    auto at = std::lower_bound(frames.begin(), frames.end(), frame,
                               [](const ActionOnFrame& a, int f) { return a.frame < f; });
    return at != frames.end() && at->frame == frame ? at->bound : nullptr;
}

std::vector<Stage::BoundAction> Stage::boundActions() const {
    std::vector<BoundAction> list;
    for (const auto& [key, bound] : actions_) list.push_back({key.symbol, key.frame, bound.name});
    return list;
}

void Stage::declareWiring(std::string path, std::string handler) {
    for (const auto& w : wirings_)
        if (w.path == path && w.handler == handler) return;
    wirings_.push_back({std::move(path), std::move(handler)});
}

bool Stage::bindAction(std::string_view symbolName, int frame, FrameAction action) {
    auto index = library_->findSymbol(symbolName);
    if (!index) return false;
    bindAction(*index, frame, std::move(action));
    return true;
}

std::unique_ptr<Clip> Stage::makeClip(int symbolIndex, const Element* element, int elementIndex, Clip* parent) {
    auto clip = std::make_unique<Clip>();
    const Symbol& symbol = library_->symbols.at(symbolIndex);
    clip->id_ = nextId_++;
    clip->symbolIndex_ = symbolIndex;
    clip->symbol_ = &symbol;
    clip->element_ = element;
    clip->elementIndex_ = elementIndex;
    clip->parent_ = parent;
    clip->frame_ = 1;
    clip->playing_ = symbol.kind == SymbolKind::Clip && !symbol.startsStopped;
    clip->buttonMode_ = symbol.kind == SymbolKind::Button;
    clip->text_ = symbol.textField.initialText;
    clip->sliderValue_ = symbol.slider.initial;
    clip->movedInTick_ = tickCount_;
    clip->startedInTick_ = tickCount_;
    clips_[clip->id_] = clip.get();
    return clip;
}

// Makes every child that the clip's current frame brings in and is not
// there yet, each with its whole subtree; no action runs here.
void Stage::populate(Clip& clip, std::vector<ClipId>& made) {
    const Symbol& symbol = clip.symbol();
    bool drawn = false;
    const ElementsOn on(symbol, clip.frame_);
    for (std::size_t k = 0; k < on.size(); ++k) {
        const int i = on[k];
        const Element& e = symbol.elements[std::size_t(i)];
        if (e.kind != Element::Kind::Child || !elementCovers(e, clip.frame_)) continue;
        auto& kids = clip.children_;
        auto pos = std::lower_bound(kids.begin(), kids.end(), i,
                                    [](const std::unique_ptr<Clip>& c, int idx) { return c->elementIndex_ < idx; });
        if (pos != kids.end() && (*pos)->elementIndex_ == i) continue;
        auto child = makeClip(e.symbol, &e, i, &clip);
        Clip& ref = *child;
        kids.insert(pos, std::move(child));
        if (ref.playing_) countPlaying(&ref, 1);
        std::vector<ClipId> grandchildren;
        populate(ref, grandchildren);
        made.push_back(ref.id_);
        drawn = drawn || !drawsNothing(ref);
    }
    if (drawn) ++revision_;
}

void Stage::forget(Clip& clip) {
    for (auto& child : clip.children_) forget(*child);
    clips_.erase(clip.id_);
}

void Stage::removeChildrenOutsideFrame(Clip& clip) {
    auto& kids = clip.children_;
    auto gone = std::stable_partition(kids.begin(), kids.end(), [&](const std::unique_ptr<Clip>& c) {
        return elementCovers(*c->element_, clip.frame_);
    });
    if (gone == kids.end()) return;
    bool drawn = false;
    for (auto it = gone; it != kids.end(); ++it) {
        drawn = drawn || !drawsNothing(**it);
        countPlaying(&clip, -(*it)->playingBelow_);
        forget(**it);
    }
    kids.erase(gone, kids.end());
    if (drawn) ++revision_;
}

// A new subtree's first-frame actions run deepest first, siblings in
// display order, so a parent's action can address the children it brought.
void Stage::runNewSubtreeActions(ClipId id) {
    Clip* clip = find(id);
    if (!clip) return;
    std::vector<ClipId> kids;
    for (const auto& child : clip->children_) kids.push_back(child->id_);
    const std::uint64_t entries = clip->entries_;
    const int frame = clip->frame_;
    for (ClipId kid : kids) runNewSubtreeActions(kid);
    clip = find(id);
    if (clip && clip->frame_ == frame && clip->entries_ == entries) runFrameAction(*clip);
}

void Stage::runFrameAction(Clip& clip) {
    if (clip.symbol().hasAuthoredStop(clip.frame_)) setPlaying(clip, false);
    const NamedAction* bound = actionAt(clip.symbolIndex_, clip.frame_);
    if (!bound) return;
    ++actionDepth_;
    bound->action(ClipHandle(this, clip.id_));
    --actionDepth_;
    settleChain();
}

void Stage::enterFrame(Clip& clip, int frame) {
    const ClipId id = clip.id_;
    const int from = clip.frame_;
    clip.frame_ = frame;
    clip.movedInTick_ = tickCount_;
    changedBelow(clip);
    const std::uint64_t entry = ++clip.entries_;
    if (changesWhatIsDrawn(clip, from, frame)) ++revision_;
    removeChildrenOutsideFrame(clip);
    std::vector<ClipId> made;
    populate(clip, made);
    for (ClipId child : made) runNewSubtreeActions(child);
    Clip* self = find(id);
    // A child's first-frame action may have moved this clip on already; the
    // frame it was sent to has then run its own action.
    if (self && self->entries_ == entry) runFrameAction(*self);
}

// Whether moving from frame `from` to `to` can change the picture: not
// when the clip lies in a hidden subtree, nor when both frames draw the
// same elements in the same places (a backdrop that draws on one frame
// only, a track or music clip with no art). Children that come or go bump
// the revision themselves, when their subtree draws anything.
bool Stage::changesWhatIsDrawn(const Clip& clip, int from, int to) const {
    const Symbol& symbol = clip.symbol();
    if (symbol.drawsSameOnEveryFrame) return false;
    for (const Clip* c = &clip; c; c = c->parent_)
        if (!c->visible_) return false;
    // An element on neither frame changes nothing.
    for (const int frame : {from, to}) {
        const ElementsOn on(symbol, frame);
        for (std::size_t k = 0; k < on.size(); ++k) {
            const Element& e = symbol.elements[std::size_t(on[k])];
            const bool before = elementCovers(e, from), after = elementCovers(e, to);
            // A child that comes or goes is judged by what its subtree draws.
            if (before != after && e.kind == Element::Kind::Shape) return true;
            if (before && after && e.keys.size() > 1 && !(placementAt(e, from) == placementAt(e, to))) return true;
        }
        if (on.size() == symbol.elements.size()) break;  // read whole once
    }
    return false;
}

// Frame actions may re-enter go-to; the depth bound keeps a bad package
// from hanging the clock. Once hit, the whole chain stops: refusing only the
// go-tos past the bound would still let an action that goes to two frames
// double the work at every level, which hangs just the same.
bool Stage::enterNested() {
    if (chainStopped_) return false;
    if (gotoDepth_ >= maxGotoDepth) {
        std::cerr << "course: frame actions nested more than " << maxGotoDepth
                  << " go-tos deep; the chain stops here\n";
        chainStopped_ = true;
        return false;
    }
    ++gotoDepth_;
    return true;
}

void Stage::leaveNested() {
    --gotoDepth_;
    settleChain();
}

void Stage::settleChain() {
    if (gotoDepth_ == 0 && actionDepth_ == 0) chainStopped_ = false;
}

void Stage::start() {
    if (root_ || library_->rootSymbol < 0) return;
    root_ = makeClip(library_->rootSymbol, nullptr, -1, nullptr);
    if (root_->playing_) countPlaying(root_.get(), 1);
    // Entered like any frame, so that a child's first-frame action that
    // moves the root does not have the root's frame action run twice.
    enterFrame(*root_, 1);
}

void Stage::setPlaying(Clip& clip, bool playing) {
    if (clip.playing_ == playing) return;
    clip.playing_ = playing;
    countPlaying(&clip, playing ? 1 : -1);
}

void Stage::countPlaying(Clip* from, int delta) {
    if (delta == 0) return;
    for (Clip* c = from; c; c = c->parent_) c->playingBelow_ += delta;
}

// In display order, as a walk of the whole tree would find them; subtrees
// where nothing plays are not entered.
void Stage::collectPlaying(const Clip& clip, std::vector<ClipId>& out) const {
    if (clip.playing_) out.push_back(clip.id_);
    for (const auto& child : clip.children_)
        if (child->playingBelow_ > 0) collectPlaying(*child, out);
}

void Stage::tick() {
    if (!root_) return;
    ++tickCount_;
    // Taken out while the frame actions run, so the list stays whole
    // whatever they do.
    std::vector<ClipId> turns;
    turns.swap(tickTurns_);
    turns.clear();
    collectPlaying(*root_, turns);
    for (ClipId id : turns) {
        Clip* clip = find(id);
        if (!clip || !clip->playing_ || clip->movedInTick_ == tickCount_ || clip->startedInTick_ == tickCount_)
            continue;
        const int count = clip->symbol().frameCount;
        if (count <= 1) continue;
        enterFrame(*clip, clip->frame_ == count ? 1 : clip->frame_ + 1);
    }
    tickTurns_.swap(turns);
}

ClipHandle Stage::root() { return ClipHandle(this, root_ ? root_->id_ : 0); }

ClipHandle Stage::at(std::string_view path) {
    if (!root_) return {};
    if (path == "root") return root();
    if (path.starts_with("root.")) path.remove_prefix(5);
    return at(*root_, path);
}

ClipHandle Stage::at(const Clip& from, std::string_view path) {
    const Clip* found = resolveBelow(&from, path);
    return ClipHandle(this, found ? found->id_ : 0);
}

Clip* Stage::find(ClipId id) const {
    auto it = clips_.find(id);
    return it == clips_.end() ? nullptr : it->second;
}

std::string Stage::pathOf(const Clip& clip) const {
    if (!clip.parent_) return "root";
    std::vector<const Clip*> chain;
    for (const Clip* c = &clip; c->parent_; c = c->parent_) chain.push_back(c);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '.';
        path += (*it)->instanceName().empty() ? std::string("*") : (*it)->instanceName();
    }
    return path;
}

void Stage::touched(Clip& clip) {
    ++revision_;
    changedBelow(clip);
}

void Stage::changedBelow(Clip& clip) {
    ++changes_;
    for (Clip* c = &clip; c; c = c->parent_) c->subtreeChanges_ = changes_;
}

void Stage::gotoFrame(Clip& clip, int frame, bool play) {
    frame = std::clamp(frame, 1, clip.symbol().frameCount);
    if (frame == clip.frame_) {
        play ? this->play(clip) : stop(clip);
        return;
    }
    if (!enterNested()) return;
    // Playing is set first, so that a stop in the entered frame's action
    // wins. Only a timeline plays; a button just shows the frame.
    play = play && clip.symbol().kind == SymbolKind::Clip;
    if (play && !clip.playing_) clip.startedInTick_ = tickCount_;
    setPlaying(clip, play);
    enterFrame(clip, frame);
    leaveNested();
}

void Stage::gotoLabel(Clip& clip, std::string_view label, bool play) {
    if (auto frame = clip.symbol().frameOfLabel(label)) gotoFrame(clip, *frame, play);
}

void Stage::play(Clip& clip) {
    if (clip.symbol().kind != SymbolKind::Clip) return;
    if (!clip.playing_) clip.startedInTick_ = tickCount_;
    setPlaying(clip, true);
}

void Stage::stop(Clip& clip) { setPlaying(clip, false); }

void Stage::nextFrame(Clip& clip) {
    if (clip.frame_ >= clip.symbol().frameCount) return;
    if (!enterNested()) return;
    setPlaying(clip, false);
    enterFrame(clip, clip.frame_ + 1);
    leaveNested();
}

void Stage::prevFrame(Clip& clip) {
    if (clip.frame_ <= 1) return;
    if (!enterNested()) return;
    setPlaying(clip, false);
    enterFrame(clip, clip.frame_ - 1);
    leaveNested();
}

void Stage::setVisible(Clip& clip, bool visible) {
    if (clip.visible_ == visible) return;
    clip.visible_ = visible;
    touched(clip);
}

void Stage::setColorTransform(Clip& clip, const ColorTransform& transform) {
    clip.colorTransform_ = transform;
    touched(clip);
}

void Stage::setButtonMode(Clip& clip, bool on) { clip.buttonMode_ = on; }

void Stage::setTakesPointer(Clip& clip, bool on) {
    if (clip.takesPointer_ == on) return;
    clip.takesPointer_ = on;
    ++pointerChanges_;
}

void Stage::setText(Clip& clip, std::string text) {
    if (clip.symbol().kind != SymbolKind::TextField || clip.text_ == text) return;
    clip.text_ = std::move(text);
    touched(clip);
}

void Stage::wire(Clip& clip, PointerEvent event, std::string_view key, Handler handler) {
    auto& list = event == PointerEvent::Click   ? clip.clickHandlers_
                 : event == PointerEvent::Enter ? clip.enterHandlers_
                                                : clip.leaveHandlers_;
    for (const auto& w : list)
        if (w.key == key) return;
    list.push_back(Clip::Wired{std::string(key), std::move(handler)});
}

void Stage::wireSliderDrag(Clip& clip, std::string_view key, SliderHandler handler) {
    for (const auto& w : clip.sliderHandlers_)
        if (w.first == key) return;
    clip.sliderHandlers_.emplace_back(std::string(key), std::move(handler));
}

bool Stage::reachable(const Clip& clip) const {
    for (const Clip* c = &clip; c; c = c->parent_)
        if (!c->visible_ || !c->takesPointer_) return false;
    return true;
}

void Stage::dispatch(ClipId target, PointerEvent event) {
    Clip* clip = find(target);
    if (!clip || !reachable(*clip)) return;
    std::vector<ClipId> chain;
    if (event == PointerEvent::Click)
        for (Clip* c = clip; c; c = c->parent_) chain.push_back(c->id_);
    else chain.push_back(clip->id_);
    for (ClipId id : chain) {
        Clip* c = find(id);
        if (!c) continue;
        auto& list = event == PointerEvent::Click   ? c->clickHandlers_
                     : event == PointerEvent::Enter ? c->enterHandlers_
                                                    : c->leaveHandlers_;
        // Handlers may wire more handlers on the same clip; run the ones
        // wired when the event arrived.
        std::vector<Handler> handlers;
        for (const auto& w : list) handlers.push_back(w.handler);
        for (auto& h : handlers) h();
    }
}

void Stage::click(ClipId target) { dispatch(target, PointerEvent::Click); }
void Stage::pointerEnter(ClipId target) { dispatch(target, PointerEvent::Enter); }
void Stage::pointerLeave(ClipId target) { dispatch(target, PointerEvent::Leave); }

namespace {

// The thumb cannot leave its track, so neither can the value; a value that
// is no number at all leaves the slider as it was.
bool clampToTrack(const SliderSpec& spec, double& value) {
    if (std::isnan(value)) return false;
    value = std::clamp(value, std::min(spec.minimum, spec.maximum), std::max(spec.minimum, spec.maximum));
    return true;
}

}  // namespace

void Stage::dragSlider(ClipId slider, double value) {
    Clip* clip = find(slider);
    if (!clip || clip->symbol().kind != SymbolKind::Slider || !reachable(*clip)) return;
    if (!clampToTrack(clip->symbol().slider, value)) return;
    clip->sliderValue_ = value;
    touched(*clip);
    std::vector<SliderHandler> handlers;
    for (const auto& w : clip->sliderHandlers_) handlers.push_back(w.second);
    for (auto& h : handlers) h(value);
}

void Stage::setSliderValue(ClipId slider, double value) {
    Clip* clip = find(slider);
    if (!clip || clip->symbol().kind != SymbolKind::Slider) return;
    if (!clampToTrack(clip->symbol().slider, value)) return;
    clip->sliderValue_ = value;
    touched(*clip);
}

void Stage::collectHeard(const Clip& clip, std::vector<HeardSound>& out) const {
    if (clip.playing_) {
        for (const auto& span : clip.symbol().sounds) {
            if (clip.frame_ < span.firstFrame || clip.frame_ > span.lastFrame) continue;
            out.push_back(HeardSound{clip.id_, span.sound, clip.frame_,
                                     std::int64_t(clip.frame_ - span.firstFrame) * library_->samplesPerFrame()});
        }
    }
    // Only a playing clip is heard.
    for (const auto& child : clip.children_)
        if (child->playingBelow_ > 0) collectHeard(*child, out);
}

std::vector<HeardSound> Stage::heardSounds() const {
    std::vector<HeardSound> out;
    heardSounds(out);
    return out;
}

void Stage::heardSounds(std::vector<HeardSound>& out) const {
    out.clear();
    if (root_) collectHeard(*root_, out);
}

}  // namespace clips
