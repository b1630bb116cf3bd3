#include "content/ManifestJson.h"

#include <cstdio>
#include <functional>
#include <set>

#include "content/Package.h"
#include "content/PackageError.h"

namespace content {

using nlohmann::json;

namespace {

// ---- writing -------------------------------------------------------------

std::string hexColor(const clips::Rgba& c) {
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    return buf;
}

json paintToJson(const clips::Paint& p) {
    using K = clips::Paint::Kind;
    json stops = json::array();
    for (const auto& s : p.stops) stops.push_back({s.offset, hexColor(s.color)});
    switch (p.kind) {
        case K::None: return nullptr;
        case K::Solid: return {{"solid", hexColor(p.color)}};
        case K::Linear: return {{"linear", {p.x0, p.y0, p.x1, p.y1}}, {"stops", stops}};
        case K::Radial: return {{"radial", {p.x0, p.y0, p.x1}}, {"stops", stops}};
    }
    return nullptr;
}

const char* shapeKindName(clips::Shape::Kind k) {
    using K = clips::Shape::Kind;
    switch (k) {
        case K::Rect: return "rect";
        case K::RoundRect: return "roundrect";
        case K::Ellipse: return "ellipse";
        case K::Path: return "path";
        case K::Text: return "text";
        case K::Image: return "image";
    }
    return "rect";
}

const char* alignName(clips::TextAlign a) {
    switch (a) {
        case clips::TextAlign::Left: return "left";
        case clips::TextAlign::Center: return "center";
        case clips::TextAlign::Right: return "right";
    }
    return "left";
}

json shapeToJson(const clips::Shape& s) {
    json j = {{"kind", shapeKindName(s.kind)}, {"box", {s.x, s.y, s.w, s.h}}};
    if (s.radius != 0) j["radius"] = s.radius;
    if (!s.path.empty()) j["path"] = s.path;
    if (s.fill.kind != clips::Paint::Kind::None) j["fill"] = paintToJson(s.fill);
    if (s.stroke.kind != clips::Paint::Kind::None) {
        j["stroke"] = paintToJson(s.stroke);
        j["strokeWidth"] = s.strokeWidth;
    }
    if (s.kind == clips::Shape::Kind::Text) {
        j["text"] = s.text;
        j["font"] = s.font;
        j["align"] = alignName(s.align);
        if (s.lineSpacing != 1.0) j["lineSpacing"] = s.lineSpacing;
    }
    if (!s.image.empty()) j["image"] = s.image;
    return j;
}

json placementToJson(const clips::Keyframe& k) {
    json j = {{"frame", k.frame}, {"x", k.at.x}, {"y", k.at.y}};
    if (k.at.scaleX != 1) j["sx"] = k.at.scaleX;
    if (k.at.scaleY != 1) j["sy"] = k.at.scaleY;
    if (k.at.rotation != 0) j["rot"] = k.at.rotation;
    if (k.at.alpha != 1) j["alpha"] = k.at.alpha;
    if (k.tween) j["tween"] = true;
    return j;
}

json elementToJson(const clips::Element& e, const clips::Library& lib) {
    json j = {{"frames", {e.firstFrame, e.lastFrame}}};
    if (e.kind == clips::Element::Kind::Shape) {
        j["shape"] = shapeToJson(e.shape);
    } else {
        j["child"] = lib.symbols.at(e.symbol).name;
        if (!e.instanceName.empty()) j["name"] = e.instanceName;
    }
    if (!e.keys.empty()) {
        json keys = json::array();
        for (const auto& k : e.keys) keys.push_back(placementToJson(k));
        j["keys"] = keys;
    }
    if (e.clipRect) j["clipRect"] = *e.clipRect;
    return j;
}

const char* kindName(clips::SymbolKind k) {
    switch (k) {
        case clips::SymbolKind::Clip: return "clip";
        case clips::SymbolKind::Button: return "button";
        case clips::SymbolKind::TextField: return "textfield";
        case clips::SymbolKind::Slider: return "slider";
    }
    return "clip";
}

json symbolToJson(const clips::Symbol& s, const clips::Library& lib) {
    json j = {{"name", s.name}, {"kind", kindName(s.kind)}, {"frames", s.frameCount}};
    if (s.startsStopped) j["startsStopped"] = true;
    if (!s.labels.empty()) {
        json labels = json::array();
        for (const auto& [name, frame] : s.labels) labels.push_back({name, frame});
        j["labels"] = labels;
    }
    if (!s.authoredStops.empty()) j["stops"] = s.authoredStops;
    if (!s.marks.empty()) {
        json marks = json::object();
        for (const auto& [name, frames] : s.marks) marks[name] = frames;
        j["marks"] = marks;
    }
    if (!s.sounds.empty()) {
        json sounds = json::array();
        for (const auto& span : s.sounds)
            sounds.push_back({{"sound", lib.sounds.at(span.sound).name}, {"first", span.firstFrame}, {"last", span.lastFrame}});
        j["sounds"] = sounds;
    }
    json elements = json::array();
    for (const auto& e : s.elements) elements.push_back(elementToJson(e, lib));
    j["elements"] = elements;
    if (s.kind == clips::SymbolKind::TextField) {
        const auto& t = s.textField;
        j["textField"] = {{"editable", t.editable}, {"size", {t.width, t.height}}, {"font", t.font},
                          {"color", hexColor(t.color)}, {"align", alignName(t.align)}, {"text", t.initialText}};
        if (t.background.kind != clips::Paint::Kind::None) j["textField"]["background"] = paintToJson(t.background);
    }
    if (s.kind == clips::SymbolKind::Slider) {
        const auto& sl = s.slider;
        j["slider"] = {{"size", {sl.width, sl.height}}, {"range", {sl.minimum, sl.maximum}}, {"value", sl.initial},
                       {"track", hexColor(sl.track)}, {"fill", hexColor(sl.fill)}, {"thumb", hexColor(sl.thumb)}};
    }
    return j;
}

// ---- reading -------------------------------------------------------------

// Reads one symbol; errors name it.
class SymbolReader {
public:
    SymbolReader(const json& j, const std::string& name) : j_(j), name_(name) {}

