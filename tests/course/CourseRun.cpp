/*
 * Feeds script text to the driver and hands back what it printed, and turns a page number into the
 * track and cue frame where its sentence ends, so that tests need no frame numbers of their own.
 */
#include "CourseRun.h"

#include "content/Package.h"

namespace coursetest {

std::shared_ptr<const clips::Library> package() {
    static std::shared_ptr<const clips::Library> library = content::loadPackage(COURSE_TEST_PACKAGE);
    return library;
}

// The driver writes to out_, which is declared before it and so is built first and destroyed last.
CourseRun::CourseRun() : driver_(std::make_unique<app::ScriptDriver>(package(), out_)) { status_ = driver_->start(); }

std::string CourseRun::run(const std::string& script) {
    std::istringstream in(script);
    const auto lines = app::parseScript(in);
    out_.str("");
    // Set only when the driver reports an end, so a later run cannot clear an earlier failure.
    if (auto s = driver_->execute(lines)) status_ = s;
    return out_.str();
}

content::SentenceSpan CourseRun::span(int page) {
    const auto track = content::names::tracks[content::layout::trackOfPage(page)];
    auto s = content::sentenceSpan(at(track).get()->symbol(), page);
    EXPECT_TRUE(s.has_value()) << "no sentence " << page;
    return s.value_or(content::SentenceSpan{});
}

void CourseRun::speakToEnd(int page) {
    const auto track = at(content::names::tracks[content::layout::trackOfPage(page)]);
    // Negative when the track is already past this sentence's cue; ticking forward could not reach
    // it then.
    const int remaining = span(page).cueFrame - track.frame();
    ASSERT_GE(remaining, 0);
    run("tick " + std::to_string(remaining));
}

}  // namespace coursetest
