/*
 * Loads the course, runs three section builders over one shared build context and keeps the
 * finished library, the sounds and the course data together for tests to query. The build happens
 * on the first call that needs it, and later calls hand out references into the same objects.
 * Lookups by path resolve against that library, and one that finds nothing records a test failure
 * and still returns an empty object, so the caller can carry on.
 */
#include "SectionsFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "content/TreeCheck.h"
#include "tools/coursec/BuildContext.h"
#include "tools/coursec/builders/Builders.h"

namespace sections {

namespace {

struct Built {
    coursec::CourseData course;
    coursec::PackageSounds sounds;
    clips::Library library;
};

std::unique_ptr<Built> build() {
    auto built = std::make_unique<Built>();
    coursec::LibraryBuilder lib;
    built->course = coursec::loadCourse(COURSE_FOLDER);
    coursec::BuildOptions options;
    options.courseFolder = COURSE_FOLDER;
    options.cacheFolder = SECTIONS_SPEECH_CACHE;
    // hardware_concurrency may return 0 when the number is unknown, so the lower bound matters: 8
    // reported gives 4 threads, while 2 or 0 still gives 2.
    options.threads = std::max(2u, std::thread::hardware_concurrency() / 2);
    coursec::BuildContext ctx{lib, built->course, built->sounds, options};
    coursec::buildGrammar(ctx);
    coursec::buildQuiz(ctx);
    coursec::buildRecorder(ctx);
    auto& root = lib.symbol("root", 203);
    for (const char* section : {"grammar", "quizehome", "Recordd"}) root.child(section, section, 1, 203);
    lib.setRoot("root");
    // The sounds are declared without being encoded: the tree is what is
    // tested here, and the samples' count is all the library keeps.
    for (const auto& clip : {"l1", "l2", "l3", "l4p1", "l4p2", "l4p3", "l5", "l6"}) {
        const std::string name = std::string("grammar.") + clip;
        lib.addSound(name, "sounds/" + name + ".ogg", built->sounds.samples(name));
    }
    built->library = lib.finish();
    return built;
}

Built& built() {
    // The language makes this run once even when several threads arrive together. If the build
    // throws, nothing is kept and the next call tries again.
    static std::unique_ptr<Built> once = build();
    return *once;
}

}  // namespace

const clips::Library& library() { return built().library; }
const coursec::PackageSounds& sounds() { return built().sounds; }
const coursec::CourseData& course() { return built().course; }

const clips::Symbol& symbolAt(std::string_view path) {
    auto placed = content::resolveStatic(library(), path);
    if (!placed) {
        ADD_FAILURE() << "no clip at " << path;
        static const clips::Symbol none;
        return none;
    }
    return library().symbols[std::size_t(placed->symbol)];
}

const clips::Element& elementAt(std::string_view path) {
    auto placed = content::resolveStatic(library(), path);
    // A path can resolve with no element behind it, so both are checked before the dereference
    // below.
    if (!placed || !placed->element) {
        ADD_FAILURE() << "nothing places " << path;
        static const clips::Element none;
        return none;
    }
    return *placed->element;
}

int placementsOf(const clips::Symbol& parent, std::string_view instance) {
    int n = 0;
    for (const auto& e : parent.elements)
        if (e.kind == clips::Element::Kind::Child && e.instanceName == instance) ++n;
    return n;
}

// Both ends of a shape's range count: a shape on frames 3 to 5 is drawn on 3 and on 5 but not on
// 6.
bool drawsOn(const clips::Symbol& symbol, int frame) {
    for (const auto& e : symbol.elements)
        if (e.kind == clips::Element::Kind::Shape && e.firstFrame <= frame && frame <= e.lastFrame) return true;
    return false;
}

}  // namespace sections
