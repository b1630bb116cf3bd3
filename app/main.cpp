// course: the English course, on a screen or driven by a script.

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/CommandLine.h"
#include "app/Interactive.h"
#include "app/Offscreen.h"
#include "app/ScriptDriver.h"
#include "content/Package.h"

namespace {

// A script must be something that can be read as a stream of lines: a file,
// a pipe or standard input, never a folder.
std::optional<std::string> unreadableScript(const std::string& name) {
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) return std::string(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return std::string("is a directory");
    return std::nullopt;
}

int runHeadless(std::shared_ptr<const clips::Library> library, const app::CommandLine& line) {
    std::vector<app::ScriptLine> lines;
    try {
        if (*line.script == "-") {
            lines = app::parseScript(std::cin);
        } else {
            if (auto why = unreadableScript(*line.script)) {
                std::cerr << "course: cannot read script " << *line.script << ": " << *why << "\n";
                return 2;
            }
            std::ifstream in(*line.script);
            if (!in) {
                std::cerr << "course: cannot read script " << *line.script << "\n";
                return 2;
            }
            lines = app::parseScript(in);
        }
    } catch (const app::ScriptError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    app::ScriptDriver driver(std::move(library), std::cout, app::offscreenFactory());
    try {
        return driver.run(lines);
    } catch (const app::ScriptError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
}

int run(int argc, char** argv) {
    app::CommandLine line;
    try {
        line = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const app::CommandLineError& e) {
        std::cerr << "course: " << e.what() << "\n" << app::usage();
        return 2;
    }
    if (line.help) {
        std::cout << app::usage();
        return 0;
    }
    std::shared_ptr<const clips::Library> library;
    try {
        library = content::loadPackage(app::findPackage(line));
    } catch (const content::PackageError& e) {
        std::cerr << "course: " << e.what() << "\n";
        return 1;
    }
    if (line.headless) return runHeadless(std::move(library), line);
    return app::runInteractive(std::move(library), line);
}

}  // namespace

int main(int argc, char** argv) {
    int status = 1;
    try {
        status = run(argc, argv);
    } catch (const std::exception& e) {
        // Whatever escaped is said in one line; the course never aborts.
        std::cerr << "course: " << e.what() << "\n";
        return 1;
    } catch (...) {
        std::cerr << "course: stopped by an unexpected error\n";
        return 1;
    }
    // What the course printed must have arrived (a full disk, a closed pipe).
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "course: cannot write to standard output\n";
        return 1;
    }
    return status;
}
