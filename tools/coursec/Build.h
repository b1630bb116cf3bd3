#pragma once
// Builds a whole content package from the authored course.

#include "tools/coursec/BuildContext.h"

namespace coursec {

// Throws std::runtime_error (or content::PackageError when the result does
// not hold the tree the course needs) with one line saying what is wrong.
void buildPackage(const BuildOptions& options);

}  // namespace coursec
