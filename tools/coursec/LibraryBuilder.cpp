/*
 * Collects symbols, sounds and texts by name and turns them into one clips::Library. symbol()
 * hands out a SymbolBuilder that writes straight into its symbol, except that the names of
 * children and sounds are parked with the index of the entry they belong to. finish() copies
 * everything into a fresh library, replaces the parked names with what the library's own lookups
 * return, and sets the root. So setRoot() and the addSound() calls must come before finish().
 */
#include "tools/coursec/LibraryBuilder.h"

#include <stdexcept>

namespace coursec {

SymbolBuilder& SymbolBuilder::kind(clips::SymbolKind k) {
    s_.kind = k;
    return *this;
}

SymbolBuilder& SymbolBuilder::startsStopped(bool on) {
    s_.startsStopped = on;
    return *this;
}

SymbolBuilder& SymbolBuilder::label(std::string name, int frame) {
    s_.labels.emplace_back(std::move(name), frame);
    return *this;
}

SymbolBuilder& SymbolBuilder::stop(int frame) {
    s_.authoredStops.push_back(frame);
    return *this;
}

// Frames laid under one name gather in one entry: mark("a", 3) and then mark("a", 9) leave a
// single "a" with frames {3, 9}, in the order of the calls.
SymbolBuilder& SymbolBuilder::mark(const std::string& name, int frame) {
    for (auto& [mark, frames] : s_.marks)
        if (mark == name) {
            frames.push_back(frame);
            return *this;
        }
    s_.marks.emplace_back(name, std::vector<int>{frame});
    return *this;
}

SymbolBuilder& SymbolBuilder::sound(const std::string& soundName, int firstFrame, int lastFrame) {
    // The size before the push is the index the new span will get, so this line must stay ahead of
    // push_back. The span's sound is -1 until finish() fills it in.
    pendingSounds_.emplace_back(s_.sounds.size(), soundName);
    s_.sounds.push_back(clips::SoundSpan{-1, firstFrame, lastFrame});
    return *this;
}

SymbolBuilder& SymbolBuilder::shape(int first, int last, clips::Shape shape, std::vector<clips::Keyframe> keys) {
    clips::Element e;
    e.kind = clips::Element::Kind::Shape;
    e.firstFrame = first;
    e.lastFrame = last;
    e.shape = std::move(shape);
    e.keys = std::move(keys);
    s_.elements.push_back(std::move(e));
    return *this;
}

SymbolBuilder& SymbolBuilder::child(const std::string& instance, const std::string& symbolName, int first, int last,
                                    std::vector<clips::Keyframe> keys) {
    clips::Element e;
    e.kind = clips::Element::Kind::Child;
    e.firstFrame = first;
    e.lastFrame = last;
    e.instanceName = instance;
    e.keys = std::move(keys);
    // Noted before the push, as in sound(): with two elements present the child is recorded as
    // index 2 and lands there.
    pendingChildren_.emplace_back(s_.elements.size(), symbolName);
    s_.elements.push_back(std::move(e));
    return *this;
}

SymbolBuilder& SymbolBuilder::childAt(const std::string& instance, const std::string& symbolName, int first, int last,
                                      double x, double y) {
    // A single keyframe on the child's first frame carries the position.
    clips::Keyframe k;
    k.frame = first;
    k.at.x = x;
    k.at.y = y;
    return child(instance, symbolName, first, last, {k});
}

SymbolBuilder& SymbolBuilder::clipLast(double x, double y, double w, double h) {
    // Applies to whatever shape or child was added last; with no element yet the call does
    // nothing.
    if (!s_.elements.empty()) s_.elements.back().clipRect = std::array<double, 4>{x, y, w, h};
    return *this;
}

LibraryBuilder::LibraryBuilder() = default;

SymbolBuilder& LibraryBuilder::symbol(const std::string& name, int frames) {
    if (builders_.count(name)) throw std::runtime_error("symbol \"" + name + "\" is made twice");
    // Each symbol has its own heap allocation because its builder keeps a reference to it: when
    // symbols_ grows, only the pointers move.
    symbols_.push_back(std::make_unique<clips::Symbol>());
    symbols_.back()->name = name;
    symbols_.back()->frameCount = frames;
    auto builder = std::make_unique<SymbolBuilder>(*symbols_.back());
    auto& ref = *builder;
    builders_.emplace(name, std::move(builder));
    return ref;
}

SymbolBuilder& LibraryBuilder::get(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) throw std::runtime_error("no symbol \"" + name + "\" has been made");
    return *it->second;
}

void LibraryBuilder::addSound(const std::string& name, const std::string& file, std::int64_t samples) {
    sounds_.push_back(clips::SoundInfo{name, file, samples});
}

clips::Library LibraryBuilder::finish() {
    clips::Library lib;
    lib.sounds = sounds_;
    for (const auto& [key, value] : texts_) lib.texts[key] = value;
    // The copies keep the order of elements and sounds, so the indices noted by the builders fit
    // them too.
    for (auto& s : symbols_) lib.symbols.push_back(*s);
    lib.finish();
    for (auto& s : lib.symbols) {
        const SymbolBuilder& b = *builders_.at(s.name);
        for (const auto& [index, name] : b.pendingChildren_) {
            auto found = lib.findSymbol(name);
            if (!found)
                throw std::runtime_error("symbol \"" + s.name + "\" places \"" + name + "\", which is never made");
            s.elements[index].symbol = *found;
        }
        for (const auto& [index, name] : b.pendingSounds_) {
            auto found = lib.findSound(name);
            if (!found)
                throw std::runtime_error("symbol \"" + s.name + "\" lays sound \"" + name + "\", which is never made");
            s.sounds[index].sound = *found;
        }
    }
    auto root = lib.findSymbol(root_);
    if (!root) throw std::runtime_error("no root symbol \"" + root_ + "\"");
    lib.rootSymbol = *root;
    // Run a second time because the child, sound and root references were filled in after the
    // first run.
    lib.finish();
    return lib;
}

}  // namespace coursec
