#pragma once
// What every builder of a part of the package gets: the library being
// built, the authored course, the package's sounds and the build options.

#include <filesystem>

#include "tools/coursec/CourseData.h"
#include "tools/coursec/LibraryBuilder.h"
#include "tools/coursec/PackageSounds.h"

namespace coursec {

struct BuildOptions {
    std::filesystem::path courseFolder;
    std::filesystem::path outputFolder;
    std::filesystem::path cacheFolder;
    unsigned threads = 2;
};

struct BuildContext {
    LibraryBuilder& library;
    const CourseData& course;
    PackageSounds& sounds;
    const BuildOptions& options;
};

}  // namespace coursec
