#pragma once
// Drives the real course, as built by coursec, through the script driver:
// a test writes script lines and reads what the driver prints, and reads
// frame numbers that come from the audio from the package itself.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/ScriptDriver.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "content/Sentences.h"

namespace coursetest {

// The package the build made, loaded once for all tests.
std::shared_ptr<const clips::Library> package();

class CourseRun {
public:
    CourseRun();

    // Runs script lines; returns what they printed. A failed `expect` or a
    // quit ends the run: status() says how.
    std::string run(const std::string& script);
    std::optional<int> status() const { return status_; }

    clips::Stage& stage() { return driver_->course().stage(); }
    headless::HeadlessMicrophone& microphone() { return driver_->microphone(); }
    const app::Course& course() { return driver_->course(); }
    clips::ClipHandle at(std::string_view path) { return stage().at(path); }
    int frame(std::string_view path) { return at(path).frame(); }

    // Where sentence `page` lies on its track, from the package.
    content::SentenceSpan span(int page);
    // Ticks until the page's track reaches its cue stop (the sentence ends).
    void speakToEnd(int page);

private:
    std::ostringstream out_;
    std::unique_ptr<app::ScriptDriver> driver_;
    std::optional<int> status_;
};

// A number as a script word.
inline std::string n(int v) { return std::to_string(v); }

// Sentence 1 has ended before the introduction does; choosing lesson 1
// speaks it again from its start.
inline const std::string restartSentence1 = "click lessonmovie.*.lesson1\n";

// An `expect` line that passes prints nothing; this asserts the run went on.
#define EXPECT_SCRIPT(courseRun, script)                      \
    do {                                                      \
        const std::string printed_ = (courseRun).run(script); \
        EXPECT_EQ(printed_, "") << "script:\n" << (script);   \
        EXPECT_FALSE((courseRun).status().has_value());       \
    } while (0)

}  // namespace coursetest
