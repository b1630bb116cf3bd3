#pragma once
// Everything a package defines: symbols, sounds and the stage's geometry.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clips/Symbol.h"

namespace clips {

struct SoundInfo {
    std::string name;
    std::string file;              // path of the Ogg Vorbis file, as the loader resolved it
    std::int64_t sampleCount = 0;  // mono samples at sampleRate
};

class Library {
public:
    static constexpr int sampleRate = 44100;

    int frameRate = 30;
    double width = 1280, height = 800;
    std::vector<Symbol> symbols;
    std::vector<SoundInfo> sounds;
    // Named texts of the package that no frame draws (the quiz's answer keys).
    std::map<std::string, std::string, std::less<>> texts;
    int rootSymbol = -1;

    std::optional<int> findSymbol(std::string_view name) const;
    std::optional<int> findSound(std::string_view name) const;
    std::int64_t samplesPerFrame() const { return sampleRate / frameRate; }

    // Builds the lookups and derived flags; call once all symbols are in.
    void finish();

private:
    std::map<std::string, int, std::less<>> symbolIndex_;
    std::map<std::string, int, std::less<>> soundIndex_;
};

}  // namespace clips
