#pragma once
// Opening the files of a package as outside input: only regular files,
// each within a size bound, reached through symbolic links only when they
// stay inside the package folder. A FIFO, a device or a directory is named
// for what it is and never read, so nothing blocks and nothing reads without
// end.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace content {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// The package folder, resolved; throws PackageError when it is missing or
// not a folder.
std::filesystem::path packageRoot(const std::filesystem::path& folder);

// Opens `relative` inside `root` (as packageRoot gives it) for reading.
// `what` names the file for the message ("the manifest", "sound \"s1\"").
// Throws PackageError naming the file: missing, a directory, not a regular
// file, unreadable, larger than `maxBytes`, or outside the package.
OpenFile openPackageFile(const std::filesystem::path& root, const std::string& relative, const std::string& what,
                         std::int64_t maxBytes);

// The whole of a file opened as above.
std::string readPackageFile(const std::filesystem::path& root, const std::string& relative, const std::string& what,
                            std::int64_t maxBytes);

}  // namespace content
