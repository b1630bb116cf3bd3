#pragma once
// Runs a checked script against a headless course: each line is a command
// of the script language; `print`, `labels` and `expect` answer on stdout.

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Course.h"
#include "app/Script.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/headless/HeadlessMicrophone.h"
#include "platform/headless/HeadlessSoundOutput.h"

namespace app {

// What only a renderer can do: a press and release at design coordinates
// through hit testing, and a picture of the frame shown.
class Offscreen {
public:
    virtual ~Offscreen() = default;
    virtual void tap(double x, double y) = 0;
    virtual void screenshot(const std::string& file) = 0;
};

class ScriptDriver {
public:
    using OffscreenFactory = std::function<std::unique_ptr<Offscreen>(clips::Stage&)>;

    ScriptDriver(std::shared_ptr<const clips::Library> library, std::ostream& out, OffscreenFactory offscreen = {});

    // Starts the course and runs every line; returns the exit status: the
    // course's own when it quits, 1 when an expectation fails, 0 at the end.
    int run(const std::vector<ScriptLine>& lines);

    // The same in steps: start() once, then execute() any number of times;
    // execute() returns the exit status once the run has ended.
    std::optional<int> start();
    std::optional<int> execute(const std::vector<ScriptLine>& lines);

    Course& course() { return course_; }

private:
    // Returns false when the run ends here.
    bool runLine(const ScriptLine& line);
    std::string describe(const std::string& path);
    bool expect(const ScriptLine& line);
    void printLabels(const std::string& path);
    void printSound();
    void printScreen();
    void printBrowser();
    void printMic();
    void printRecorder();
    void playOut(std::size_t frames);
    Offscreen& offscreen(int line);

    headless::HeadlessDevice device_;
    headless::HeadlessMicrophone microphone_;
    headless::HeadlessSoundOutput sound_;
    Course course_;
    std::ostream& out_;
    OffscreenFactory makeOffscreen_;
    std::unique_ptr<Offscreen> offscreen_;
    int status_ = 0;
    bool ended_ = false;
};

}  // namespace app
