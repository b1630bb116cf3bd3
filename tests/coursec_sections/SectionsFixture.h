#pragma once
// The grammar section, the quiz and the voice recorder as their builders
// make them, under a stand-in root that places them as the main screen does:
// full screen at (0, 0) on every root frame. Built once per test program.

#include <string>
#include <string_view>

#include "platform/clips/Library.h"
#include "tools/coursec/CourseData.h"
#include "tools/coursec/PackageSounds.h"

namespace sections {

const clips::Library& library();
const coursec::PackageSounds& sounds();
// The authored course the sections were built from.
const coursec::CourseData& course();

// The symbol at an instance path from the root; fails the test when absent.
const clips::Symbol& symbolAt(std::string_view path);
// The element that places the clip at `path` in its parent.
const clips::Element& elementAt(std::string_view path);
// Every element of `parent` that places a child called `instance`.
int placementsOf(const clips::Symbol& parent, std::string_view instance);
// Whether any shape of the symbol is drawn on `frame`.
bool drawsOn(const clips::Symbol& symbol, int frame);

}  // namespace sections
