#include "tools/coursec/PackageSounds.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "tools/coursec/audio/OggVorbis.h"

namespace coursec {

namespace fs = std::filesystem;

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

void PackageSounds::write(const fs::path& folder, LibraryBuilder& library, unsigned threads) const {
    fs::create_directories(folder / "sounds");
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto worker = [&] {
        for (std::size_t i = next++; i < entries_.size(); i = next++) {
            try {
                const auto& e = entries_[i];
                writeOggVorbis(folder / "sounds" / (e.name + ".ogg"), e.samples, e.quality);
            } catch (...) {
                std::lock_guard lock(failureLock);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::max(1u, threads); ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
    for (const auto& e : entries_) library.addSound(e.name, "sounds/" + e.name + ".ogg", std::int64_t(e.samples.size()));
}

}  // namespace coursec
