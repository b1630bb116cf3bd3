#pragma once
// The course's command line:
//   course [--windowed] [--content DIR]
//   course --headless --script FILE|- [--content DIR]

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    bool windowed = false;
    bool headless = false;
    bool help = false;  // print the usage and do nothing else
    std::optional<std::filesystem::path> content;
    std::optional<std::string> script;  // "-" is standard input
};

class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

CommandLine parseCommandLine(const std::vector<std::string>& args);
std::string usage();

// Where the package is: --content, else beside the binary (the build tree),
// else the data folder of the prefix the binary is installed under, else
// the data folder the build was configured for.
std::filesystem::path findPackage(const CommandLine& line);

}  // namespace app
