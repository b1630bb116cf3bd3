// The real course on a screen, measured from outside as a user would see it:
//  - start to first frame shown: from spawning `course` to its first present
//    (the course announces it on stderr when COURSE_ANNOUNCE_FIRST_FRAME=1),
//    full screen and windowed;
//  - peak resident memory while timeline sound plays on, with auto-advance
//    switched on so the lessons speak sentence after sentence.
// Needs an X display and the disk audio driver's real-time pacing:
//   xvfb-run -a -s "-screen 0 1280x800x24" startup_bench
// COURSE_BENCH_SOUND_SECONDS (default 60) sets how long the sound plays;
// 600 plays the full ten minutes, shorter runs project the growth seen.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool haveDisplay() { return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr; }

// One run of the course with its stderr on a pipe.
class CourseProcess {
public:
    CourseProcess(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> env = extraEnv;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        std::vector<char*> argv{const_cast<char*>(COURSE_BINARY)}, envp;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, COURSE_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        err_ = fds[0];
    }
    ~CourseProcess() {
        stop();
        if (err_ >= 0) close(err_);
    }
    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Reads stderr until `line` appears; false on timeout or exit.
    bool awaitLine(const std::string& line, std::chrono::milliseconds timeout) {
        const auto end = Clock::now() + timeout;
        while (Clock::now() < end) {
            if (seen_.find(line) != std::string::npos) return true;
            pollfd p{err_, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (poll(&p, 1, int(std::max<long long>(left, 1))) <= 0) continue;
            char buf[4096];
            const ssize_t n = read(err_, buf, sizeof buf);
            if (n <= 0) return false;
            seen_.append(buf, std::size_t(n));
        }
        return seen_.find(line) != std::string::npos;
    }
    // Kilobytes of a /proc/PID/status field (VmRSS, VmHWM); -1 if gone.
    long statusKb(const std::string& field) const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
        std::string key;
        long value = -1;
        while (in >> key) {
            if (key == field + ":") {
                in >> value;
                return value;
            }
            in.ignore(1 << 12, '\n');
        }
        return -1;
    }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
    }
    const std::string& stderrText() const { return seen_; }

private:
    pid_t pid_ = 0;
    int err_ = -1;
    std::string seen_;
};

const std::vector<std::string> diskAudio(const fs::path& file) {
    return {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + file.string()};
}

void BM_StartToFirstFrame(benchmark::State& state) {
    if (!haveDisplay()) {
        state.SkipWithError("needs a display: run under xvfb-run -a -s \"-screen 0 1280x800x24\"");
        return;
    }
    const bool windowed = state.range(0) == 1;
    std::vector<std::string> env = diskAudio("/dev/null");
    env.emplace_back("COURSE_ANNOUNCE_FIRST_FRAME=1");
    std::vector<std::string> args;
    if (windowed) args.emplace_back("--windowed");
    long peakKb = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        CourseProcess course(args, env);
        if (!course.started() || !course.awaitLine("course: first frame shown", std::chrono::seconds(20))) {
            state.SkipWithError(("the course showed no frame: " + course.stderrText()).c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        peakKb = std::max(peakKb, course.statusKb("VmHWM"));
    }
    state.counters["peak_rss_MB_at_first_frame"] = double(peakKb) / 1024.0;
}
BENCHMARK(BM_StartToFirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("windowed")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Switches auto-advance on through the main screen, as a learner would:
// the pause control, a longer pause, then the next sentence.
void startAutoAdvance() {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) return;
    const int r = std::system(
        "xdotool mousemove 660 170 click 1 sleep 0.5 mousemove 943 166 click 1 sleep 0.3 "
        "mousemove 815 680 click 1 mousemove 1270 790");
    (void)r;
}

void BM_PeakMemoryWhileSoundPlays(benchmark::State& state) {
    if (!haveDisplay()) {
        state.SkipWithError("needs a display: run under xvfb-run -a -s \"-screen 0 1280x800x24\"");
        return;
    }
    const char* asked = std::getenv("COURSE_BENCH_SOUND_SECONDS");
    const int seconds = std::max(asked ? std::atoi(asked) : 60, 15);
    const fs::path sound = fs::temp_directory_path() / ("course-bench-sound-" + std::to_string(getpid()) + ".raw");
    for (auto _ : state) {
        std::vector<std::string> env = diskAudio(sound);
        env.emplace_back("COURSE_ANNOUNCE_FIRST_FRAME=1");
        CourseProcess course({}, env);
        if (!course.started() || !course.awaitLine("course: first frame shown", std::chrono::seconds(20))) {
            state.SkipWithError(("the course showed no frame: " + course.stderrText()).c_str());
            return;
        }
        const auto start = Clock::now();
        // The introduction runs about seven seconds to the main screen.
        std::this_thread::sleep_for(std::chrono::seconds(8));
        startAutoAdvance();
        std::vector<std::pair<double, long>> samples;  // seconds since start, VmRSS kB
        while (Clock::now() - start < std::chrono::seconds(seconds)) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            samples.emplace_back(std::chrono::duration<double>(Clock::now() - start).count(), course.statusKb("VmRSS"));
        }
        const long peak = course.statusKb("VmHWM");
        course.stop();
        const double played = double(fs::file_size(sound)) / (44100.0 * 2 * sizeof(float));
        fs::remove(sound);
        state.SetIterationTime(played);
        // Growth over the second half: start-up and the first sentences
        // settle in the first.
        const auto half = samples.begin() + std::ptrdiff_t(samples.size() / 2);
        const double growthPerMinute = double(samples.back().second - half->second) / 1024.0 /
                                       std::max(samples.back().first - half->first, 1.0) * 60;
        const double minutesLeft = std::max(0.0, (600 - played) / 60);
        state.counters["peak_rss_MB"] = double(peak) / 1024.0;
        state.counters["rss_at_end_MB"] = double(samples.back().second) / 1024.0;
        state.counters["growth_MB_per_min"] = growthPerMinute;
        state.counters["projected_10min_peak_MB"] =
            std::max(double(peak) / 1024.0,
                     double(samples.back().second) / 1024.0 + std::max(growthPerMinute, 0.0) * minutesLeft);
        state.counters["sound_seconds_played"] = played;
    }
}
BENCHMARK(BM_PeakMemoryWhileSoundPlays)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
