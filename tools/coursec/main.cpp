// coursec: turns the authored course into a content package.
//   coursec --course DIR --out DIR [--cache DIR] [--jobs N]

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "content/PackageError.h"
#include "tools/coursec/Build.h"

namespace {

// Reads the command line into one options object and hands it to the package build. Options may
// come in any order, and a repeated one overrides the earlier. The exit status tells a script what
// went wrong: 2 for a bad command line, 1 for a build that threw, 0 for success.
int usage(const std::string& problem) {
    std::cerr << "coursec: " << problem << "\n"
              << "usage: coursec --course DIR --out DIR [--cache DIR] [--jobs N]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    coursec::BuildOptions options;
    // hardware_concurrency() may return 0 when the count is unknown, so the default is held to at
    // least one thread.
    options.threads = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Captures i by reference: taking a value also advances the loop past it, so it isn't
        // parsed as an option.
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(std::string(what) + " needs a value");
            return argv[++i];
        };
        try {
            if (arg == "--course") options.courseFolder = value("--course");
            else if (arg == "--out") options.outputFolder = value("--out");
            else if (arg == "--cache") options.cacheFolder = value("--cache");
            else if (arg == "--jobs") {
                const std::string n = value("--jobs");
                options.threads = unsigned(std::stoul(n));
                if (options.threads == 0) return usage("--jobs must be at least 1");
            } else return usage("unknown argument \"" + std::string(arg) + "\"");
        } catch (const std::exception& e) {
            // Also reached when std::stoul throws on a --jobs value that doesn't start with a
            // number or is too large.
            return usage(e.what());
        }
    }
    if (options.courseFolder.empty() || options.outputFolder.empty()) return usage("--course and --out are needed");
    // Waits until the loop ends, since --out may follow other options; "--out pkg" gives
    // "pkg.cache", beside the output folder.
    if (options.cacheFolder.empty()) options.cacheFolder = options.outputFolder.string() + ".cache";
    try {
        coursec::buildPackage(options);
    } catch (const std::exception& e) {
        std::cerr << "coursec: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
