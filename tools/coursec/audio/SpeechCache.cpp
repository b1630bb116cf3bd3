/*
 * Keeps finished samples on disk in files named by a hash of the key, which joins synthesis
 * version, engine identity, voice, rate and text. store() writes the magic, the key's length, the
 * key, the sample count and the samples; find() reads them back in the same order and reports a
 * miss at the first thing that does not fit. The two must therefore change together whenever the
 * layout does.
 */
#include "tools/coursec/audio/SpeechCache.h"

#include "tools/coursec/audio/SpeechSynth.h"

#include <unistd.h>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace coursec {

namespace {

constexpr char kMagic[8] = {'C', 'S', 'P', 'E', 'E', 'C', 'H', '1'};

// Doubles written in hexadecimal keep every bit, so 1.1 and 1.1000001 are
// different entries.
std::string exact(double value) {
    // For example, 1.0 becomes 0x1p+0 and 0.5 becomes 0x1p-1.
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

// The slow rate is left out: it shapes only the slow take, whose voice
// carries it as its rate.
std::string keyOf(const std::string& text, const SpeakerVoice& voice) {
    // The text comes last, so line breaks inside it cannot be taken for the start of another
    // field.
    return std::string(kSpeechSynthVersion) + "\n" + engineIdentity(voice) + "\nvoice " + voice.voice + " rate " +
           exact(voice.rate) + "\ntext " + text;
}

std::uint64_t fnv1a(const std::string& bytes) {
    // 64-bit FNV-1a; the multiplication wraps modulo 2^64. The bytes are taken as unsigned, since
    // a negative char would be sign-extended and change the upper bits too.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) hash = (hash ^ c) * 0x100000001b3ull;
    return hash;
}

// Copies raw bytes in the machine's own byte order, so T must be trivially copyable.
template <typename T>
bool readValue(std::istream& in, T& value) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof value));
}

template <typename T>
void writeValue(std::ostream& out, const T& value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

SpeechCache::SpeechCache(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error || !std::filesystem::is_directory(folder_))
        throw std::runtime_error("speech cache folder " + folder_.string() + " cannot be created" +
                                 (error ? ": " + error.message() : std::string()));
}

std::string SpeechCache::key(const std::string& text, const SpeakerVoice& voice) { return keyOf(text, voice); }

std::filesystem::path SpeechCache::entryPath(const std::string& text, const SpeakerVoice& voice) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016" PRIx64 ".f32", fnv1a(keyOf(text, voice)));
    return folder_ / name;
}

std::optional<std::vector<float>> SpeechCache::find(const std::string& text, const SpeakerVoice& voice) const {
    std::ifstream in(entryPath(text, voice), std::ios::binary);
    if (!in) return std::nullopt;
    char magic[sizeof kMagic];
    std::uint32_t keyLength = 0;
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 || !readValue(in, keyLength))
        return std::nullopt;
    const std::string wanted = keyOf(text, voice);
    // Compared before the string is allocated, so a damaged length cannot ask for a huge one.
    if (keyLength != wanted.size()) return std::nullopt;
    std::string key(keyLength, '\0');
    std::uint64_t count = 0;
    if (!in.read(key.data(), keyLength) || key != wanted || !readValue(in, count)) return std::nullopt;
    // A count that does not match the file's length means a damaged entry.
    const auto here = static_cast<std::uint64_t>(in.tellg());
    in.seekg(0, std::ios::end);
    // With a count of 3, exactly 12 bytes must follow the count.
    if (static_cast<std::uint64_t>(in.tellg()) - here != count * sizeof(float)) return std::nullopt;
    in.seekg(static_cast<std::streamoff>(here));
    std::vector<float> samples(static_cast<std::size_t>(count));
    if (!in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(count * sizeof(float))))
        return std::nullopt;
    return samples;
}

void SpeechCache::store(const std::string& text, const SpeakerVoice& voice, std::span<const float> samples) const {
    const std::filesystem::path path = entryPath(text, voice);
    // The process id keeps two processes that write the same entry off each other's partial file,
    // which lies in the same folder so that the rename stays within one file system.
    const std::filesystem::path partial = path.string() + ".part" + std::to_string(::getpid());
    const std::string key = keyOf(text, voice);
    {
        // The inner block closes the file before it is renamed.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(kMagic, sizeof kMagic);
        writeValue(out, static_cast<std::uint32_t>(key.size()));
        out.write(key.data(), static_cast<std::streamsize>(key.size()));
        writeValue(out, static_cast<std::uint64_t>(samples.size()));
        out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size_bytes()));
        // A failed open or write leaves the stream in a failed state, so this one test covers all
        // the writes above.
        if (!out.flush()) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            throw std::runtime_error("speech cache entry " + path.string() +
                                     " cannot be written: " + std::strerror(errno));
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial, error);
        throw std::runtime_error("speech cache entry " + path.string() + " cannot be written: " + error.message());
    }
}

}  // namespace coursec
