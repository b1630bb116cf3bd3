#pragma once
// The content package: one folder with `manifest.json` (every symbol and
// sound, with a format version) and the sounds as 44.1 kHz mono Ogg Vorbis
// files. Reading refuses a package that is damaged or does not hold the
// clip tree the course addresses; writing is what the content compiler does.

#include <filesystem>
#include <memory>

#include "content/PackageError.h"
#include "platform/clips/Library.h"

namespace content {

inline constexpr const char* manifestName = "manifest.json";
inline constexpr const char* formatName = "course-package";
inline constexpr int formatVersion = 1;

// Reads and checks a package: the manifest's form and version, every
// reference, every sound file, and every name, label and frame layout that
// the course addresses. Throws PackageError naming the file, the symbol and
// what is wrong.
std::shared_ptr<clips::Library> loadPackage(const std::filesystem::path& folder);

// Reads the manifest and checks form and references only (for tools that
// work on any package).
std::shared_ptr<clips::Library> readManifest(const std::filesystem::path& folder);

// Writes the manifest of `library` into `folder`; sound files are the
// caller's, named in each SoundInfo::file relative to the folder.
void writeManifest(const clips::Library& library, const std::filesystem::path& folder);

}  // namespace content
