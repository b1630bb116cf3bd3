#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace coursec {

using SampleWork = std::function<std::vector<float>(std::size_t job)>;
using SampleResult = std::function<void(std::size_t job, std::vector<float> samples)>;
using JobName = std::function<std::string(std::size_t job)>;

// Runs work(job) for every job below `count` in `workers` forked child
// processes, handing out jobs one at a time so that long sentences do not
// leave workers idle, and calls onResult in this process as each finishes
// (in any order). Processes rather than threads because the synthesiser's
// voices are process-wide state. An exception thrown by work in a child is
// rethrown here as std::runtime_error with its message; a child that dies is
// reported with name(job). All children are gone when this returns or throws.
void runInWorkerProcesses(std::size_t count, unsigned workers, const SampleWork& work, const SampleResult& onResult,
                          const JobName& name);

}  // namespace coursec
