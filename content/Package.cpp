/*
 * Loads a clip library from a package folder, checks it, and writes a library's manifest into one.
 * readManifest turns the manifest text into a Library, then checks the sounds and after them the
 * images. These checks also replace the relative file names in the library by paths under the
 * resolved root, so they suit a library just read: a second run would meet absolute names, which
 * openPackageFile refuses. loadPackage adds the tree check on top.
 */
#include "content/Package.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

#include "content/ManifestJson.h"
#include "content/PackageFiles.h"
#include "content/PackageLimits.h"
#include "content/Parallel.h"
#include "content/TreeCheck.h"

namespace content {

namespace fs = std::filesystem;

namespace {

std::size_t readFile(void* into, std::size_t size, std::size_t count, void* file) {
    return std::fread(into, size, count, static_cast<std::FILE*>(file));
}
int seekFile(void* file, ogg_int64_t offset, int whence) {
    return ::fseeko(static_cast<std::FILE*>(file), off_t(offset), whence);
}
long tellFile(void* file) { return long(::ftello(static_cast<std::FILE*>(file))); }

// The header and the total length, from the first pages and the last: a
// file cut short, zeroed or swapped for another sound is refused here, and
// nothing is decoded.
void checkOggVorbis(const clips::SoundInfo& sound, OpenFile file, const fs::path& shown) {
    const std::string what = "sound \"" + sound.name + "\"";
    OggVorbis_File vf;
    // The close callback is null, so the FILE stays owned by the OpenFile parameter and closes
    // when this function leaves, also by a throw. When opening fails, vorbisfile has already
    // cleared vf itself, so ov_clear is not needed there.
    if (ov_open_callbacks(file.get(), &vf, nullptr, 0, ov_callbacks{readFile, seekFile, nullptr, tellFile}) != 0)
        throw PackageError(shown.string(), "", what + " is not an Ogg Vorbis file");
    const vorbis_info* info = ov_info(&vf, -1);
    const long links = ov_streams(&vf);
    // For a source that cannot seek, the total is a negative error code and no count, so
    // seekability is tested below before samples is compared.
    const ogg_int64_t samples = ov_pcm_total(&vf, -1);
    const bool seekable = ov_seekable(&vf) != 0;
    const int channels = info ? info->channels : 0;
    const long rate = info ? info->rate : 0;
    // info points into memory that vf owns, so the channels and the rate are copied out before
    // this call frees it.
    ov_clear(&vf);
    if (!seekable || links != 1) throw PackageError(shown.string(), "", what + " is not one Ogg Vorbis stream");
    if (channels != 1 || rate != clips::Library::sampleRate)
        throw PackageError(shown.string(), "",
                           what + " has " + std::to_string(channels) + " channels at " + std::to_string(rate) +
                               " Hz, not mono at 44100 Hz");
    if (samples != sound.sampleCount)
        throw PackageError(shown.string(), "",
                           what + " holds " + std::to_string(samples) + " samples, not the " +
                               std::to_string(sound.sampleCount) + " the manifest lists");
}

void checkSound(clips::SoundInfo& sound, const fs::path& root) {
    const fs::path shown = root / sound.file;
    checkOggVorbis(sound, openPackageFile(root, sound.file, "sound \"" + sound.name + "\"", limits::maxSoundFileBytes),
                   shown);
    // Set once the check has passed. Calls may run on several threads, but each writes to the one
    // SoundInfo it was given, so no lock is needed.
    sound.file = shown.string();
}

// Opening each sound's headers is most of the time a start spends on the
// sounds (hundreds of files), so a few threads check them at once; what is
// wrong is reported for the first sound in the manifest's order.
void checkSounds(clips::Library& lib, const fs::path& root) {
    forEachAtOnce(lib.sounds.size(), lib.sounds.size() < 16 ? 1 : loadingThreads,
                  [&](std::size_t i) { checkSound(lib.sounds[i], root); });
}

// A PNG opens with its signature and then the IHDR chunk, whose first
// eight bytes are the width and the height, big-endian.
void checkPng(const std::string& name, OpenFile file, const fs::path& shown) {
    const std::string what = "image \"" + name + "\"";
    // 24 bytes reach to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then width and height, which puts the type at offset 12 and the sizes at 16 and 20.
    unsigned char head[24] = {};
    const bool complete = std::fread(head, 1, sizeof head, file.get()) == sizeof head;
    static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!complete || std::memcmp(head, signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        throw PackageError(shown.string(), "", what + " is not a PNG file");
    // The casts come before the shifts because a byte of 0x80 or more, promoted to int, would not
    // fit after a shift by 24. Bytes 00 00 02 80 give 2 × 256 + 128 = 640.
    auto word = [&](int at) {
        return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 | std::uint32_t(head[at + 2]) << 8 |
               std::uint32_t(head[at + 3]);
    };
    const std::uint32_t width = word(16), height = word(20);
    if (width < 1 || height < 1 || width > limits::maxImageSide || height > limits::maxImageSide)
        throw PackageError(shown.string(), "",
                           what + " is " + std::to_string(width) + " × " + std::to_string(height) +
                               " pixels, outside 1–" + std::to_string(limits::maxImageSide));
}

// Every image a shape draws is checked like a sound, and named by its place
// in the package, so that drawing never opens anything else.
void checkImages(clips::Library& lib, const fs::path& root) {
    // Maps the name in the manifest to the full path, so an image that several shapes share is
    // opened once.
    std::map<std::string, std::string> checked;
    for (auto& symbol : lib.symbols)
        for (auto& element : symbol.elements) {
            std::string& image = element.shape.image;
            if (element.kind != clips::Element::Kind::Shape || image.empty()) continue;
            auto it = checked.find(image);
            if (it == checked.end()) {
                const fs::path shown = root / image;
                try {
                    checkPng(image, openPackageFile(root, image, "image \"" + image + "\"", limits::maxImageBytes),
                             shown);
                } catch (const PackageError& e) {
                    throw PackageError(e.file(), symbol.name, e.problem());
                }
                it = checked.emplace(image, shown.string()).first;
            }
            image = it->second;
        }
}

}  // namespace

std::shared_ptr<clips::Library> readManifest(const fs::path& folder) {
    const fs::path root = packageRoot(folder);
    const fs::path file = root / manifestName;
    const std::string text = readPackageFile(root, manifestName, "the manifest", limits::maxManifestBytes);
    // An empty result is not a refusal yet: the text then goes through the general JSON parser and
    // libraryFromJson, and errors from those two are what gets reported.
    std::optional<clips::Library> read = libraryFromText(text);
    nlohmann::json manifest;
    if (!read) {
        // parse_error derives from json::exception, so its handler has to stand first; the second
        // takes what else parse throws, such as out_of_range for 1e999.
        try {
            manifest = nlohmann::json::parse(text);
        } catch (const nlohmann::json::parse_error& e) {
            throw PackageError(file.string(), "",
                               std::string("the manifest is truncated or not JSON (") + e.what() + ")");
        } catch (const nlohmann::json::exception& e) {
            throw PackageError(file.string(), "",
                               std::string("the manifest holds a number out of range (") + e.what() + ")");
        }
    }
    try {
        auto lib = std::make_shared<clips::Library>(read ? std::move(*read) : libraryFromJson(manifest));
        manifest = nullptr;
        checkSounds(*lib, root);
        checkImages(*lib, root);
        return lib;
    } catch (const PackageError& e) {
        // Errors that name the bare manifest get its full path; those of sounds and images already
        // carry theirs and pass through unchanged.
        if (e.file() == manifestName) throw PackageError(file.string(), e.symbol(), e.problem());
        throw;
    } catch (const nlohmann::json::exception& e) {
        throw PackageError(file.string(), "", std::string("the manifest is not the format (") + e.what() + ")");
    } catch (const std::bad_alloc&) {
        throw PackageError(file.string(), "", "the manifest needs more memory than there is");
    }
}

std::shared_ptr<clips::Library> loadPackage(const fs::path& folder) {
    auto lib = readManifest(folder);
    try {
        // readManifest stands outside this try because its errors already name their file, perhaps
        // a sound; checkTree leaves the file empty.
        checkTree(*lib);
    } catch (const PackageError& e) {
        throw PackageError((packageRoot(folder) / manifestName).string(), e.symbol(), e.problem());
    }
    return lib;
}

void writeManifest(const clips::Library& library, const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path file = folder / manifestName;
    // Beside the final file, so the rename stays within one folder; a partial file left from an
    // earlier run is truncated and written afresh.
    const fs::path partial = folder / (std::string(manifestName) + ".partial");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << libraryToJson(library).dump();
        if (!out) throw PackageError(partial.string(), "", "could not be written");
    }
    // Renamed into place, so a build cut short never leaves a half manifest.
    fs::rename(partial, file);
}

}  // namespace content