    [[noreturn]] void fail(const std::string& what) const { throw PackageError(manifestName, name_, what); }

    const json& field(const json& obj, const char* key, const char* where) const {
        if (!obj.is_object() || !obj.contains(key)) fail(std::string(where) + " has no \"" + key + "\"");
        return obj.at(key);
    }
    int integer(const json& v, const char* what) const {
        if (!v.is_number_integer()) fail(std::string(what) + " is not a whole number");
        return v.get<int>();
    }
    double number(const json& v, const char* what) const {
        if (!v.is_number()) fail(std::string(what) + " is not a number");
        return v.get<double>();
    }
    std::string string(const json& v, const char* what) const {
        if (!v.is_string()) fail(std::string(what) + " is not a text");
        return v.get<std::string>();
    }
    std::vector<double> numbers(const json& v, std::size_t n, const char* what) const {
        if (!v.is_array() || v.size() != n) fail(std::string(what) + " must hold " + std::to_string(n) + " numbers");
        std::vector<double> out;
        for (const auto& x : v) out.push_back(number(x, what));
        return out;
    }
    clips::Rgba color(const json& v, const char* what) const {
        std::string s = string(v, what);
        unsigned r = 0, g = 0, b = 0, a = 255;
        int n = 0;
        if (s.size() == 9 && s[0] == '#') n = std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a);
        else if (s.size() == 7 && s[0] == '#') n = std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) + 1;
        if (n != 4) fail(std::string(what) + " is not a colour \"#rrggbb\" or \"#rrggbbaa\": \"" + s + "\"");
        return clips::Rgba{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a)};
    }
    clips::Paint paint(const json& v) const {
        clips::Paint p;
        if (v.is_null()) return p;
        if (v.contains("solid")) {
            p.kind = clips::Paint::Kind::Solid;
            p.color = color(v["solid"], "solid paint");
            return p;
        }
        if (v.contains("linear")) {
            p.kind = clips::Paint::Kind::Linear;
            auto c = numbers(v["linear"], 4, "linear gradient");
            p.x0 = c[0], p.y0 = c[1], p.x1 = c[2], p.y1 = c[3];
        } else if (v.contains("radial")) {
            p.kind = clips::Paint::Kind::Radial;
            auto c = numbers(v["radial"], 3, "radial gradient");
            p.x0 = c[0], p.y0 = c[1], p.x1 = c[2];
        } else {
            fail("a paint is neither solid, linear nor radial");
        }
        const json& stops = field(v, "stops", "a gradient");
        if (!stops.is_array() || stops.empty()) fail("a gradient has no stops");
        for (const auto& s : stops) {
            if (!s.is_array() || s.size() != 2) fail("a gradient stop is not [offset, colour]");
            p.stops.push_back({number(s[0], "gradient stop offset"), color(s[1], "gradient stop colour")});
        }
        return p;
    }
    clips::TextAlign align(const json& v) const {
        std::string a = string(v, "alignment");
        if (a == "left") return clips::TextAlign::Left;
        if (a == "center") return clips::TextAlign::Center;
        if (a == "right") return clips::TextAlign::Right;
        fail("unknown alignment \"" + a + "\"");
    }
    clips::Shape shape(const json& v) const {
        using K = clips::Shape::Kind;
        clips::Shape s;
        std::string kind = string(field(v, "kind", "a shape"), "shape kind");
        if (kind == "rect") s.kind = K::Rect;
        else if (kind == "roundrect") s.kind = K::RoundRect;
        else if (kind == "ellipse") s.kind = K::Ellipse;
        else if (kind == "path") s.kind = K::Path;
        else if (kind == "text") s.kind = K::Text;
        else if (kind == "image") s.kind = K::Image;
        else fail("unknown shape kind \"" + kind + "\"");
        auto box = numbers(field(v, "box", "a shape"), 4, "shape box");
        s.x = box[0], s.y = box[1], s.w = box[2], s.h = box[3];
        if (v.contains("radius")) s.radius = number(v["radius"], "corner radius");
        if (v.contains("path")) s.path = string(v["path"], "path data");
        if (s.kind == K::Path && s.path.empty()) fail("a path shape has no path data");
        if (v.contains("fill")) s.fill = paint(v["fill"]);
        if (v.contains("stroke")) {
            s.stroke = paint(v["stroke"]);
            s.strokeWidth = number(field(v, "strokeWidth", "an outlined shape"), "stroke width");
        }
        if (s.kind == K::Text) {
            s.text = string(field(v, "text", "a text shape"), "text");
            s.font = string(field(v, "font", "a text shape"), "font");
            if (v.contains("align")) s.align = align(v["align"]);
            if (v.contains("lineSpacing")) s.lineSpacing = number(v["lineSpacing"], "line spacing");
        }
        if (s.kind == K::Image) s.image = string(field(v, "image", "an image shape"), "image file");
        return s;
    }
    clips::Keyframe keyframe(const json& v) const {
        clips::Keyframe k;
        k.frame = integer(field(v, "frame", "a keyframe"), "keyframe frame");
        k.at.x = v.contains("x") ? number(v["x"], "x") : 0;
        k.at.y = v.contains("y") ? number(v["y"], "y") : 0;
        k.at.scaleX = v.contains("sx") ? number(v["sx"], "sx") : 1;
        k.at.scaleY = v.contains("sy") ? number(v["sy"], "sy") : 1;
        k.at.rotation = v.contains("rot") ? number(v["rot"], "rot") : 0;
        k.at.alpha = v.contains("alpha") ? number(v["alpha"], "alpha") : 1;
        k.tween = v.value("tween", false);
        return k;
    }

