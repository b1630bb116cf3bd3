/*
 * Resolves the package folder and opens or reads files inside it, turning what goes wrong into a
 * PackageError. packageRoot comes first, because openPackageFile compares resolved paths with the
 * canonical folder it returns. openPackageFile checks the name as text, then where it leads, then
 * the opened descriptor, and hands over a FILE that closes itself. readPackageFile builds on it
 * and reads to the end.
 */
#include "content/PackageFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "content/PackageError.h"

namespace content {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void refuse(const fs::path& file, const std::string& what, const std::string& problem) {
    throw PackageError(file.string(), "", what + " " + problem);
}

std::string unreadable(int error) { return "is unreadable (" + std::string(std::strerror(error)) + ")"; }

// Names kept to what the file system can hold: a longer one is refused by
// name, before any call that would throw on it.
bool nameFits(const fs::path& relative) {
    for (const auto& part : relative)
        if (part.native().size() > NAME_MAX) return false;
    // PATH_MAX counts the terminating null, so a name of exactly that length is already too long.
    return relative.native().size() < PATH_MAX;
}

// Both paths must be canonical. They are compared part by part and not as text, so /a/pack does
// not count as holding /a/package/x. The root itself counts as inside; the directory test after
// opening refuses it.
bool inside(const fs::path& root, const fs::path& file) {
    auto r = root.begin(), f = file.begin();
    for (; r != root.end(); ++r, ++f)
        if (f == file.end() || *r != *f) return false;
    return true;
}

}  // namespace

fs::path packageRoot(const fs::path& folder) {
    std::error_code ec;
    const fs::path root = fs::canonical(folder, ec);
    if (ec == std::errc::no_such_file_or_directory) refuse(folder, "the package folder", "is missing");
    if (ec) refuse(folder, "the package folder", unreadable(ec.value()));
    if (!fs::is_directory(root, ec)) refuse(folder, "the package folder", "is not a folder");
    return root;
}

OpenFile openPackageFile(const fs::path& root, const std::string& relative, const std::string& what,
                         std::int64_t maxBytes) {
    const fs::path name(relative);
    const fs::path shown = root / name;
    if (!nameFits(name)) refuse(shown.string().substr(0, 200) + "…", what, "has a name too long for the file system");
    // An absolute name would replace the root in root / name, and an empty one would stand for the
    // folder itself.
    if (name.empty() || name.is_absolute()) refuse(shown, what, "lies outside the package");
    // Refused by its text alone, so even a/../b, which would resolve inside the package, does not
    // pass.
    for (const auto& part : name)
        if (part == "..") refuse(shown, what, "lies outside the package");
    std::error_code ec;
    const fs::path real = fs::canonical(shown, ec);
    if (ec == std::errc::no_such_file_or_directory) refuse(shown, what, "is missing");
    if (ec) refuse(shown, what, unreadable(ec.value()));
    if (!inside(root, real)) refuse(shown, what, "is a link that leads outside the package");
    // Non-blocking, so a FIFO opens at once and is refused by its type.
    const int fd = ::open(real.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) refuse(shown, what, errno == ENOENT ? "is missing" : unreadable(errno));
    struct stat st {};
    // Measured on the descriptor, so the type and size belong to the file that was opened,
    // whatever the path names by now.
    if (::fstat(fd, &st) != 0) {
        // Saved first, because close may change errno.
        const int error = errno;
        ::close(fd);
        refuse(shown, what, unreadable(error));
    }
    const char* problem = S_ISDIR(st.st_mode)    ? "is a directory"
                          : !S_ISREG(st.st_mode) ? "is not a regular file"
                                                 : nullptr;
    if (!problem && st.st_size > maxBytes) {
        ::close(fd);
        refuse(shown, what,
               "is " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed");
    }
    if (problem) {
        ::close(fd);
        refuse(shown, what, problem);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success the FILE owns the descriptor, so closing it by hand is right on the failure path
    // alone.
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        const int error = errno;
        ::close(fd);
        refuse(shown, what, unreadable(error));
    }
    return OpenFile(file);
}

std::string readPackageFile(const fs::path& root, const std::string& relative, const std::string& what,
                            std::int64_t maxBytes) {
    OpenFile file = openPackageFile(root, relative, what, maxBytes);
    std::string text;
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        text.append(buffer, got);
        // The file may grow after it was measured; the bound holds all the same.
        if (std::int64_t(text.size()) > maxBytes)
            refuse(root / relative, what, "is more than the " + std::to_string(maxBytes) + " bytes allowed");
    }
    // fread gives 0 both at the end of the file and on an error; ferror tells them apart.
    if (std::ferror(file.get())) refuse(root / relative, what, unreadable(errno));
    return text;
}

}  // namespace content
