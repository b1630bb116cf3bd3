/*
 * Holds the package's sounds as samples and writes them out as Ogg Vorbis files on several
 * threads. add() collects uniquely named entries; write() lets the workers draw entries from a
 * shared counter, encodes each or copies it from the cache, and declares the sounds to the
 * LibraryBuilder once all files are there. write() must therefore run before the builder's
 * finish(), which looks the names up.
 */
#include "tools/coursec/PackageSounds.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "tools/coursec/audio/OggVorbis.h"

namespace coursec {

namespace fs = std::filesystem;

// The returned reference points into entries_, so use or copy it before the next add(), which may
// move the entries.
const std::string& PackageSounds::add(const std::string& name, std::vector<float> samples, float quality) {
    for (const auto& e : entries_)
        if (e.name == name) throw std::runtime_error("sound \"" + name + "\" is made twice");
    if (samples.empty()) throw std::runtime_error("sound \"" + name + "\" has no samples");
    entries_.push_back(Entry{name, std::move(samples), quality});
    return entries_.back().name;
}

std::int64_t PackageSounds::samples(const std::string& name) const {
    for (const auto& e : entries_)
        if (e.name == name) return std::int64_t(e.samples.size());
    throw std::runtime_error("no sound \"" + name + "\"");
}

namespace {

// FNV-1a over the samples' bytes and the quality: the name of an encoding.
std::string encodingKey(const std::vector<float>& samples, float quality) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    mix(samples.data(), samples.size() * sizeof(float));
    mix(&quality, sizeof quality);
    // The sample count goes into the key as well, after the samples and the quality.
    const std::uint64_t count = samples.size();
    mix(&count, sizeof count);
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.ogg", static_cast<unsigned long long>(h));
    return name;
}

// Encodes into the cache first, then copies: a build cut short never
// leaves a half-written file under a finished name.
void encodeOrReuse(const fs::path& target, const std::vector<float>& samples, float quality, const fs::path& cache) {
    // Without a cache folder the sound is encoded straight to its target on every build.
    if (cache.empty()) {
        writeOggVorbis(target, samples, quality);
        return;
    }
    const fs::path cached = cache / encodingKey(samples, quality);
    if (!fs::exists(cached)) {
        const fs::path partial = cached.string() + ".partial";
        writeOggVorbis(partial, samples, quality);
        fs::rename(partial, cached);
    }
    fs::copy_file(cached, target, fs::copy_options::overwrite_existing);
}

}  // namespace

void PackageSounds::write(const fs::path& folder, LibraryBuilder& library, unsigned threads,
                          const fs::path& cache) const {
    fs::create_directories(folder / "sounds");
    const fs::path encodings = cache.empty() ? fs::path() : cache / "encoded";
    if (!encodings.empty()) fs::create_directories(encodings);
    // Each fetch of the counter gives a different index, so no entry is encoded twice and no
    // further lock is needed to share out the work.
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto worker = [&] {
        for (std::size_t i = next++; i < entries_.size(); i = next++) {
            try {
                const auto& e = entries_[i];
                encodeOrReuse(folder / "sounds" / (e.name + ".ogg"), e.samples, e.quality, encodings);
            } catch (...) {
                std::lock_guard lock(failureLock);
                // An exception leaving a thread's function would end the process, so the first one
                // is kept here and rethrown after the joins. The workers still go on with the
                // remaining entries.
                if (!failure) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    // A thread count of 0 still starts one worker.
    for (unsigned t = 0; t < std::max(1u, threads); ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
    // Declared on the calling thread and in the order of add(), whichever encoding finished first.
    for (const auto& e : entries_)
        library.addSound(e.name, "sounds/" + e.name + ".ogg", std::int64_t(e.samples.size()));
}

}  // namespace coursec
