// course: the English course, on a screen or driven by a script.

#include <fstream>
#include <iostream>

#include "app/CommandLine.h"
#include "app/Interactive.h"
#include "app/Offscreen.h"
#include "app/ScriptDriver.h"
#include "content/Package.h"

namespace {

int runHeadless(std::shared_ptr<const clips::Library> library, const app::CommandLine& line) {
    std::vector<app::ScriptLine> lines;
    try {
        if (*line.script == "-") {
            lines = app::parseScript(std::cin);
        } else {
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

}  // namespace

int main(int argc, char** argv) {
    app::CommandLine line;
    try {
        line = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const app::CommandLineError& e) {
        if (*e.what()) std::cerr << "course: " << e.what() << "\n";
        std::cerr << app::usage();
        return 2;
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
