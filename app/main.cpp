// course: the English course, on a screen or driven by a script.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/CommandLine.h"
#include "app/Heap.h"
#include "app/Interactive.h"
#include "app/Offscreen.h"
#include "app/ScriptDriver.h"
#include "content/Package.h"

namespace {

// A file with no name for a script that cannot be read twice (standard
// input, a pipe): the checking pass copies it there, the run reads it back.
class Spool {
public:
    Spool() {
        std::error_code ec;
        std::string name = (std::filesystem::temp_directory_path(ec) / "course-script-XXXXXX").string();
        const int fd = ::mkstemp(name.data());
        if (fd < 0) return;
        ::close(fd);
        out_.open(name, std::ios::binary | std::ios::trunc);
        in_.open(name, std::ios::binary);
        std::filesystem::remove(name, ec);  // the open streams keep it until the end
    }
    bool ok() const { return out_.is_open() && in_.is_open(); }
    std::ostream& writer() { return out_; }
    std::istream& reader() {
        out_.flush();
        return in_;
    }
    bool written() { return static_cast<bool>(out_.flush()); }

private:
    std::ofstream out_;
    std::ifstream in_;
};

// Every line is checked before the first one runs, so a bad script is
// refused before anything happens; then the lines are read again and run
// one at a time. Neither pass holds the script.
int runScript(std::shared_ptr<const clips::Library> library, std::istream& source, bool seekable,
              const std::string& name) {
    Spool spool;
    if (!seekable && !spool.ok()) {
        std::cerr << "course: no room to keep the script " << name << " while it is checked\n";
        return 2;
    }
    try {
        app::ScriptReader check(source, seekable ? nullptr : &spool.writer());
        while (check.next()) {}
        if (source.bad() || (!seekable && !spool.written())) {
            std::cerr << "course: cannot read script " << name << "\n";
            return 2;
        }
        std::istream* again = &source;
        if (seekable) {
            source.clear();
            source.seekg(0);
        } else {
            again = &spool.reader();
        }
        app::ScriptReader script(*again);
        app::ScriptDriver driver(std::move(library), std::cout, app::offscreenFactory());
        return driver.run(script);
    } catch (const app::ScriptError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
}

int runHeadless(std::shared_ptr<const clips::Library> library, const app::CommandLine& line) {
    const std::string& name = *line.script;
    if (name == "-") return runScript(std::move(library), std::cin, false, "from standard input");
    struct stat st {};
    const bool found = ::stat(name.c_str(), &st) == 0;
    const std::string why = !found ? std::strerror(errno) : S_ISDIR(st.st_mode) ? "is a directory" : "";
    if (!why.empty()) {
        std::cerr << "course: cannot read script " << name << ": " << why << "\n";
        return 2;
    }
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        std::cerr << "course: cannot read script " << name << "\n";
        return 2;
    }
    return runScript(std::move(library), in, S_ISREG(st.st_mode), name);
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
    const app::PackageLoader load = [&line] { return content::loadPackage(app::findPackage(line)); };
    try {
        // On a screen the package is read while the screen opens.
        if (!line.headless) return app::runInteractive(load, line);
        std::shared_ptr<const clips::Library> library = load();
        return runHeadless(std::move(library), line);
    } catch (const content::PackageError& e) {
        std::cerr << "course: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    app::keepLargeBlocksApart();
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
