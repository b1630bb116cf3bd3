// The course's own sentences and voices, so the figures are those of a real
// build: about 282 sentences, 15 minutes of speech.
#include "tools/coursec/audio/OggVorbis.h"
#include "tools/coursec/audio/SpeechBatch.h"
#include "tools/coursec/audio/SpeechCache.h"
#include "tools/coursec/audio/SpeechSynth.h"
#include "tools/coursec/audio/VoiceTable.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <thread>

namespace coursec {
namespace {

namespace fs = std::filesystem;

const fs::path kCourse = fs::path(COURSE_SOURCE_DIR) / "course";

// Reads the lessons in number order and their pages in file order, and makes one job per page.
// Each call parses the files again and returns a fresh list, so a caller may change its own copy.
// A speaker that voices.json does not have makes at() throw.
std::vector<SpeechJob> courseSentences() {
    const auto voices = loadVoices(kCourse / "voices.json");
    std::vector<SpeechJob> jobs;
    for (int lesson = 1; lesson <= 10; ++lesson) {
        char name[32];
        std::snprintf(name, sizeof name, "lesson%02d.json", lesson);
        std::ifstream in(kCourse / "lessons" / name);
        // A lesson file that can't be opened is passed over, so a course with no lessons at all
        // gives an empty list. The callers check for that before they take an index modulo the
        // size.
        if (!in) continue;
        const nlohmann::json lessonFile = nlohmann::json::parse(in);
        for (const auto& page : lessonFile.at("pages"))
            jobs.push_back({page.at("text").get<std::string>(), voices.at(page.at("speaker").get<std::string>()), {}});
    }
    return jobs;
}

double speechSeconds(const std::vector<std::vector<float>>& sounds) {
    double samples = 0;
    for (const auto& sound : sounds) samples += static_cast<double>(sound.size());
    // At 44,100 samples a second, 882,000 samples come to 20 seconds.
    return samples / 44100;
}

// One folder for the whole run, so later benchmarks can start from a full cache.
class Scratch {
public:
    // The process id in the name keeps two runs at the same time out of each other's folder.
    Scratch() : path_(fs::temp_directory_path() / ("coursec_audio_bench_" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    ~Scratch() {
        // With an error code remove_all reports failure instead of throwing; an exception leaving
        // a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

const Scratch& scratch() {
    // Made on the first call and destroyed at program exit, so the folder outlives every benchmark
    // that uses it.
    static Scratch folder;
    return folder;
}

const fs::path& warmCache() {
    // The initialiser runs once, for whichever benchmark asks first, and later calls only return
    // the path. Callers ask before their timing loop, so the filling is not measured.
    static const fs::path folder = [] {
        const fs::path path = scratch().path() / "warm";
        synthesizeAll(courseSentences(), path, 0);
        return path;
    }();
    return folder;
}

void SynthesisSpeed(benchmark::State& state) {
    const std::vector<SpeechJob> jobs = courseSentences();
    if (jobs.empty()) return state.SkipWithError("the course has no lessons to read");
    double seconds = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        // Walks through the sentences in turn and wraps round: with 282 jobs, pass 282 reads
        // jobs[0] again. Sentences differ in length, so the time per pass is an average over those
        // reached.
        const SpeechJob& job = jobs[next++ % jobs.size()];
        const std::vector<float> samples = synthesize(job.text, job.voice);
        seconds += static_cast<double>(samples.size()) / 44100;
    }
    // Divided by CPU time: seconds of speech per second of CPU.
    state.counters["speech_per_cpu"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(SynthesisSpeed)->Unit(benchmark::kMillisecond);

void WholeCourse(benchmark::State& state) {
    const std::vector<SpeechJob> jobs = courseSentences();
    if (jobs.empty()) return state.SkipWithError("the course has no lessons to read");
    const auto workers = static_cast<unsigned>(state.range(0));
    int run = 0;
    double seconds = 0;
    for (auto _ : state) {
        // A cache folder of its own each time: a first build from nothing.
        const fs::path cache = scratch().path() / ("cold" + std::to_string(workers) + "_" + std::to_string(run++));
        // Overwritten, not added up, so speech_min below is the length of one pass over the
        // course.
        seconds = speechSeconds(synthesizeAll(jobs, cache, workers));
    }
    state.counters["sentences"] = static_cast<double>(jobs.size());
    state.counters["speech_min"] = seconds / 60;
    state.counters["workers"] = workers;
}
// Wall time, because the CPU time measured by default is that of the benchmark's own thread and
// would miss work done on others. hardware_concurrency() may return 0 when the count is unknown;
// max() then leaves 2.
BENCHMARK(WholeCourse)
    ->Arg(2)
    ->Arg(std::max(2u, std::thread::hardware_concurrency()))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

void RebuildWithOneChange(benchmark::State& state) {
    std::vector<SpeechJob> jobs = courseSentences();
    if (jobs.empty()) return state.SkipWithError("the course has no lessons to read");
    const fs::path& cache = warmCache();
    int edit = 0;
    for (auto _ : state) {
        // The number rises with each pass, so no two passes of one loop ask for the same text,
        // while the other sentences stay as they were when the warm cache was filled.
        jobs[100].text = "This sentence was edited, version " + std::to_string(edit++) + ".";
        BatchStats stats;
        benchmark::DoNotOptimize(synthesizeAll(jobs, cache, 2, &stats));
        // Set again on each pass, so the figure reported is the last pass's.
        state.counters["synthesised"] = static_cast<double>(stats.synthesised);
    }
}
BENCHMARK(RebuildWithOneChange)->UseRealTime()->Unit(benchmark::kMillisecond);

void CacheHit(benchmark::State& state) {
    const std::vector<SpeechJob> jobs = courseSentences();
    if (jobs.empty()) return state.SkipWithError("the course has no lessons to read");
    // Opened on the folder that was filled from these same sentences, before the loop starts, so
    // only the lookups are timed.
    const SpeechCache cache(warmCache());
    std::size_t next = 0;
    for (auto _ : state) {
        const SpeechJob& job = jobs[next++ % jobs.size()];
        benchmark::DoNotOptimize(cache.find(job.text, job.voice));
    }
}
BENCHMARK(CacheHit)->Unit(benchmark::kMicrosecond);

void CourseSpeechAsOgg(benchmark::State& state) {
    const std::vector<SpeechJob> jobs = courseSentences();
    if (jobs.empty()) return state.SkipWithError("the course has no lessons to read");
    // The sound is fetched before the loop, which leaves the encoding, the writing and the size
    // query as the timed work.
    const auto sounds = synthesizeAll(jobs, warmCache(), 0);
    const fs::path folder = scratch().path() / "ogg";
    fs::create_directories(folder);
    double bytes = 0;
    for (auto _ : state) {
        // Starts again for each pass, so the totals below describe one set of files.
        bytes = 0;
        for (std::size_t i = 0; i < sounds.size(); ++i) {
            const fs::path file = folder / (std::to_string(i) + ".ogg");
            writeOggVorbis(file, sounds[i], kSpeechOggQuality);
            bytes += static_cast<double>(fs::file_size(file));
        }
    }
    state.counters["total_MB"] = bytes / 1e6;
    // For example, 9,000,000 bytes for 900 seconds of speech give 9,000 kB / 900 = 10 kB per
    // second.
    state.counters["kB_per_speech_s"] = bytes / 1e3 / speechSeconds(sounds);
}
BENCHMARK(CourseSpeechAsOgg)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace coursec
