#include "content/Package.h"

#include <fstream>
#include <sstream>

#include "content/ManifestJson.h"
#include "content/TreeCheck.h"

namespace content {

namespace fs = std::filesystem;

namespace {

// An Ogg Vorbis file opens with an Ogg page whose first packet is the
// Vorbis identification header ("\x01vorbis").
bool looksLikeOggVorbis(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char head[64] = {};
    in.read(head, sizeof head);
    if (in.gcount() < 35 || std::string_view(head, 4) != "OggS") return false;
    const std::string_view page(head, std::size_t(in.gcount()));
    return page.find(std::string_view("\x01vorbis", 7)) != std::string_view::npos;
}

void checkSounds(clips::Library& lib, const fs::path& folder) {
    for (auto& sound : lib.sounds) {
        const fs::path file = folder / sound.file;
        if (!fs::is_regular_file(file))
            throw PackageError(sound.file, "", "sound \"" + sound.name + "\" is missing");
        if (!looksLikeOggVorbis(file))
            throw PackageError(sound.file, "", "sound \"" + sound.name + "\" is not an Ogg Vorbis file");
        if (sound.sampleCount <= 0)
            throw PackageError(manifestName, "", "sound \"" + sound.name + "\" has no samples");
        sound.file = file.string();
    }
}

}  // namespace

std::shared_ptr<clips::Library> readManifest(const fs::path& folder) {
    const fs::path file = folder / manifestName;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw PackageError(file.string(), "", "the manifest is missing");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json manifest;
    try {
        manifest = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw PackageError(file.string(), "", std::string("the manifest is truncated or not JSON (") + e.what() + ")");
    }
    try {
        auto lib = std::make_shared<clips::Library>(libraryFromJson(manifest));
        checkSounds(*lib, folder);
        return lib;
    } catch (const PackageError& e) {
        if (e.file() == manifestName) throw PackageError(file.string(), e.symbol(), e.problem());
        throw PackageError((folder / e.file()).string(), e.symbol(), e.problem());
    } catch (const nlohmann::json::exception& e) {
        throw PackageError(file.string(), "", std::string("the manifest is not the format (") + e.what() + ")");
    }
}

std::shared_ptr<clips::Library> loadPackage(const fs::path& folder) {
    auto lib = readManifest(folder);
    try {
        checkTree(*lib);
    } catch (const PackageError& e) {
        throw PackageError((folder / manifestName).string(), e.symbol(), e.problem());
    }
    return lib;
}

void writeManifest(const clips::Library& library, const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path file = folder / manifestName;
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
