#pragma once
// Runs a script against a headless course: each line is a command of the
// script language, run through the command table's handler; `print`,
// `labels`, `key`, `out` and a failed `expect` answer on stdout.

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Course.h"
#include "app/Script.h"
#include "app/ScriptCommands.h"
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

    // Starts the course and runs every line the reader gives; returns the
    // exit status: the course's own when it quits, 1 when an expectation
    // fails, 0 at the end.
    int run(ScriptReader& script);

    // The same in steps: start() once, then execute() any number of times;
    // execute() returns the exit status once the run has ended.
    std::optional<int> start();
    std::optional<int> execute(const std::vector<ScriptLine>& lines);
    std::optional<int> execute(const ScriptLine& line);

    Course& course() { return course_; }
    // The microphone the script's `permission` and `mic` lines drive, for
    // what a line cannot say: a device that is not there, blocks of given
    // samples.
    headless::HeadlessMicrophone& microphone() { return microphone_; }

private:
    friend const std::vector<ScriptCommand>& scriptCommands();

    // The handlers of the command table.
    void tick(const ScriptLine& line);
    void click(const ScriptLine& line);
    void enter(const ScriptLine& line);
    void leave(const ScriptLine& line);
    void tap(const ScriptLine& line);
    void drag(const ScriptLine& line);
    void set(const ScriptLine& line);
    void type(const ScriptLine& line);
    void key(const ScriptLine& line);
    void focus(const ScriptLine& line);
    void permission(const ScriptLine& line);
    void mic(const ScriptLine& line);
    void out(const ScriptLine& line);
    void gotoStop(const ScriptLine& line);
    void gotoPlay(const ScriptLine& line);
    void play(const ScriptLine& line);
    void stop(const ScriptLine& line);
    void next(const ScriptLine& line);
    void prev(const ScriptLine& line);
    void show(const ScriptLine& line);
    void hide(const ScriptLine& line);
    void print(const ScriptLine& line);
    void expect(const ScriptLine& line);
    void labels(const ScriptLine& line);
    void screenshot(const ScriptLine& line);

    void goTo(const ScriptLine& line, bool play);
    Offscreen& offscreen(int line);
    void end(int status);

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
