/*
 * Checks runInWorkerProcesses with jobs that give away which process ran them. The job callback
 * runs in a child and the result callback in the calling process, so a job can hand back data only
 * through its returned samples, while the result callback may fill local variables. A failed or
 * killed worker must surface as one exception with an exact message, and no child may remain after
 * the call.
 */
#include "tools/coursec/audio/WorkerProcesses.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <map>
#include <set>
#include <stdexcept>

namespace coursec {
namespace {

std::string nameOf(std::size_t job) { return "job " + std::to_string(job); }

TEST(WorkerProcesses, EveryJobRunsOnceInAnotherProcess) {
    // Taken before the call, so a job that ran in this process would fill its samples with -1,
    // which matches no job number.
    const pid_t parent = ::getpid();
    std::map<std::size_t, std::vector<float>> results;
    runInWorkerProcesses(
        40, 4,
        [&](std::size_t job) {
            // Sizes vary so that replies of different lengths interleave.
            return std::vector<float>(job * 997 + 1, static_cast<float>(::getpid() == parent ? -1 : job));
        },
        [&](std::size_t job, std::vector<float> samples) {
            // emplace reports false for a job delivered twice.
            EXPECT_TRUE(results.emplace(job, std::move(samples)).second);
        },
        nameOf);
    ASSERT_EQ(results.size(), 40u);
    for (const auto& [job, samples] : results) {
        // Lengths run from 1 sample for job 0 to 38884 for job 39, so lost or mixed parts of a
        // reply show up here.
        EXPECT_EQ(samples.size(), job * 997 + 1);
        EXPECT_EQ(samples.front(), static_cast<float>(job));
    }
}

TEST(WorkerProcesses, UsesAsManyProcessesAsAsked) {
    std::set<float> workers;
    runInWorkerProcesses(
        12, 3,
        [](std::size_t) {
            ::usleep(20000);  // long enough that one worker cannot take every job
            // A float holds whole numbers exactly up to 16777216, more than the largest process id
            // on Linux.
            return std::vector<float>{static_cast<float>(::getpid())};
        },
        [&](std::size_t, std::vector<float> samples) { workers.insert(samples[0]); }, nameOf);
    EXPECT_EQ(workers.size(), 3u);
}

TEST(WorkerProcesses, ExceptionInAWorkerArrivesWithItsMessage) {
    try {
        runInWorkerProcesses(
            10, 3,
            [](std::size_t job) {
                if (job == 6) throw std::runtime_error("sentence six cannot be said");
                return std::vector<float>(10);
            },
            [](std::size_t, std::vector<float>) {}, nameOf);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        // The text must arrive as thrown, with no job or worker added.
        EXPECT_STREQ(error.what(), "sentence six cannot be said");
    }
}

TEST(WorkerProcesses, CrashedWorkerIsReportedWithItsJob) {
    try {
        runInWorkerProcesses(
            6, 2,
            [](std::size_t job) {
                // SIGKILL cannot be caught, so the worker sends no message and the parent must
                // work out the job and the signal itself.
                if (job == 3) std::raise(SIGKILL);
                return std::vector<float>(10);
            },
            [](std::size_t, std::vector<float>) {}, nameOf);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "the worker process for job 3 was killed by signal 9");
    }
}

TEST(WorkerProcesses, NoWorkerOutlivesTheCall) {
    EXPECT_THROW(runInWorkerProcesses(
                     8, 4,
                     [](std::size_t job) {
                         if (job == 0) throw std::runtime_error("stop");
                         ::sleep(30);  // still busy when the batch fails
                         return std::vector<float>{};
                     },
                     [](std::size_t, std::vector<float>) {}, nameOf),
                 std::runtime_error);
    // Every child has been reaped: there is nothing left to wait for.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    // A child still running would have given 0 and one that had ended but was not reaped its id,
    // so ECHILD rules out both.
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace coursec
