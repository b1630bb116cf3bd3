#pragma once
// The one table of the script language: each command's name, its
// arguments with their bounds, and the driver's handler. The parser checks
// a line against it; the driver runs the line through it.

#include <string_view>
#include <vector>

#include "app/Script.h"

namespace app {

class ScriptDriver;

enum class Arg {
    Path,          // instance names joined by dots
    Count,         // a whole number from 0 to the command's maxCount
    Number,        // a finite decimal within ±maxNumber
    Word,          // a non-empty word, one of the command's choices when it has any
    Text,          // a non-empty word
    AnyText,       // any word, the empty one too
    FrameOrLabel,  // a frame number from 1 to maxFrame, or a label
};

inline constexpr long long maxTicks = 10'000'000;         // 3.8 days of course time
inline constexpr long long maxSoundBlock = 44'100 * 600;  // ten minutes of samples
inline constexpr double maxNumber = 1e9;
inline constexpr long long maxFrame = 2'147'483'647;

struct ScriptCommand {
    using Handler = void (ScriptDriver::*)(const ScriptLine&);
    std::string_view name;
    std::vector<Arg> args;
    Handler run = nullptr;
    long long maxCount = 0;                 // the bound of a Count argument
    std::vector<std::string_view> choices;  // the words a Word argument may be; empty: any
    bool optionalLast = false;              // the last argument may be left out (tick's count)
    bool restAreFields = false;             // FIELD=VALUE words follow (expect)
};

const std::vector<ScriptCommand>& scriptCommands();
// Checks the line's words against its command and gives the command;
// throws ScriptError naming the line.
const ScriptCommand& checkScriptLine(const ScriptLine& line);

}  // namespace app
