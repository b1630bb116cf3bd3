/*
 * Runs the whole build in one pass: it loads the course, lets each builder add to one shared
 * library and sound set, then writes the sounds and the manifest.
 */
#include "tools/coursec/Build.h"

#include "content/Package.h"
#include "content/TreeCheck.h"
#include "tools/coursec/builders/Builders.h"
#include "tools/coursec/builders/Geometry.h"

namespace coursec {

void buildPackage(const BuildOptions& options) {
    const CourseData course = loadCourse(options.courseFolder);
    LibraryBuilder library;
    PackageSounds sounds;
    BuildContext ctx{library, course, sounds, options};
    buildConversation(ctx);
    buildGrammar(ctx);
    buildQuiz(ctx);
    buildRecorder(ctx);
    buildMainScreen(ctx);
    library.setRoot(geometry::rootSymbol);
    sounds.write(options.outputFolder, library, options.threads, options.cacheFolder);
    clips::Library built = library.finish();
    built.frameRate = 30;
    built.width = geometry::design.w;
    built.height = geometry::design.h;
    // The course refuses a package without its tree; refuse it here first.
    content::checkTree(built);
    // Comes last, so a tree that fails the check throws before this run writes a manifest,
    // although the sounds have been written by then.
    content::writeManifest(built, options.outputFolder);
}

}  // namespace coursec
