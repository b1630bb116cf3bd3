#include "BuiltMainScreen.h"

#include <unistd.h>
#include <stdexcept>
#include <string>

#include "content/Names.h"
#include "content/TreeCheck.h"
#include "tools/coursec/ArtKit.h"
#include "tools/coursec/BuildContext.h"
#include "tools/coursec/builders/Builders.h"
#include "tools/coursec/builders/ConversationStrip.h"
#include "tools/coursec/builders/Geometry.h"

namespace mainscreen_test {

namespace fs = std::filesystem;
namespace N = content::names;
using namespace coursec;

namespace {

void makeStandIns(LibraryBuilder& lib) {
    auto& strip = lib.symbol(std::string(N::sentenceStrip), 282);
    strip.shape(1, 282, art::rect(0, 0, geometry::strip.w, geometry::strip.h, art::solid(art::rgb(standInGround))));
    strip.shape(1, 1, art::text(20, 20, 600, 40, "Hello!", "DejaVu Sans 30px", art::rgb(standInText)));
    lib.symbol(std::string(conversation::strip::hiddenCardSymbol), 1);
    for (auto track : N::tracks) lib.symbol(std::string(track), 2);
    lib.symbol(std::string(N::speakerPictures), 21);
    lib.symbol(std::string(N::lessonTitle), 10);
    lib.symbol(std::string(N::lessonHeading), 10);
    lib.symbol(std::string(N::vocabularyPanel), 279);
    lib.symbol(std::string(N::grammarSection), 2);
    lib.symbol(std::string(N::quizPanel), 30);
    lib.symbol(std::string(N::recorderPanel), 32);
    lib.symbol(std::string(N::shadow), 1);
    lib.symbol(std::string(N::comparison), 2);
    lib.symbol(std::string(N::wordsHeard), 282).child("beat", std::string(N::wordsHeardBeat), 1, 282);
    lib.symbol(std::string(N::wordsHeardBeat), 2);
    lib.symbol(std::string(N::rolePlayDoor), 3).kind(clips::SymbolKind::Button);
    lib.symbol(std::string(N::rolePlay), 5);
}

}  // namespace

BuiltMainScreen buildWithStandIns(const CourseData& course, const fs::path& folder) {
    LibraryBuilder lib;
    PackageSounds sounds;
    // The cache lies inside the package folder, so removing that folder removes both.
    BuildOptions options{course.folder, folder, folder / "cache", 2};
    BuildContext ctx{lib, course, sounds, options};
    makeStandIns(lib);
    buildMainScreen(ctx);
    lib.setRoot(geometry::rootSymbol);
    sounds.write(folder, lib, 2);
    auto library = std::make_shared<clips::Library>(lib.finish());
    return {course, folder, library};
}

namespace {

// Keeps the package folder for the run and takes it away afterwards.
struct BuiltForRun {
    // The process id keeps test runs that go on at the same time out of each other's folders.
    fs::path folder = fs::temp_directory_path() / ("coursec_main_test_" + std::to_string(::getpid()));
    BuiltMainScreen screen;
    BuiltForRun() {
        // Process ids are reused, so a folder left by an earlier run could still be here.
        fs::remove_all(folder);
        screen = buildWithStandIns(loadCourse(COURSE_SOURCE_DIR), folder);
    }
    ~BuiltForRun() {
        // With an error code remove_all reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

}  // namespace

// The first call builds the screen, and later calls return the same object. The folder stays until
// static objects are destroyed at exit, so tests can read the packaged sounds at any time during
// the run.
const BuiltMainScreen& built() {
    static const BuiltForRun once;
    return once.screen;
}

const clips::Symbol& symbolAt(const clips::Library& lib, std::string_view path) {
    auto placed = content::resolveStatic(lib, path);
    if (!placed) throw std::runtime_error("no clip at " + std::string(path));
    return lib.symbols[placed->symbol];
}

// Stricter than symbolAt: the path must resolve and also have an element that places it. The
// reference points into the library, which must outlive it.
const clips::Element& elementAt(const clips::Library& lib, std::string_view path) {
    auto placed = content::resolveStatic(lib, path);
    if (!placed || !placed->element) throw std::runtime_error("nothing places " + std::string(path));
    return *placed->element;
}

namespace {

// The first box is taken whole rather than merged with a zero box, which would wrongly pull the
// origin into the result.
void extend(std::optional<Bounds>& b, const Bounds& more) {
    if (!b) {
        b = more;
        return;
    }
    b->x0 = std::min(b->x0, more.x0), b->y0 = std::min(b->y0, more.y0);
    b->x1 = std::max(b->x1, more.x1), b->y1 = std::max(b->y1, more.y1);
}

// Scales first, then shifts: a box from 10 to 20 with scaleX 2 and x 5 becomes 25 to 45.
Bounds moved(const Bounds& b, const clips::Placement2D& p) {
    return {p.x + b.x0 * p.scaleX, p.y + b.y0 * p.scaleY, p.x + b.x1 * p.scaleX, p.y + b.y1 * p.scaleY};
}

// Path data's extent: every number pair, which holds for the M/L/Q/C/Z
// paths the builder writes.
std::optional<Bounds> pathBounds(const std::string& d) {
    // "M0 0L10 5Z" yields 0, 0, 10, 5 and so a box from (0, 0) to (10, 5). For curves the control
    // points count too, so the box can be larger than the drawn curve.
    std::optional<Bounds> b;
    std::vector<double> numbers;
    std::string token;
    auto flush = [&] {
        if (!token.empty()) numbers.push_back(std::stod(token));
        token.clear();
    };
    for (char c : d) {
        if ((c >= '0' && c <= '9') || c == '.' || c == '-') token += c;
        else flush();
    }
    // A number at the very end of the path has no character after it to flush it.
    flush();
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
        extend(b, {numbers[i], numbers[i + 1], numbers[i], numbers[i + 1]});
    return b;
}

}  // namespace

// Works with placedBounds by mutual recursion: this one merges the elements present on the frame,
// the other resolves one element and comes back here for a child. Empty means that nothing can be
// hit.
std::optional<Bounds> hitBounds(const clips::Library& lib, int symbol, int frame) {
    const clips::Symbol& s = lib.symbols[symbol];
    std::optional<Bounds> b;
    if (s.kind == clips::SymbolKind::Slider) return Bounds{0, 0, s.slider.width, s.slider.height};
    if (s.kind == clips::SymbolKind::TextField) return Bounds{0, 0, s.textField.width, s.textField.height};
    for (const auto& e : s.elements) {
        // Both ends count: an element from 1 to 1 shows on frame 1.
        if (frame < e.firstFrame || frame > e.lastFrame) continue;
        if (auto child = placedBounds(lib, e, frame)) extend(b, *child);
    }
    return b;
}

std::optional<Bounds> placedBounds(const clips::Library& lib, const clips::Element& e, int parentFrame,
                                   int childFrame) {
    const clips::Placement2D p = clips::placementAt(e, parentFrame);
    if (e.kind == clips::Element::Kind::Child) {
        // The child is measured on its own frame, not the parent's. Calls from hitBounds leave
        // childFrame at 1, so deeper levels are taken on their first frame.
        auto b = hitBounds(lib, e.symbol, childFrame);
        if (!b) return std::nullopt;
        return moved(*b, p);
    }
    const clips::Shape& shape = e.shape;
    if (shape.kind == clips::Shape::Kind::Text || shape.fill.kind == clips::Paint::Kind::None) return std::nullopt;
    if (shape.kind == clips::Shape::Kind::Path) {
        auto b = pathBounds(shape.path);
        if (!b) return std::nullopt;
        return moved(*b, p);
    }
    return moved({shape.x, shape.y, shape.x + shape.w, shape.y + shape.h}, p);
}

}  // namespace mainscreen_test
