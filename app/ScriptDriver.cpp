#include "app/ScriptDriver.h"

#include <algorithm>
#include <map>

namespace app {

namespace {

const char* yesNo(bool b) { return b ? "yes" : "no"; }

const char* displayName(services::DisplayMode m) {
    return m == services::DisplayMode::FullScreenInteractive ? "fullscreen-interactive" : "normal";
}

const char* alignName(services::Alignment a) {
    using A = services::Alignment;
    switch (a) {
        case A::TopLeft: return "top-left";
        case A::Top: return "top";
        case A::TopRight: return "top-right";
        case A::Left: return "left";
        case A::Center: return "center";
        case A::Right: return "right";
        case A::BottomLeft: return "bottom-left";
        case A::Bottom: return "bottom";
        case A::BottomRight: return "bottom-right";
    }
    return "top-left";
}

const char* scaleName(services::ScaleMode s) {
    using S = services::ScaleMode;
    switch (s) {
        case S::ExactFit: return "exact-fit";
        case S::ShowAll: return "show-all";
        case S::NoBorder: return "no-border";
        case S::NoScale: return "no-scale";
    }
    return "exact-fit";
}

const char* permissionName(services::Permission p) {
    switch (p) {
        case services::Permission::Granted: return "granted";
        case services::Permission::Denied: return "denied";
        case services::Permission::Undetermined: return "undetermined";
    }
    return "granted";
}

template <class T, class F>
std::string orUnset(const std::optional<T>& v, F name) {
    return v ? std::string(name(*v)) : std::string("unset");
}

std::string colorText(const clips::ColorTransform& t) {
    std::string s;
    for (double v : {t.redMultiplier, t.greenMultiplier, t.blueMultiplier, t.alphaMultiplier, t.redOffset,
                     t.greenOffset, t.blueOffset, t.alphaOffset}) {
        if (!s.empty()) s += ',';
        s += shortestDecimal(v);
    }
    return s;
}

// The fields of `print PATH` for a present clip, in print order.
std::vector<std::pair<std::string, std::string>> fieldsOf(const clips::Clip& clip) {
    std::vector<std::pair<std::string, std::string>> f;
    const std::string* label = clip.symbol().labelOn(clip.frame());
    f.emplace_back("frame", std::to_string(clip.frame()));
    f.emplace_back("label", label ? *label : "-");
    f.emplace_back("playing", yesNo(clip.playing()));
    f.emplace_back("visible", yesNo(clip.visible()));
    if (clip.buttonMode()) f.emplace_back("hand", "yes");
    if (!clip.takesPointer()) f.emplace_back("pointer", "no");
    if (clip.symbol().kind == clips::SymbolKind::TextField) f.emplace_back("text", quoteText(clip.text()));
    if (clip.colorTransform()) f.emplace_back("color", colorText(*clip.colorTransform()));
    return f;
}

// Defaults for fields that `print` leaves out.
std::string absentFieldValue(const std::string& field) {
    if (field == "hand") return "no";
    if (field == "pointer") return "yes";
    if (field == "color") return "none";
    if (field == "text") return "\"\"";
    return "";
}

}  // namespace

ScriptDriver::ScriptDriver(std::shared_ptr<const clips::Library> library, std::ostream& out, OffscreenFactory offscreen)
    : course_(std::move(library), services::Services{device_, microphone_, sound_, sound_}),
      out_(out),
      makeOffscreen_(std::move(offscreen)) {}

int ScriptDriver::run(const std::vector<ScriptLine>& lines) {
    if (auto status = start()) return *status;
    return execute(lines).value_or(0);
}

std::optional<int> ScriptDriver::start() {
    course_.start();
    if (device_.exitCode()) {
        ended_ = true;
        status_ = *device_.exitCode();
        out_ << "exit " << status_ << "\n";
        return status_;
    }
    return std::nullopt;
}

std::optional<int> ScriptDriver::execute(const std::vector<ScriptLine>& lines) {
    if (ended_) return status_;
    for (const auto& line : lines)
        if (!runLine(line)) {
            ended_ = true;
            return status_;
        }
    return std::nullopt;
}

Offscreen& ScriptDriver::offscreen(int line) {
    if (!offscreen_) {
        if (!makeOffscreen_) throw ScriptError(line, "this course has no renderer for tap and screenshot");
        offscreen_ = makeOffscreen_(course_.stage());
    }
    return *offscreen_;
}

bool ScriptDriver::runLine(const ScriptLine& line) {
    const auto& w = line.words;
    const std::string& cmd = w[0];
    clips::Stage& stage = course_.stage();
    auto handle = [&](std::size_t i) { return stage.at(w[i]); };
    auto integer = [&](std::size_t i) {
        long long v = 0;
        parseInteger(w[i], v);
        return v;
    };
    auto number = [&](std::size_t i) {
        double v = 0;
        parseNumber(w[i], v);
        return v;
    };
    auto frameOrLabel = [&](bool play) {
        long long frame = 0;
        auto h = handle(1);
        if (parseInteger(w[2], frame)) play ? h.gotoAndPlay(int(frame)) : h.gotoAndStop(int(frame));
        else play ? h.gotoAndPlay(w[2]) : h.gotoAndStop(w[2]);
    };

    if (cmd == "tick") {
        const long long n = w.size() > 1 ? integer(1) : 1;
        for (long long k = 0; k < n && !device_.exitCode(); ++k) stage.tick();
    } else if (cmd == "click" || cmd == "enter" || cmd == "leave") {
        auto h = handle(1);
        if (h.present()) {
            if (cmd == "click") stage.click(h.id());
            else if (cmd == "enter") stage.pointerEnter(h.id());
            else stage.pointerLeave(h.id());
        }
    } else if (cmd == "tap") {
        offscreen(line.number).tap(number(1), number(2));
    } else if (cmd == "drag") {
        auto h = handle(1);
        if (h.present()) stage.dragSlider(h.id(), number(2));
    } else if (cmd == "set") {
        auto h = handle(1);
        if (h.present()) stage.setSliderValue(h.id(), number(2));
    } else if (cmd == "type") {
        auto h = handle(1);
        if (clips::Clip* c = h.get(); c && c->symbol().kind == clips::SymbolKind::TextField && c->symbol().textField.editable)
            h.setText(w[2]);
    } else if (cmd == "key") {
        out_ << "key " << w[1] << (device_.pressKey(w[1]) ? " cancelled" : " passed") << "\n";
    } else if (cmd == "focus") {
        w[1] == "lost" ? device_.loseFocus() : device_.gainFocus();
    } else if (cmd == "permission") {
        microphone_.setPermission(w[1] == "granted"  ? services::Permission::Granted
                                  : w[1] == "denied" ? services::Permission::Denied
                                                     : services::Permission::Undetermined);
    } else if (cmd == "mic") {
        microphone_.deliver(std::size_t(integer(1)));
    } else if (cmd == "out") {
        playOut(std::size_t(integer(1)));
    } else if (cmd == "goto" || cmd == "gotoplay") {
        frameOrLabel(cmd == "gotoplay");
    } else if (cmd == "play") {
        handle(1).play();
    } else if (cmd == "stop") {
        handle(1).stop();
    } else if (cmd == "next") {
        handle(1).nextFrame();
    } else if (cmd == "prev") {
        handle(1).prevFrame();
    } else if (cmd == "show") {
        handle(1).show();
    } else if (cmd == "hide") {
        handle(1).hide();
    } else if (cmd == "print") {
        const std::string& what = w[1];
        if (what == "sound") printSound();
        else if (what == "volume") out_ << "volume " << shortestDecimal(sound_.volume()) << "\n";
        else if (what == "screen") printScreen();
        else if (what == "browser") printBrowser();
        else if (what == "mic") printMic();
        else if (what == "recorder") printRecorder();
        else out_ << describe(what) << "\n";
    } else if (cmd == "labels") {
        printLabels(w[1]);
    } else if (cmd == "expect") {
        if (!expect(line)) {
            status_ = 1;
            return false;
        }
    } else if (cmd == "screenshot") {
        try {
            offscreen(line.number).screenshot(w[1]);
        } catch (const ScriptError&) {
            throw;
        } catch (const std::exception& e) {
            throw ScriptError(line.number, std::string("screenshot: ") + e.what());
        }
    }
    out_.flush();
    if (device_.exitCode()) {
        status_ = *device_.exitCode();
        out_ << "exit " << status_ << "\n";
        return false;
    }
    return true;
}

std::string ScriptDriver::describe(const std::string& path) {
    clips::Stage& stage = course_.stage();
    clips::Clip* clip = stage.at(path).get();
    if (!clip) return path + " absent";
    std::string line = path;
    for (const auto& [field, value] : fieldsOf(*clip)) line += " " + field + "=" + value;
    return line;
}

bool ScriptDriver::expect(const ScriptLine& line) {
    clips::Stage& stage = course_.stage();
    clips::Clip* clip = stage.at(line.words[1]).get();
    std::map<std::string, std::string> actual;
    actual["present"] = clip ? "yes" : "no";
    if (clip)
        for (auto& [field, value] : fieldsOf(*clip)) actual[field] = value;
    for (std::size_t i = 2; i < line.words.size(); ++i) {
        const std::string& word = line.words[i];
        const std::size_t eq = word.find('=');
        const std::string field = word.substr(0, eq), wanted = word.substr(eq + 1);
        std::string got;
        if (!clip && field != "present") got = "present=no";
        else {
            auto it = actual.find(field);
            got = field + "=" + (it != actual.end() ? it->second : absentFieldValue(field));
        }
        if (got != field + "=" + wanted) {
            out_ << "line " << line.number << ": expected " << word << ", got " << got << "\n";
            return false;
        }
    }
    return true;
}

void ScriptDriver::printLabels(const std::string& path) {
    clips::Clip* clip = course_.stage().at(path).get();
    if (!clip) {
        out_ << path << " absent\n";
        return;
    }
    const clips::Symbol& s = clip->symbol();
    out_ << "frames " << path << " " << s.frameCount << "\n";
    for (const auto& [name, frame] : s.labels) out_ << "label " << name << " " << frame << "\n";
}

void ScriptDriver::printSound() {
    clips::Stage& stage = course_.stage();
    std::vector<std::pair<std::string, int>> heard;
    for (const auto& h : stage.heardSounds())
        if (const clips::Clip* c = stage.find(h.clip)) heard.emplace_back(stage.pathOf(*c), h.frame);
    std::sort(heard.begin(), heard.end());
    heard.erase(std::unique(heard.begin(), heard.end()), heard.end());
    if (heard.empty()) out_ << "sound none\n";
    for (const auto& [path, frame] : heard) out_ << "sound " << path << " frame=" << frame << "\n";
}

void ScriptDriver::printScreen() {
    out_ << "screen display=" << orUnset(device_.displayMode, displayName)
         << " align=" << orUnset(device_.alignment, alignName) << " scale=" << orUnset(device_.scaleMode, scaleName)
         << " idle="
         << orUnset(device_.idleMode,
                    [](services::IdleMode m) { return m == services::IdleMode::KeepAwake ? "keep-awake" : "normal"; })
         << "\n";
}

void ScriptDriver::printBrowser() {
    if (device_.opened.empty()) out_ << "browser none\n";
    for (const auto& o : device_.opened) out_ << "browser " << o.url << " target=" << o.target << "\n";
}

void ScriptDriver::printMic() {
    auto num = [](const std::optional<double>& v) { return v ? shortestDecimal(*v) : std::string("unset"); };
    out_ << "mic permission=" << permissionName(microphone_.permission()) << " requests=" << microphone_.requests()
         << " silence=" << num(microphone_.silenceLevel()) << " gain=" << num(microphone_.gain())
         << " rate=" << (microphone_.rate() ? std::to_string(*microphone_.rate()) : std::string("unset"))
         << " capture=" << (microphone_.capturing() ? "on" : "off") << "\n";
}

void ScriptDriver::printRecorder() {
    const practice::RecorderStatus r = course_.recorderStatus();
    out_ << "recorder recMode=" << yesNo(r.recMode) << " playMode=" << yesNo(r.playMode) << " record=" << r.recorded
         << " take=" << r.take << " read=" << r.readPosition << "\n";
}

void ScriptDriver::playOut(std::size_t frames) {
    const headless::PlayedFrames played = sound_.play(frames);
    if (played.frames == 0) {
        out_ << "out frames=0\n";
        return;
    }
    auto scaled = [](float v) { return shortestDecimal(double(v) * 1048576.0); };
    out_ << "out frames=" << played.frames << " first=" << scaled(played.firstLeft) << " last=" << scaled(played.lastLeft)
         << " mono=" << yesNo(played.mono) << "\n";
}

}  // namespace app
