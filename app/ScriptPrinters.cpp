/*
 * Writes the state of clips, the stage and the headless devices as lines of plain words that
 * scripts and their readers can compare. clipFields is the shared source for clips: printClip
 * prints its pairs and the driver's `expect` compares against the same ones, so both see one
 * spelling. absentFieldValue completes it with the values of fields left out of the print.
 * Changing a name or value here therefore changes which scripts pass.
 */
#include "app/ScriptPrinters.h"

#include <algorithm>

#include "app/Script.h"

namespace app::printers {

namespace {

const char* yesNo(bool b) { return b ? "yes" : "no"; }

// Every mode other than FullScreenInteractive prints as "normal".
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
    // Reached only by a value outside the listed ones. The switch has no default, so a compiler
    // can warn when a new alignment is not handled; the other switches here follow the same
    // pattern.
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

// These are the words the `permission` command takes, so what a script sets is what it sees
// printed.
const char* permissionName(services::Permission p) {
    switch (p) {
        case services::Permission::Granted: return "granted";
        case services::Permission::Denied: return "denied";
        case services::Permission::Undetermined: return "undetermined";
    }
    return "granted";
}

// The naming function is called only when a value is there. Both branches are made std::string so
// that the conditional has a single type.
template <class T, class F>
std::string orUnset(const std::optional<T>& v, F name) {
    return v ? std::string(name(*v)) : std::string("unset");
}

// Gives the four multipliers, then the four offsets, each in the order red, green, blue, alpha.
// Half alpha with nothing else changed gives 1,1,1,0.5,0,0,0,0. There are no spaces, so the value
// stays one word in a script line.
std::string colorText(const clips::ColorTransform& t) {
    std::string s;
    for (double v : {t.redMultiplier, t.greenMultiplier, t.blueMultiplier, t.alphaMultiplier, t.redOffset,
                     t.greenOffset, t.blueOffset, t.alphaOffset}) {
        if (!s.empty()) s += ',';
        s += shortestDecimal(v);
    }
    return s;
}

}  // namespace

// The first four fields are there for every clip. The rest appear only when they apply, and
// absentFieldValue must hold the matching value for each of them, so the two functions change
// together.
std::vector<std::pair<std::string, std::string>> clipFields(const clips::Clip& clip) {
    std::vector<std::pair<std::string, std::string>> f;
    // The pointer is null on a frame without a label, which prints as "-".
    const std::string* label = clip.symbol().labelOn(clip.frame());
    f.emplace_back("frame", std::to_string(clip.frame()));
    f.emplace_back("label", label ? *label : "-");
    f.emplace_back("playing", yesNo(clip.playing()));
    f.emplace_back("visible", yesNo(clip.visible()));
    if (clip.buttonMode()) f.emplace_back("hand", "yes");
    // Printed only in the negative: a clip that takes the pointer shows no such field, and
    // `expect` then reads it as "yes".
    if (!clip.takesPointer()) f.emplace_back("pointer", "no");
    // Quoted, so an empty text still shows as a visible value.
    if (clip.symbol().kind == clips::SymbolKind::TextField) f.emplace_back("text", quoteText(clip.text()));
    if (clip.colorTransform()) f.emplace_back("color", colorText(*clip.colorTransform()));
    return f;
}

// Lets a script test for the lack of something: hand=no holds for a clip that prints no hand
// field. The value for "text" is the two quote characters, in keeping with the quoted form
// clipFields uses. A name not listed gives an empty string.
std::string absentFieldValue(const std::string& field) {
    if (field == "hand") return "no";
    if (field == "pointer") return "yes";
    if (field == "color") return "none";
    if (field == "text") return "\"\"";
    return "";
}

void printClip(std::ostream& out, clips::Stage& stage, const std::string& path) {
    clips::Clip* clip = stage.at(path).get();
    if (!clip) {
        out << path << " absent\n";
        return;
    }
    // One line per clip, such as "menu.start frame=1 label=- playing=no visible=yes hand=yes".
    out << path;
    for (const auto& [field, value] : clipFields(*clip)) out << " " << field << "=" << value;
    out << "\n";
}

void printLabels(std::ostream& out, clips::Stage& stage, const std::string& path) {
    clips::Clip* clip = stage.at(path).get();
    if (!clip) {
        out << path << " absent\n";
        return;
    }
    const clips::Symbol& s = clip->symbol();
    // The frame count comes first, so a clip without labels still prints a line.
    out << "frames " << path << " " << s.frameCount << "\n";
    for (const auto& [name, frame] : s.labels) out << "label " << name << " " << frame << "\n";
}

void printActions(std::ostream& out, const clips::Stage& stage) {
    // An action holds its symbol as an index into this list, so the name has to come from the
    // library of the same stage.
    const auto& symbols = stage.library().symbols;
    for (const auto& a : stage.boundActions())
        out << "action " << symbols[std::size_t(a.symbol)].name << " " << a.frame << " " << a.name << "\n";
    for (const auto& w : stage.declaredWirings()) out << "wire " << w.path << " " << w.handler << "\n";
}

void printSound(std::ostream& out, clips::Stage& stage) {
    std::vector<std::pair<std::string, int>> heard;
    // A heard sound refers to its clip by id. When find() no longer gives a clip there is no path
    // to print, and the sound is left out.
    for (const auto& h : stage.heardSounds())
        if (const clips::Clip* c = stage.find(h.clip)) heard.emplace_back(stage.pathOf(*c), h.frame);
    // Sorting by path, then frame, makes the output independent of the order heard. It must
    // precede unique(), which drops only neighbouring duplicates: (b,4), (a,2), (b,4) becomes
    // (a,2), (b,4).
    std::sort(heard.begin(), heard.end());
    heard.erase(std::unique(heard.begin(), heard.end()), heard.end());
    if (heard.empty()) out << "sound none\n";
    for (const auto& [path, frame] : heard) out << "sound " << path << " frame=" << frame << "\n";
}

void printVolume(std::ostream& out, const headless::HeadlessSoundOutput& sound) {
    out << "volume " << shortestDecimal(sound.volume()) << "\n";
}

// Each setting is optional and prints "unset" while it holds no value, which keeps that case apart
// from "normal".
void printScreen(std::ostream& out, const headless::HeadlessDevice& device) {
    out << "screen display=" << orUnset(device.displayMode, displayName)
        << " align=" << orUnset(device.alignment, alignName) << " scale=" << orUnset(device.scaleMode, scaleName)
        << " idle="
        << orUnset(device.idleMode,
                   [](services::IdleMode m) { return m == services::IdleMode::KeepAwake ? "keep-awake" : "normal"; })
        << "\n";
}

void printBrowser(std::ostream& out, const headless::HeadlessDevice& device) {
    if (device.opened.empty()) out << "browser none\n";
    for (const auto& o : device.opened) out << "browser " << o.url << " target=" << o.target << "\n";
}

void printMic(std::ostream& out, const headless::HeadlessMicrophone& microphone) {
    // Serves the two optional decimals; the rate is a separate case because it goes through
    // std::to_string.
    auto num = [](const std::optional<double>& v) { return v ? shortestDecimal(*v) : std::string("unset"); };
    out << "mic permission=" << permissionName(microphone.permission()) << " requests=" << microphone.requests()
        << " silence=" << num(microphone.silenceLevel()) << " gain=" << num(microphone.gain())
        << " rate=" << (microphone.rate() ? std::to_string(*microphone.rate()) : std::string("unset"))
        << " capture=" << (microphone.capturing() ? "on" : "off") << "\n";
}

void printRecorder(std::ostream& out, const practice::RecorderStatus& r) {
    out << "recorder recMode=" << yesNo(r.recMode) << " playMode=" << yesNo(r.playMode) << " record=" << r.recorded
        << " take=" << r.take << " read=" << r.readPosition << "\n";
}

void printPlayed(std::ostream& out, const headless::PlayedFrames& played) {
    // With no frames there is no first or last sample to show, so the count stands alone.
    if (played.frames == 0) {
        out << "out frames=0\n";
        return;
    }
    // Scales samples by 2 to the power 20, so that small values print as handy numbers: 0.5
    // becomes 524288. The factor is a power of two and the product is taken in double, so no
    // rounding creeps in.
    auto scaled = [](float v) { return shortestDecimal(double(v) * 1048576.0); };
    out << "out frames=" << played.frames << " first=" << scaled(played.firstLeft)
        << " last=" << scaled(played.lastLeft) << " mono=" << yesNo(played.mono) << "\n";
}

}  // namespace app::printers