private:
    const json& j_;
    const std::string& name_;
};

clips::SymbolKind symbolKind(const SymbolReader& r, const std::string& kind) {
    if (kind == "clip") return clips::SymbolKind::Clip;
    if (kind == "button") return clips::SymbolKind::Button;
    if (kind == "textfield") return clips::SymbolKind::TextField;
    if (kind == "slider") return clips::SymbolKind::Slider;
    r.fail("unknown symbol kind \"" + kind + "\"");
}

void readFrameRange(const SymbolReader& r, const json& v, int frameCount, int& first, int& last) {
    if (!v.is_array() || v.size() != 2) r.fail("an element's frames are not [first, last]");
    first = r.integer(v[0], "first frame");
    last = r.integer(v[1], "last frame");
    if (first < 1 || last < first || last > frameCount)
        r.fail("an element's frames " + std::to_string(first) + "–" + std::to_string(last) + " lie outside 1–" +
               std::to_string(frameCount));
}

void readSymbolBody(clips::Symbol& s, const json& j, const clips::Library& lib, const SymbolReader& r) {
    if (j.contains("labels")) {
        for (const auto& l : j["labels"]) {
            if (!l.is_array() || l.size() != 2) r.fail("a label is not [name, frame]");
            int frame = r.integer(l[1], "label frame");
            if (frame < 1 || frame > s.frameCount) r.fail("label \"" + r.string(l[0], "label") + "\" lies on frame " +
                                                          std::to_string(frame) + ", outside the symbol");
            s.labels.emplace_back(r.string(l[0], "label"), frame);
        }
    }
    if (j.contains("stops"))
        for (const auto& f : j["stops"]) s.authoredStops.push_back(r.integer(f, "stop frame"));
    if (j.contains("marks")) {
        if (!j["marks"].is_object()) r.fail("marks is not an object");
        for (const auto& [name, frames] : j["marks"].items()) {
            std::vector<int> list;
            for (const auto& f : frames) {
                int frame = r.integer(f, "marked frame");
                if (frame < 1 || frame > s.frameCount) r.fail("mark \"" + name + "\" on frame " + std::to_string(frame) + " lies outside the symbol");
                list.push_back(frame);
            }
            s.marks.emplace_back(name, std::move(list));
        }
    }
    if (j.contains("sounds")) {
        for (const auto& sp : j["sounds"]) {
            clips::SoundSpan span;
            std::string sound = r.string(r.field(sp, "sound", "a sound span"), "sound name");
            auto index = lib.findSound(sound);
            if (!index) r.fail("sound \"" + sound + "\" is not in the package");
            span.sound = *index;
            span.firstFrame = r.integer(r.field(sp, "first", "a sound span"), "sound first frame");
            span.lastFrame = r.integer(r.field(sp, "last", "a sound span"), "sound last frame");
            if (span.firstFrame < 1 || span.lastFrame < span.firstFrame || span.lastFrame > s.frameCount)
                r.fail("sound \"" + sound + "\" is laid outside the symbol's frames");
            s.sounds.push_back(span);
        }
    }
    for (const auto& e : r.field(j, "elements", "the symbol")) {
        clips::Element el;
        readFrameRange(r, r.field(e, "frames", "an element"), s.frameCount, el.firstFrame, el.lastFrame);
        if (e.contains("shape")) {
            el.kind = clips::Element::Kind::Shape;
            el.shape = r.shape(e["shape"]);
        } else if (e.contains("child")) {
            el.kind = clips::Element::Kind::Child;
            std::string child = r.string(e["child"], "child symbol");
            auto index = lib.findSymbol(child);
            if (!index) r.fail("child symbol \"" + child + "\" is not in the package");
            el.symbol = *index;
            if (e.contains("name")) el.instanceName = r.string(e["name"], "instance name");
        } else {
            r.fail("an element is neither a shape nor a child");
        }
        if (e.contains("keys"))
            for (const auto& k : e["keys"]) el.keys.push_back(r.keyframe(k));
        if (e.contains("clipRect")) {
            auto c = r.numbers(e["clipRect"], 4, "clip rectangle");
            el.clipRect = std::array<double, 4>{c[0], c[1], c[2], c[3]};
        }
        s.elements.push_back(std::move(el));
    }
    if (s.kind == clips::SymbolKind::TextField) {
        const json& t = r.field(j, "textField", "a text field symbol");
        auto size = r.numbers(r.field(t, "size", "the text field"), 2, "text field size");
        s.textField.width = size[0], s.textField.height = size[1];
        s.textField.editable = t.value("editable", false);
        if (t.contains("font")) s.textField.font = r.string(t["font"], "font");
        if (t.contains("color")) s.textField.color = r.color(t["color"], "text colour");
        if (t.contains("align")) s.textField.align = r.align(t["align"]);
        if (t.contains("text")) s.textField.initialText = r.string(t["text"], "text");
        if (t.contains("background")) s.textField.background = r.paint(t["background"]);
    }
    if (s.kind == clips::SymbolKind::Slider) {
        const json& sl = r.field(j, "slider", "a slider symbol");
        auto size = r.numbers(r.field(sl, "size", "the slider"), 2, "slider size");
        auto range = r.numbers(r.field(sl, "range", "the slider"), 2, "slider range");
        s.slider.width = size[0], s.slider.height = size[1];
        s.slider.minimum = range[0], s.slider.maximum = range[1];
        s.slider.initial = sl.contains("value") ? r.number(sl["value"], "slider value") : range[1];
        if (sl.contains("track")) s.slider.track = r.color(sl["track"], "track colour");
        if (sl.contains("fill")) s.slider.fill = r.color(sl["fill"], "fill colour");
        if (sl.contains("thumb")) s.slider.thumb = r.color(sl["thumb"], "thumb colour");
    }
}

