/*
 * Starts the course binary through the shell under a time limit and returns its exit status with
 * what it wrote. Each run has its own temporary folder for the script and the captured streams,
 * removed once they are read back.
 */
#include "RunCourse.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace drivertest {

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string shellQuote(const std::string& s) {
    std::string q = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // one and opens it again: it's becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

Outcome runCourse(const std::vector<std::string>& args, const std::string& script, const std::string& stdoutTo) {
    static int counter = 0;
    const fs::path dir =
        fs::temp_directory_path() / ("course-driver-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir);
    { std::ofstream(dir / "script") << script; }
    // A hang shows as status 124 instead of stalling the suite.
    std::string command = "timeout -k 5 300 " + shellQuote(COURSE_BINARY);
    for (const auto& a : args) command += " " + shellQuote(a);
    command += " < " + shellQuote((dir / "script").string()) + " > " +
               shellQuote(stdoutTo.empty() ? (dir / "out").string() : stdoutTo) + " 2> " +
               shellQuote((dir / "err").string());
    const int raw = std::system(command.c_str());
    Outcome o;
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // When the output was sent elsewhere, this file was never made and reads as empty.
    o.out = slurp(dir / "out");
    o.err = slurp(dir / "err");
    fs::remove_all(dir);
    return o;
}

}  // namespace drivertest
