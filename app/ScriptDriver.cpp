/*
 * Plays script commands on a course that runs on headless devices, and reports how the run ended.
 * For each line, execute() has the words checked, calls the handler through the table's member
 * pointer, flushes the output and then looks for an end. A run ends when the device holds an exit
 * code or when `expect` fails; status_ and ended_ keep that result, and later lines are not run.
 * start() has to come before the first execute(), as run() does it.
 */
#include "app/ScriptDriver.h"

#include <algorithm>
#include <map>

#include "app/ScriptPrinters.h"

namespace app {

namespace {

// The parse result is not tested because checkScriptLine has already accepted the word. The index
// counts the command name as word 0, so the first argument is 1.
long long integerAt(const ScriptLine& line, std::size_t i) {
    long long v = 0;
    parseInteger(line.words[i], v);
    return v;
}

double numberAt(const ScriptLine& line, std::size_t i) {
    double v = 0;
    parseNumber(line.words[i], v);
    return v;
}

}  // namespace

// The devices are declared before course_ in the class, so they exist when the course receives
// them and are destroyed after it. Moving them below course_ would break both. The one sound
// output fills two service slots.
ScriptDriver::ScriptDriver(std::shared_ptr<const clips::Library> library, std::ostream& out, OffscreenFactory offscreen)
    : course_(std::move(library), services::Services{device_, microphone_, sound_, sound_}),
      out_(out),
      makeOffscreen_(std::move(offscreen)) {}

int ScriptDriver::run(ScriptReader& script) {
    if (auto status = start()) return *status;
    // Lines are read one at a time and reading stops at the first status, so whatever follows the
    // end of a run stays unread.
    while (auto line = script.next())
        if (auto status = execute(*line)) return *status;
    return 0;
}

std::optional<int> ScriptDriver::start() {
    course_.start();
    // The course may quit while starting; the run then ends before any line is executed.
    if (device_.exitCode()) {
        end(*device_.exitCode());
        out_ << "exit " << status_ << "\n";
        return status_;
    }
    return std::nullopt;
}

std::optional<int> ScriptDriver::execute(const std::vector<ScriptLine>& lines) {
    for (const auto& line : lines)
        if (auto status = execute(line)) return status;
    // Matters for an empty list: a run that had already ended still reports its status.
    return ended_ ? std::optional<int>(status_) : std::nullopt;
}

std::optional<int> ScriptDriver::execute(const ScriptLine& line) {
    // Comes before the check, so once the run has ended even a malformed line returns the status
    // instead of throwing.
    if (ended_) return status_;
    const ScriptCommand& command = checkScriptLine(line);
    (this->*command.run)(line);
    out_.flush();
    // Tested before the device's exit code: a failed `expect` keeps its status 1 and prints no
    // "exit" line, even if the course has quit as well.
    if (ended_) return status_;
    if (device_.exitCode()) {
        end(*device_.exitCode());
        out_ << "exit " << status_ << "\n";
        return status_;
    }
    return std::nullopt;
}

void ScriptDriver::end(int status) {
    status_ = status;
    ended_ = true;
}

// The renderer is built at the first `tap` or `screenshot` and then reused, so scripts without
// these commands run where no factory was given. offscreen_ is declared after course_ and so is
// destroyed before the stage it was built on.
Offscreen& ScriptDriver::offscreen(int line) {
    if (!offscreen_) {
        if (!makeOffscreen_) throw ScriptError(line, "this course has no renderer for tap and screenshot");
        offscreen_ = makeOffscreen_(course_.stage());
    }
    return *offscreen_;
}

void ScriptDriver::tick(const ScriptLine& line) {
    const long long n = line.words.size() > 1 ? integerAt(line, 1) : 1;
    // The exit code is tested before each step, so a course that quits during the third step of
    // `tick 100` gets no fourth. Waiting inside the loop keeps every step from racing recognition
    // work still under way.
    for (long long k = 0; k < n && !device_.exitCode(); ++k) {
        course_.recognitions().waitIdle();
        course_.stage().tick();
    }
}

// A path that leads to no clip is passed over without a message, here and in the other pointer and
// slider handlers. A script that depends on the clip can test it first with `expect PATH
// present=yes`.
void ScriptDriver::click(const ScriptLine& line) {
    if (auto h = course_.stage().at(line.words[1]); h.present()) course_.stage().click(h.id());
}

void ScriptDriver::enter(const ScriptLine& line) {
    if (auto h = course_.stage().at(line.words[1]); h.present()) course_.stage().pointerEnter(h.id());
}

void ScriptDriver::leave(const ScriptLine& line) {
    if (auto h = course_.stage().at(line.words[1]); h.present()) course_.stage().pointerLeave(h.id());
}

void ScriptDriver::tap(const ScriptLine& line) { offscreen(line.number).tap(numberAt(line, 1), numberAt(line, 2)); }

void ScriptDriver::drag(const ScriptLine& line) {
    if (auto h = course_.stage().at(line.words[1]); h.present()) course_.stage().dragSlider(h.id(), numberAt(line, 2));
}

void ScriptDriver::set(const ScriptLine& line) {
    if (auto h = course_.stage().at(line.words[1]); h.present())
        course_.stage().setSliderValue(h.id(), numberAt(line, 2));
}

// Text goes in only where the clip exists, is a text field and is editable; otherwise the line has
// no effect. The word may be empty, which sets an empty text.
void ScriptDriver::type(const ScriptLine& line) {
    auto h = course_.stage().at(line.words[1]);
    if (clips::Clip* c = h.get();
        c && c->symbol().kind == clips::SymbolKind::TextField && c->symbol().textField.editable)
        h.setText(line.words[2]);
}

void ScriptDriver::key(const ScriptLine& line) {
    out_ << "key " << line.words[1] << (device_.pressKey(line.words[1]) ? " cancelled" : " passed") << "\n";
}

void ScriptDriver::focus(const ScriptLine& line) {
    line.words[1] == "lost" ? device_.loseFocus() : device_.gainFocus();
}

// The table admits three words, so the last branch can only mean "undetermined". focus() leans on
// its two choices in the same way.
void ScriptDriver::permission(const ScriptLine& line) {
    const std::string& p = line.words[1];
    microphone_.setPermission(p == "granted"  ? services::Permission::Granted
                              : p == "denied" ? services::Permission::Denied
                                              : services::Permission::Undetermined);
}

// The cast keeps the value, as the table limits the count to 0 through 26,460,000 (44,100 * 600).
void ScriptDriver::mic(const ScriptLine& line) { microphone_.deliver(std::size_t(integerAt(line, 1))); }

void ScriptDriver::out(const ScriptLine& line) {
    printers::printPlayed(out_, sound_.play(std::size_t(integerAt(line, 1))));
}

// A word that parses as an integer is a frame, anything else a label: "12" goes to frame 12,
// "intro" to that label. The cast to int loses nothing because maxFrame is the largest 32-bit int.
void ScriptDriver::goTo(const ScriptLine& line, bool play) {
    auto h = course_.stage().at(line.words[1]);
    long long frame = 0;
    if (parseInteger(line.words[2], frame)) play ? h.gotoAndPlay(int(frame)) : h.gotoAndStop(int(frame));
    else play ? h.gotoAndPlay(line.words[2]) : h.gotoAndStop(line.words[2]);
}

void ScriptDriver::gotoStop(const ScriptLine& line) { goTo(line, false); }
void ScriptDriver::gotoPlay(const ScriptLine& line) { goTo(line, true); }
void ScriptDriver::play(const ScriptLine& line) { course_.stage().at(line.words[1]).play(); }
void ScriptDriver::stop(const ScriptLine& line) { course_.stage().at(line.words[1]).stop(); }
void ScriptDriver::next(const ScriptLine& line) { course_.stage().at(line.words[1]).nextFrame(); }
void ScriptDriver::prev(const ScriptLine& line) { course_.stage().at(line.words[1]).prevFrame(); }
void ScriptDriver::show(const ScriptLine& line) { course_.stage().at(line.words[1]).show(); }
void ScriptDriver::hide(const ScriptLine& line) { course_.stage().at(line.words[1]).hide(); }

// The service words are matched before clip paths, so a clip whose whole path is "sound" cannot be
// printed this way. `expect` has no such words and does reach it.
void ScriptDriver::print(const ScriptLine& line) {
    const std::string& what = line.words[1];
    if (what == "sound") printers::printSound(out_, course_.stage());
    else if (what == "volume") printers::printVolume(out_, sound_);
    else if (what == "screen") printers::printScreen(out_, device_);
    else if (what == "browser") printers::printBrowser(out_, device_);
    else if (what == "mic") printers::printMic(out_, microphone_);
    else if (what == "recorder") printers::printRecorder(out_, course_.recorderStatus());
    else if (what == "actions") printers::printActions(out_, course_.stage());
    else printers::printClip(out_, course_.stage(), what);
}

void ScriptDriver::labels(const ScriptLine& line) { printers::printLabels(out_, course_.stage(), line.words[1]); }

void ScriptDriver::expect(const ScriptLine& line) {
    clips::Clip* clip = course_.stage().at(line.words[1]).get();
    std::map<std::string, std::string> actual;
    // "present" is added here and is not among the printed fields, so it can be tested whether or
    // not the clip exists.
    actual["present"] = clip ? "yes" : "no";
    if (clip)
        for (auto& [field, value] : printers::clipFields(*clip)) actual[field] = value;
    for (std::size_t i = 2; i < line.words.size(); ++i) {
        const std::string& word = line.words[i];
        // Splits at the first '=', so the value may contain more of them: text=a=b asks for the
        // value a=b.
        const std::size_t eq = word.find('=');
        const std::string field = word.substr(0, eq), wanted = word.substr(eq + 1);
        std::string got;
        // Without a clip, any field but "present" has to fail. "present=no" can never equal the
        // wanted text here, because the field names differ.
        if (!clip && field != "present") {
            got = "present=no";
        } else {
            auto it = actual.find(field);
            got = field + "=" + (it != actual.end() ? it->second : printers::absentFieldValue(field));
        }
        if (got != field + "=" + wanted) {
            out_ << "line " << line.number << ": expected " << word << ", got " << got << "\n";
            end(1);
            return;
        }
    }
}

void ScriptDriver::screenshot(const ScriptLine& line) {
    try {
        offscreen(line.number).screenshot(line.words[1]);
    } catch (const ScriptError&) {
        // Passed on unchanged because it already names the line, as when no renderer was given.
        // Other exceptions are wrapped below to gain the line number.
        throw;
    } catch (const std::exception& e) {
        throw ScriptError(line.number, std::string("screenshot: ") + e.what());
    }
}

}  // namespace app
