/*
 * Spreads numbered jobs over forked child processes and collects their float samples over socket
 * pairs. The parent sends a job as a bare 64-bit index; the child runs the work function on it and
 * answers with a MessageHeader, then the samples or an error text. The poll loop in
 * runInWorkerProcesses() waits on the busy workers, passes each result on and gives the freed
 * worker the next index. Worker::job tells busy from idle: assign() sets it, receive() and died()
 * clear it, and the loop and the pool's destructor go by it.
 */
#include "tools/coursec/audio/WorkerProcesses.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace coursec {

namespace {

constexpr std::uint64_t kResultOk = 0;
constexpr std::uint64_t kResultFailed = 1;

// Both ends are the same program after a fork, so this struct and the floats travel as raw memory.
// `bytes` is the length of the payload that follows and may be 0.
struct MessageHeader {
    std::uint64_t status;
    std::uint64_t bytes;
};

// A stream socket may deliver a message in pieces, so this loops until `size` bytes are in. False
// means an error or that the other end closed, even part way through; a size of 0 succeeds at
// once.
bool readAll(int fd, void* into, std::size_t size) {
    auto* at = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t got = ::read(fd, at, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// MSG_NOSIGNAL: a worker that died must show up as an error, not as a
// SIGPIPE that kills the build.
bool sendAll(int fd, const void* from, std::size_t size) {
    const auto* at = static_cast<const char*>(from);
    while (size > 0) {
        const ssize_t sent = ::send(fd, at, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        at += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool sendMessage(int fd, std::uint64_t status, const void* payload, std::size_t bytes) {
    const MessageHeader header{status, bytes};
    return sendAll(fd, &header, sizeof header) && sendAll(fd, payload, bytes);
}

[[noreturn]] void workerMain(int fd, const SampleWork& work) {
    std::uint64_t job = 0;
    while (readAll(fd, &job, sizeof job)) {
        bool sent = false;
        // An exception escaping here would unwind into the child's copy of the parent's call
        // stack, so each one becomes a kResultFailed message and the worker stays ready for
        // another job.
        try {
            const std::vector<float> samples = work(static_cast<std::size_t>(job));
            sent = sendMessage(fd, kResultOk, samples.data(), samples.size() * sizeof(float));
        } catch (const std::exception& error) {
            sent = sendMessage(fd, kResultFailed, error.what(), std::strlen(error.what()));
        } catch (...) {
            static constexpr char unknown[] = "unknown error in a worker process";
            sent = sendMessage(fd, kResultFailed, unknown, sizeof unknown - 1);
        }
        if (!sent) ::_exit(1);
    }
    // The parent closed its end: no more work. _exit skips the parent's
    // atexit handlers and stdio buffers, which are not ours to run.
    ::_exit(0);
}

std::string describeExit(int status) {
    if (WIFSIGNALED(status)) return "was killed by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
    return "stopped";
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::optional<std::size_t> job;
};

class WorkerPool {
public:
    WorkerPool(unsigned count, const SampleWork& work) {
        // Reserved up front so that push_back in spawn() needs no memory after a fork, when a
        // failure would lose track of the child.
        workers_.reserve(count);
        for (unsigned i = 0; i < count; ++i) spawn(work);
    }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    ~WorkerPool() {
        for (Worker& worker : workers_) {
            ::close(worker.fd);
            // Idle workers leave on their own when their socket closes; busy ones
            // are only busy here when the batch failed.
            if (worker.job && worker.pid > 0) ::kill(worker.pid, SIGKILL);
        }
        // Waiting starts only after every socket is closed and every busy worker killed, so the
        // children wind down side by side.
        for (Worker& worker : workers_) reap(worker);
    }

    std::vector<Worker>& workers() { return workers_; }

    static void assign(Worker& worker, std::size_t job) {
        const auto index = static_cast<std::uint64_t>(job);
        // Set before sending, so that a worker whose send fails counts as busy and the destructor
        // kills it.
        worker.job = job;
        if (!sendAll(worker.fd, &index, sizeof index))
            throw std::runtime_error("a speech worker process stopped early");
    }

    // The finished samples of the worker's job; throws when it failed or died.
    std::vector<float> receive(Worker& worker, const JobName& name) {
        MessageHeader header{};
        if (!readAll(worker.fd, &header, sizeof header)) throw died(worker, name);
        std::vector<char> payload(static_cast<std::size_t>(header.bytes));
        if (!readAll(worker.fd, payload.data(), payload.size())) throw died(worker, name);
        if (header.status != kResultOk) {
            // Only the job failed and the worker is idle again; clearing the job spares it the
            // kill in the destructor.
            worker.job.reset();
            throw std::runtime_error(std::string(payload.begin(), payload.end()));
        }
        std::vector<float> samples(payload.size() / sizeof(float));
        std::memcpy(samples.data(), payload.data(), samples.size() * sizeof(float));
        worker.job.reset();
        return samples;
    }

private:
    void spawn(const SampleWork& work) {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
            throw std::runtime_error(std::string("cannot start a speech worker: ") + std::strerror(errno));
        const pid_t pid = ::fork();
        if (pid < 0) {
            ::close(ends[0]);
            ::close(ends[1]);
            throw std::runtime_error(std::string("cannot start a speech worker: ") + std::strerror(errno));
        }
        if (pid == 0) {
            // Without this, a worker would keep its siblings' sockets open and
            // they would never see the parent hang up.
            for (const Worker& sibling : workers_) ::close(sibling.fd);
            ::close(ends[0]);
            workerMain(ends[1], work);
        }
        ::close(ends[1]);
        workers_.push_back(Worker{pid, ends[0], std::nullopt});
    }

    std::runtime_error died(Worker& worker, const JobName& name) {
        const std::string job = worker.job ? name(*worker.job) : std::string("a job");
        worker.job.reset();
        const int status = reap(worker);
        return std::runtime_error("the worker process for " + job + " " + describeExit(status));
    }

    static int reap(Worker& worker) {
        if (worker.pid < 0) return 0;
        int status = 0;
        while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {}
        // Marks the child as collected, so the destructor will neither wait for it again nor
        // signal a process number the system may have reused.
        worker.pid = -1;
        return status;
    }

    std::vector<Worker> workers_;
};

std::vector<pollfd> busyDescriptors(std::vector<Worker>& workers) {
    std::vector<pollfd> polled;
    for (const Worker& worker : workers)
        if (worker.job) polled.push_back(pollfd{worker.fd, POLLIN, 0});
    return polled;
}

Worker& workerWithFd(std::vector<Worker>& workers, int fd) {
    for (Worker& worker : workers)
        if (worker.fd == fd) return worker;
    throw std::logic_error("poll reported an unknown descriptor");
}

}  // namespace

void runInWorkerProcesses(std::size_t count, unsigned workers, const SampleWork& work, const SampleResult& onResult,
                          const JobName& name) {
    if (count == 0) return;
    if (workers == 0) workers = 1;
    // Never more workers than jobs, so the first round of assign() has an index for each: 3 jobs
    // and 8 workers start 3 processes.
    WorkerPool pool(static_cast<unsigned>(std::min<std::size_t>(workers, count)), work);
    std::size_t next = 0;
    for (Worker& worker : pool.workers()) WorkerPool::assign(worker, next++);

    // At the top of each round `next - finished` jobs are out. While results are missing that is
    // at least one, so poll() has a busy worker to wait on and needs no time limit.
    for (std::size_t finished = 0; finished < count;) {
        std::vector<pollfd> polled = busyDescriptors(pool.workers());
        if (::poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("waiting for speech workers failed: ") + std::strerror(errno));
        }
        for (const pollfd& ready : polled) {
            // A hang-up sets revents just as data does, so a dead worker also gets to receive(),
            // which names its job in the error.
            if (ready.revents == 0) continue;
            Worker& worker = workerWithFd(pool.workers(), ready.fd);
            // Copied now because receive() clears worker.job.
            const std::size_t job = *worker.job;
            onResult(job, pool.receive(worker, name));
            ++finished;
            if (next < count) WorkerPool::assign(worker, next++);
        }
    }
}

}  // namespace coursec
