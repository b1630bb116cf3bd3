#pragma once
// Builds a clips::Library symbol by symbol. Children name their symbol, and
// sounds their sound, by name; finish() resolves the names, so symbols may
// be made in any order.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/Library.h"

namespace coursec {

class SymbolBuilder {
public:
    explicit SymbolBuilder(clips::Symbol& symbol) : s_(symbol) {}

    SymbolBuilder& kind(clips::SymbolKind k);
    SymbolBuilder& startsStopped(bool on = true);
    SymbolBuilder& label(std::string name, int frame);
    SymbolBuilder& stop(int frame);
    SymbolBuilder& mark(const std::string& name, int frame);
    SymbolBuilder& sound(const std::string& soundName, int firstFrame, int lastFrame);
    // A shape on frames first…last, optionally moved by keyframes.
    SymbolBuilder& shape(int first, int last, clips::Shape shape, std::vector<clips::Keyframe> keys = {});
    // A child clip of symbol `symbolName` named `instance` (may be empty).
    SymbolBuilder& child(const std::string& instance, const std::string& symbolName, int first, int last,
                         std::vector<clips::Keyframe> keys = {});
    // The same, placed at (x, y).
    SymbolBuilder& childAt(const std::string& instance, const std::string& symbolName, int first, int last, double x,
                           double y);
    // Confines the last element added to a rectangle of this symbol's space.
    SymbolBuilder& clipLast(double x, double y, double w, double h);
    clips::TextFieldSpec& textField() { return s_.textField; }
    clips::SliderSpec& slider() { return s_.slider; }
    clips::Symbol& symbol() { return s_; }
    int frames() const { return s_.frameCount; }

private:
    friend class LibraryBuilder;
    clips::Symbol& s_;
    std::vector<std::pair<std::size_t, std::string>> pendingChildren_;
    std::vector<std::pair<std::size_t, std::string>> pendingSounds_;
};

class LibraryBuilder {
public:
    LibraryBuilder();

    // A new symbol; the name must be unused.
    SymbolBuilder& symbol(const std::string& name, int frames);
    bool has(const std::string& name) const { return builders_.count(name) != 0; }
    SymbolBuilder& get(const std::string& name);

    // A sound file of the package: `file` relative to the package folder.
    void addSound(const std::string& name, const std::string& file, std::int64_t samples);

    // A named text of the package that no frame draws.
    void addText(const std::string& key, const std::string& value) { texts_[key] = value; }

    void setRoot(const std::string& name) { root_ = name; }
    // Resolves every name; throws std::runtime_error naming what is missing.
    clips::Library finish();

private:
    std::vector<std::unique_ptr<clips::Symbol>> symbols_;
    std::map<std::string, std::unique_ptr<SymbolBuilder>> builders_;
    std::vector<clips::SoundInfo> sounds_;
    std::map<std::string, std::string> texts_;
    std::string root_;
};

}  // namespace coursec
