/*
 * Turns the program's argument words into a CommandLine and picks the content folder for it. All
 * words are read first and their combinations judged afterwards, so options may come in any order.
 * Parsing refuses by throwing CommandLineError; findPackage then works from the parsed result.
 */
#include "app/CommandLine.h"

#include <system_error>

namespace app {

namespace fs = std::filesystem;

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop's own ++i then passes it: with --content at 0 and
        // its folder at 1, parsing goes on at 2. A value may itself begin with dashes.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw CommandLineError(a + " needs a value");
            return args[++i];
        };
        if (a == "--windowed") line.windowed = true;
        else if (a == "--headless") line.headless = true;
        else if (a == "--content") line.content = fs::path(value());
        else if (a == "--script") line.script = value();
        else if (a == "--help" || a == "-h") line.help = true;
        else throw CommandLineError("unknown argument \"" + a + "\"");
    }
    // Help skips the combination checks, but an unknown word has already thrown.
    if (line.help) return line;
    if (line.headless && !line.script)
        throw CommandLineError("--headless needs --script FILE (or - for standard input)");
    if (line.script && !line.headless) throw CommandLineError("--script runs only with --headless");
    if (line.headless && line.windowed) throw CommandLineError("--windowed and --headless exclude each other");
    return line;
}

std::string usage() {
    return "usage: course [--windowed] [--content DIR]\n"
           "       course --headless --script FILE|- [--content DIR]\n";
}

fs::path findPackage(const CommandLine& line) {
    if (line.content) return *line.content;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = self.parent_path() / "content";
        // With ec passed, a failed lookup counts as not found instead of throwing.
        if (fs::exists(beside / "manifest.json", ec)) return beside;
        // Installed: the data folder lies where the binary's prefix puts
        // it, so a course installed under any prefix (a Debian package in
        // /usr, a build in /usr/local or a home folder) finds its own.
        const fs::path installed = self.parent_path() / COURSE_DATA_FROM_BIN / "content";
        if (fs::exists(installed / "manifest.json", ec)) return installed.lexically_normal();
    }
    // Returned without a check that it exists, as --content is.
    return fs::path(COURSE_DATA_DIR) / "content";
}

}  // namespace app
