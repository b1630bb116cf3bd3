#pragma once
// The builders lay the course's labels from the clip table, so that the
// package and the loader's check read the same frames.

#include <string_view>

#include "tools/coursec/LibraryBuilder.h"

namespace coursec {

// Lays on `s` every label that the clip table fixes to a frame of the clip
// at `path`; labels that the table lets lie anywhere are the builder's own
// to place. Throws std::logic_error when the table has no such clip.
SymbolBuilder& labelFromTable(SymbolBuilder& s, std::string_view path);

}  // namespace coursec
