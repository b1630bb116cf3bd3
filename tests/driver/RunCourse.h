#pragma once
// Runs the real course binary with a script on its standard input.

#include <string>
#include <vector>

namespace drivertest {

struct Outcome {
    int status = -1;
    std::string out, err;
};

// With `stdoutTo`, standard output goes there (such as /dev/full) instead
// of into Outcome::out.
Outcome runCourse(const std::vector<std::string>& args, const std::string& script, const std::string& stdoutTo = "");

}  // namespace drivertest
