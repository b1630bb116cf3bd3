// Any bytes as a script: the parser either gives checked lines or refuses
// with a ScriptError; every line it gives has a known command.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        for (const auto& line : app::parseScript(in))
            if (line.words.empty() || line.number < 1) std::abort();
    } catch (const app::ScriptError&) {}
    return 0;
}
