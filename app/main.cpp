// course: the English course, on a screen or driven by a script.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// Standard input copied to a file that has no name, so that the script can
// be checked whole and then run without holding it in memory.
std::optional<std::filesystem::path> spoolStandardInput(std::ifstream& spooled) {
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec) return std::nullopt;
    std::string name = (dir / "course-script-XXXXXX").string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return std::nullopt;
    ::close(fd);
    {
        std::ofstream copy(name, std::ios::binary | std::ios::trunc);
        char buffer[1 << 16];
        while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) copy.write(buffer, std::cin.gcount());
        if (std::cin.bad() || !copy.flush()) {
            std::filesystem::remove(name, ec);
            return std::nullopt;
        }
    }
    spooled.open(name, std::ios::binary);
    std::filesystem::remove(name, ec);  // the open stream keeps it until the end
    return std::filesystem::path(name);
}

// Every line is checked before the first one runs, so a bad script is
// refused before anything happens; then the lines are read again and run
// one at a time.
int runHeadless(std::shared_ptr<const clips::Library> library, const app::CommandLine& line) {
    std::ifstream in;
    const std::string& source = *line.script;
    if (source == "-") {
        if (!spoolStandardInput(in) || !in) {
            std::cerr << "course: cannot read the script from standard input\n";
            return 2;
        }
    } else {
        if (auto why = unreadableScript(source)) {
            std::cerr << "course: cannot read script " << source << ": " << *why << "\n";
            return 2;
        }
        in.open(source, std::ios::binary);
        if (!in) {
            std::cerr << "course: cannot read script " << source << "\n";
            return 2;
        }
    }
    try {
        app::ScriptReader check(in);
        while (check.next()) {
        }
        if (in.bad()) {
            std::cerr << "course: cannot read script " << source << "\n";
            return 2;
        }
        in.clear();
        in.seekg(0);
        app::ScriptReader script(in);
        app::ScriptDriver driver(std::move(library), std::cout, app::offscreenFactory());
        return driver.run(script);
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
