#pragma once
// The sounds of the package being built: each is kept as samples until
// write(), which encodes them all to Ogg Vorbis side by side.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/coursec/LibraryBuilder.h"

namespace coursec {

class PackageSounds {
public:
    // Adds a 44.1 kHz mono sound; returns its name for SymbolBuilder::sound.
    const std::string& add(const std::string& name, std::vector<float> samples, float quality = 0.3f);
    std::int64_t samples(const std::string& name) const;

    // Encodes every sound into `folder`/sounds and declares them all. A
    // sound whose samples an earlier build encoded already is copied from
    // `cache` instead, so that a rebuild re-encodes only what changed.
    void write(const std::filesystem::path& folder, LibraryBuilder& library, unsigned threads,
               const std::filesystem::path& cache = {}) const;

private:
    struct Entry {
        std::string name;
        std::vector<float> samples;
        float quality;
    };
    std::vector<Entry> entries_;
};

}  // namespace coursec
