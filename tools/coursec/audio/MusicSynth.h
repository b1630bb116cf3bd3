#pragma once

#include "tools/coursec/audio/MusicScore.h"

#include <filesystem>
#include <vector>

namespace coursec {

// Renders a score as one pass of a seamless loop, 44.1 kHz mono, brought to
// the score's peak level. Notes that ring past the end of the loop are
// wrapped onto its start, so playing the loop again and again sounds like
// one continuous piece with no click at the join.
std::vector<float> renderScore(const Score& score);

// loadScore and renderScore together.
std::vector<float> renderMusic(const std::filesystem::path& scoreJson);

}  // namespace coursec
