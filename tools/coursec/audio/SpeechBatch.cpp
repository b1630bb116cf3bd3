/*
 * Turns a list of sentence jobs into finished samples in the order of the jobs. One pass over the
 * jobs answers recordings and cache hits directly and groups the rest by cache key, so jobs that
 * want the same sentence share one synthesis. Each group is then spoken, in this process or in
 * worker processes, and its samples are stored in the cache, if there is one, and copied to every
 * job of the group.
 */
#include "tools/coursec/audio/SpeechBatch.h"

#include "tools/coursec/audio/BaseVoice.h"
#include "tools/coursec/audio/SpeechCache.h"
#include "tools/coursec/audio/SpeechShaping.h"
#include "tools/coursec/audio/SpeechSynth.h"
#include "tools/coursec/audio/TimeStretch.h"
#include "tools/coursec/audio/WavReader.h"
#include "tools/coursec/audio/WorkerProcesses.h"

#include <map>
#include <stdexcept>
#include <thread>

namespace coursec {

namespace {

std::string jobName(const SpeechJob& job) {
    constexpr std::size_t kLongest = 60;
    const std::string text = job.text.size() > kLongest ? job.text.substr(0, kLongest) + "..." : job.text;
    return "sentence '" + text + "' (voice " + job.voice.voice + ")";
}

// Distinct sentences still to be spoken, each with every job that wants it.
struct Pending {
    // The two lists run in parallel: entry k of both is the same sentence, and firstJob[k] is also
    // the first element of jobsOf[k].
    std::vector<std::size_t> firstJob;
    std::vector<std::vector<std::size_t>> jobsOf;
};

unsigned workerCount(unsigned requested) {
    if (requested != 0) return requested;
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency() may return 0 when the number of cores is unknown.
    return cores != 0 ? cores : 1;
}

}  // namespace

std::vector<float> recordedSpeech(const std::filesystem::path& recording, double stretch) {
    const std::string what = "recording " + recording.string();
    if (stretch == 1.0) return shapeSpeech(readWav(recording), what);
    // Stretched before shaping, because shaping adds the silent pads: the other way round they
    // would grow with the speech and no longer be 0.1 s.
    return shapeSpeech(timeStretch(readWav(recording), stretch, what), what);
}

std::vector<std::vector<float>> synthesizeAll(const std::vector<SpeechJob>& jobs,
                                              const std::filesystem::path& cacheFolder, unsigned workers,
                                              BatchStats* stats) {
    std::vector<std::vector<float>> results(jobs.size());
    BatchStats counts;
    std::optional<SpeechCache> cache;
    if (!cacheFolder.empty()) cache.emplace(cacheFolder);

    Pending pending;
    std::map<std::string, std::size_t> pendingByKey;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const SpeechJob& job = jobs[i];
        if (job.recording) {
            results[i] = recordedSpeech(*job.recording, job.recordingStretch);
            ++counts.recorded;
            continue;
        }
        // Bad input fails here, before any work starts, rather than in a worker.
        if (job.text.find_first_not_of(" \t\r\n") == std::string::npos)
            throw std::runtime_error("sentence " + std::to_string(i + 1) + " of the batch has no text");
        checkSpeakerVoice(job.voice, jobName(job));
        if (cache) {
            if (auto hit = cache->find(job.text, job.voice)) {
                results[i] = std::move(*hit);
                ++counts.fromCache;
                continue;
            }
        }
        // A new key gets the next free index, which the two calls below then fill. For jobs A, B,
        // A the keys get 0 and 1, and jobsOf becomes {0, 2} and {1}.
        auto [at, added] = pendingByKey.try_emplace(SpeechCache::key(job.text, job.voice), pending.firstJob.size());
        if (added) {
            pending.firstJob.push_back(i);
            pending.jobsOf.emplace_back();
        }
        pending.jobsOf[at->second].push_back(i);
    }

    const auto finish = [&](std::size_t sentence, std::vector<float> samples) {
        const SpeechJob& job = jobs[pending.firstJob[sentence]];
        if (cache) cache->store(job.text, job.voice, samples);
        for (std::size_t i : pending.jobsOf[sentence]) results[i] = samples;
    };
    const auto speak = [&](std::size_t sentence) {
        const SpeechJob& job = jobs[pending.firstJob[sentence]];
        return synthesize(job.text, job.voice);
    };
    const std::size_t sentences = pending.firstJob.size();
    const unsigned processes = workerCount(workers);
    // With no sentences left, neither branch speaks anything; a single sentence gains nothing from
    // a second process.
    if (sentences == 1 || processes == 1) {
        for (std::size_t sentence = 0; sentence < sentences; ++sentence) finish(sentence, speak(sentence));
    } else if (sentences > 1) {
        prepareSpeechEngines();
        runInWorkerProcesses(sentences, processes, speak, finish,
                             [&](std::size_t sentence) { return jobName(jobs[pending.firstJob[sentence]]); });
    }
    // Counts sentences, not jobs: A, B, A without a cache gives 2.
    counts.synthesised = sentences;
    if (stats) *stats = counts;
    return results;
}

}  // namespace coursec