// A symbol that contains itself, however deep, would make clips without end.
void rejectCycles(const clips::Library& lib) {
    enum class Mark { None, Open, Done };
    std::vector<Mark> mark(lib.symbols.size(), Mark::None);
    std::function<void(int)> visit = [&](int i) {
        mark[i] = Mark::Open;
        for (const auto& e : lib.symbols[i].elements) {
            if (e.kind != clips::Element::Kind::Child) continue;
            if (mark[e.symbol] == Mark::Open)
                throw PackageError(manifestName, lib.symbols[i].name,
                                   "child \"" + lib.symbols[e.symbol].name + "\" contains the symbol itself");
            if (mark[e.symbol] == Mark::None) visit(e.symbol);
        }
        mark[i] = Mark::Done;
    };
    for (std::size_t i = 0; i < lib.symbols.size(); ++i)
        if (mark[i] == Mark::None) visit(int(i));
}

[[noreturn]] void failManifest(const std::string& what) { throw PackageError(manifestName, "", what); }

int manifestInt(const json& m, const char* key) {
    if (!m.contains(key) || !m[key].is_number_integer()) failManifest(std::string("no whole number \"") + key + "\"");
    return m[key].get<int>();
}

}  // namespace

json libraryToJson(const clips::Library& lib) {
    json sounds = json::array();
    for (const auto& s : lib.sounds) sounds.push_back({{"name", s.name}, {"file", s.file}, {"samples", s.sampleCount}});
    json symbols = json::array();
    for (const auto& s : lib.symbols) symbols.push_back(symbolToJson(s, lib));
    return {{"format", formatName},
            {"version", formatVersion},
            {"frameRate", lib.frameRate},
            {"width", lib.width},
            {"height", lib.height},
            {"root", lib.symbols.at(lib.rootSymbol).name},
            {"sounds", sounds},
            {"texts", lib.texts},
            {"symbols", symbols}};
}

