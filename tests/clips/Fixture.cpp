/*
 * Assembles a clip library from symbols and elements given by name, and binds stage actions that
 * write to a log. Symbols go in through add, place links them by index, and finish copies the
 * result into a library for a stage to run. An unknown name throws at once in place, finish and
 * the binding calls, so a misspelt fixture fails its test.
 */
#include "tests/clips/Fixture.h"

#include <stdexcept>

namespace clipstest {

clips::Symbol& LibraryBuilder::add(std::string name, int frames, clips::SymbolKind kind) {
    // A deque keeps references to its elements valid as it grows at the back; a vector would break
    // those already handed out.
    clips::Symbol& s = symbols_.emplace_back();
    s.name = std::move(name);
    s.frameCount = frames;
    s.kind = kind;
    return s;
}

LibraryBuilder& LibraryBuilder::place(std::string_view parent, std::string_view symbol, std::string instance, int first,
                                      int last) {
    clips::Element e;
    e.kind = clips::Element::Kind::Child;
    e.symbol = indexOf(symbol);
    e.instanceName = std::move(instance);
    e.firstFrame = first;
    e.lastFrame = last;
    named(parent).elements.push_back(std::move(e));
    return *this;
}

int LibraryBuilder::addSound(std::string name, std::int64_t samples) {
    sounds_.push_back(clips::SoundInfo{std::move(name), "", samples});
    return static_cast<int>(sounds_.size()) - 1;
}

std::shared_ptr<const clips::Library> LibraryBuilder::finish(std::string_view root) {
    auto library = std::make_shared<clips::Library>();
    // Copies the symbols, so later edits through a reference from add do not reach a finished
    // library.
    library->symbols.assign(symbols_.begin(), symbols_.end());
    library->sounds = sounds_;
    library->rootSymbol = indexOf(root);
    library->finish();
    return library;
}

clips::Symbol& LibraryBuilder::named(std::string_view name) { return symbols_.at(indexOf(name)); }

int LibraryBuilder::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < symbols_.size(); ++i)
        if (symbols_[i].name == name) return static_cast<int>(i);
    // A typo in a fixture must not pass as an empty tree.
    throw std::logic_error("fixture has no symbol " + std::string(name));
}

void ActionLog::bind(clips::Stage& stage, std::string_view symbol, int frame, Step then) {
    std::string tag = std::string(symbol) + std::to_string(frame);
    // The action holds a pointer to this log, so the log must stay alive and in place while the
    // stage can run it.
    bool bound = stage.bindAction(symbol, frame, [this, tag, then](clips::ClipHandle self) {
        note(tag);
        if (then) then(self);
    });
    if (!bound) throw std::logic_error("fixture has no symbol " + std::string(symbol));
}

void ActionLog::bindEveryFrame(clips::Stage& stage, std::string_view symbol) {
    auto index = stage.library().findSymbol(symbol);
    if (!index) throw std::logic_error("fixture has no symbol " + std::string(symbol));
    for (int f = 1; f <= stage.library().symbols[*index].frameCount; ++f) bind(stage, symbol, f);
}

clips::Clip& clipAt(clips::Stage& stage, std::string_view path) {
    clips::Clip* clip = stage.at(path).get();
    if (!clip) throw std::logic_error("no clip at " + std::string(path));
    return *clip;
}

}  // namespace clipstest
