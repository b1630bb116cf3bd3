#pragma once
// The package coursec built for the tests, loaded once for every test of
// the executable that draws the real course.
#include <memory>

#include "content/Package.h"
#include "platform/clips/Library.h"

namespace render::testing {

inline std::shared_ptr<const clips::Library> coursePackage() {
    static std::shared_ptr<const clips::Library> library = content::loadPackage(COURSE_TEST_PACKAGE);
    return library;
}

}  // namespace render::testing
