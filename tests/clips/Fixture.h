#pragma once
// Small libraries built in code, so that each test states the few symbols it
// needs right beside what it checks, and a log of frame actions so that a
// test can compare the order in which they ran.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clips/Library.h"
#include "platform/clips/Stage.h"

namespace clipstest {

class LibraryBuilder {
public:
    // The reference stays valid for the builder's life, so a test can keep
    // adding labels, spans and stops to it after adding more symbols.
    clips::Symbol& add(std::string name, int frames, clips::SymbolKind kind = clips::SymbolKind::Clip);
    // Places `symbol` as `instance` on frames [first, last] of `parent`, in
    // front of everything placed on it so far. Both must have been added.
    LibraryBuilder& place(std::string_view parent, std::string_view symbol, std::string instance, int first = 1,
                          int last = 1);
    int addSound(std::string name, std::int64_t samples);
    std::shared_ptr<const clips::Library> finish(std::string_view root);

private:
    clips::Symbol& named(std::string_view name);
    int indexOf(std::string_view name) const;

    std::deque<clips::Symbol> symbols_;
    std::vector<clips::SoundInfo> sounds_;
};

using Step = std::function<void(clips::ClipHandle self)>;

// Frame actions that note "<symbol><frame>" when they run, then run `then`.
class ActionLog {
public:
    void bind(clips::Stage& stage, std::string_view symbol, int frame, Step then = {});
    void bindEveryFrame(clips::Stage& stage, std::string_view symbol);
    void note(std::string entry) { entries_.push_back(std::move(entry)); }
    const std::vector<std::string>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

private:
    std::vector<std::string> entries_;
};

// Clip handles of a started stage by path; fails the test when absent.
clips::Clip& clipAt(clips::Stage& stage, std::string_view path);

}  // namespace clipstest