clips::Library libraryFromJson(const json& m) {
    if (!m.is_object() || m.value("format", std::string()) != formatName)
        failManifest(std::string("not a course package manifest (no \"format\": \"") + formatName + "\")");
    const int version = manifestInt(m, "version");
    if (version != formatVersion)
        failManifest("format version " + std::to_string(version) + " is unknown (this course reads version " +
                     std::to_string(formatVersion) + ")");
    clips::Library lib;
    lib.frameRate = manifestInt(m, "frameRate");
    if (lib.frameRate <= 0 || clips::Library::sampleRate % lib.frameRate != 0)
        failManifest("frame rate " + std::to_string(lib.frameRate) + " does not divide 44100");
    if (!m.contains("width") || !m["width"].is_number() || !m.contains("height") || !m["height"].is_number())
        failManifest("no design size (\"width\", \"height\")");
    lib.width = m["width"].get<double>();
    lib.height = m["height"].get<double>();
    if (!m.contains("sounds") || !m["sounds"].is_array()) failManifest("no \"sounds\" list");
    if (!m.contains("symbols") || !m["symbols"].is_array()) failManifest("no \"symbols\" list");

    for (const auto& s : m["sounds"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
            !s["file"].is_string() || !s.contains("samples") || !s["samples"].is_number_integer())
            failManifest("a sound entry lacks its name, file or sample count");
        lib.sounds.push_back({s["name"].get<std::string>(), s["file"].get<std::string>(), s["samples"].get<std::int64_t>()});
    }
    if (m.contains("texts")) {
        if (!m["texts"].is_object()) failManifest("\"texts\" is not an object");
        for (const auto& [key, value] : m["texts"].items()) {
            if (!value.is_string()) failManifest("text \"" + key + "\" is not a text");
            lib.texts[key] = value.get<std::string>();
        }
    }
    // Names first, so that children may refer to symbols defined later.
    std::set<std::string, std::less<>> names;
    for (const auto& j : m["symbols"]) {
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) failManifest("a symbol has no name");
        clips::Symbol s;
        s.name = j["name"].get<std::string>();
        SymbolReader r(j, s.name);
        if (!names.insert(s.name).second) r.fail("the name is used twice");
        s.kind = symbolKind(r, r.string(r.field(j, "kind", "the symbol"), "kind"));
        s.frameCount = r.integer(r.field(j, "frames", "the symbol"), "frame count");
        if (s.frameCount < 1) r.fail("it has no frames");
        s.startsStopped = j.value("startsStopped", false);
        lib.symbols.push_back(std::move(s));
    }
    lib.finish();
    for (std::size_t i = 0; i < lib.symbols.size(); ++i) {
        const json& j = m["symbols"][i];
        SymbolReader r(j, lib.symbols[i].name);
        readSymbolBody(lib.symbols[i], j, lib, r);
    }
    if (!m.contains("root") || !m["root"].is_string()) failManifest("no \"root\" symbol named");
    auto root = lib.findSymbol(m["root"].get<std::string>());
    if (!root) failManifest("root symbol \"" + m["root"].get<std::string>() + "\" is not in the package");
    lib.rootSymbol = *root;
    lib.finish();
    rejectCycles(lib);
    return lib;
}

}  // namespace content
