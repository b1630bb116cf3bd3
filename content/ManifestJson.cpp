/*
 * Turns a clip library into a JSON manifest and back, refusing on the way in values that are
 * absent, of the wrong kind or out of range. Writing refers to symbols and sounds by name and
 * leaves out many default values, which reading fills in again. Reading takes the header, sounds
 * and texts first, then each symbol's name, kind and frame count, and only then the symbol bodies,
 * on several threads, because bodies look up sounds and children by name. A text can also be
 * parsed in pieces beforehand; that path reports failure only as an empty result, without the
 * reason.
 */
#include "content/ManifestJson.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "content/ManifestParts.h"
#include "content/Package.h"
#include "content/PackageError.h"
#include "content/PackageLimits.h"
#include "content/Parallel.h"
#include "content/TreeShape.h"

namespace content {

using nlohmann::json;

namespace {

// ---- writing -------------------------------------------------------------

std::string hexColor(const clips::Rgba& c) {
    // One "#", eight hex digits and the closing null fill the ten bytes exactly. Red 255, green
    // 128, blue 0 and alpha 255 give "#ff8000ff".
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    return buf;
}

// The key that is present tells the reader which kind of paint it has. A linear gradient writes
// four numbers and a radial one three, and Reader::paint insists on those counts.
json paintToJson(const clips::Paint& p) {
    using K = clips::Paint::Kind;
    json stops = json::array();
    for (const auto& s : p.stops) stops.push_back({s.offset, hexColor(s.color)});
    switch (p.kind) {
        // No paint becomes a JSON null, which Reader::paint answers with a default paint.
        case K::None: return nullptr;
        case K::Solid: return {{"solid", hexColor(p.color)}};
        case K::Linear: return {{"linear", {p.x0, p.y0, p.x1, p.y1}}, {"stops", stops}};
        case K::Radial: return {{"radial", {p.x0, p.y0, p.x1}}, {"stops", stops}};
    }
    return nullptr;
}

// These names are the ones Reader::shape compares against, so a new kind needs an entry in both
// places.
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

// Optional fields are written only when they differ from the value the reader assumes in their
// absence, so a plain rectangle needs just its kind, box and fill.
json shapeToJson(const clips::Shape& s) {
    json j = {{"kind", shapeKindName(s.kind)}, {"box", {s.x, s.y, s.w, s.h}}};
    if (s.radius != 0) j["radius"] = s.radius;
    if (!s.path.empty()) j["path"] = s.path;
    if (s.fill.kind != clips::Paint::Kind::None) j["fill"] = paintToJson(s.fill);
    // The outline and its width go together, because the reader demands "strokeWidth" wherever
    // "stroke" is present.
    if (s.stroke.kind != clips::Paint::Kind::None) {
        j["stroke"] = paintToJson(s.stroke);
        j["strokeWidth"] = s.strokeWidth;
    }
    // The text and font are written even when empty, as the reader requires both fields of a text
    // shape.
    if (s.kind == clips::Shape::Kind::Text) {
        j["text"] = s.text;
        j["font"] = s.font;
        j["align"] = alignName(s.align);
        if (s.lineSpacing != 1.0) j["lineSpacing"] = s.lineSpacing;
    }
    if (!s.image.empty()) j["image"] = s.image;
    return j;
}

// The position is written in full, while scale, rotation, alpha and tween are left out at 1, 0, 1
// and false. Reader::keyframe must keep the same defaults, or a saved library would come back
// changed.
json placementToJson(const clips::Keyframe& k) {
    json j = {{"frame", k.frame}, {"x", k.at.x}, {"y", k.at.y}};
    if (k.at.scaleX != 1) j["sx"] = k.at.scaleX;
    if (k.at.scaleY != 1) j["sy"] = k.at.scaleY;
    if (k.at.rotation != 0) j["rot"] = k.at.rotation;
    if (k.at.alpha != 1) j["alpha"] = k.at.alpha;
    if (k.tween) j["tween"] = true;
    return j;
}

// A child is stored by its symbol's name, not its index, so the manifest does not depend on the
// order of the symbols. An index outside the library throws from at().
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

// Takes the whole library as well as the symbol, since children and sound spans hold indices that
// have to be turned into names.
json symbolToJson(const clips::Symbol& s, const clips::Library& lib) {
    json j = {{"name", s.name}, {"kind", kindName(s.kind)}, {"frames", s.frameCount}};
    if (s.startsStopped) j["startsStopped"] = true;
    if (!s.labels.empty()) {
        json labels = json::array();
        // Labels are written as pairs in a list, which keeps their order; the marks below form an
        // object keyed by name and come back sorted by name.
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
            sounds.push_back(
                {{"sound", lib.sounds.at(span.sound).name}, {"first", span.firstFrame}, {"last", span.lastFrame}});
        j["sounds"] = sounds;
    }
    json elements = json::array();
    for (const auto& e : s.elements) elements.push_back(elementToJson(e, lib));
    j["elements"] = elements;
    // The reader requires this block for a text field and looks for it on no other kind; the
    // slider's block below follows the same rule.
    if (s.kind == clips::SymbolKind::TextField) {
        const auto& t = s.textField;
        j["textField"] = {{"editable", t.editable},     {"size", {t.width, t.height}}, {"font", t.font},
                          {"color", hexColor(t.color)}, {"align", alignName(t.align)}, {"text", t.initialText}};
        if (t.background.kind != clips::Paint::Kind::None) j["textField"]["background"] = paintToJson(t.background);
    }
    if (s.kind == clips::SymbolKind::Slider) {
        const auto& sl = s.slider;
        j["slider"] = {{"size", {sl.width, sl.height}}, {"range", {sl.minimum, sl.maximum}},
                       {"value", sl.initial},           {"track", hexColor(sl.track)},
                       {"fill", hexColor(sl.fill)},     {"thumb", hexColor(sl.thumb)}};
    }
    return j;
}

// ---- reading -------------------------------------------------------------

namespace L = limits;

// Reads one symbol (or, with no name, the manifest's top level); every
// error names the symbol. Numbers are checked for kind and range before
// they are converted, so nothing is narrowed or made from a non-finite value.
class Reader {
public:
    explicit Reader(std::string name) : name_(std::move(name)) {}

    // Never returns, which is why functions such as align and symbolKind can end in a call to it
    // without a return value.
    [[noreturn]] void fail(const std::string& what) const { throw PackageError(manifestName, name_, what); }

    // The reference points into the document that was passed in, so it is good only as long as
    // that document lives. A value that is no object is refused with the same message as a missing
    // key.
    const json& field(const json& obj, const char* key, const char* where) const {
        if (!obj.is_object() || !obj.contains(key)) fail(std::string(where) + " has no \"" + key + "\"");
        return obj.at(key);
    }
    // Null means that the key is absent. A key present with a JSON null yields a pointer to that
    // null, so "radius": null is refused as not a number, while a null "fill" is read as a paint.
    const json* optional(const json& obj, const char* key) const {
        if (!obj.is_object()) return nullptr;
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }
    // Hands the checked value straight back, so that callers can loop over the call itself.
    const json& array(const json& v, const std::string& what) const {
        if (!v.is_array()) fail(std::string(what) + " is not a list");
        return v;
    }
    const json& object(const json& v, const std::string& what) const {
        if (!v.is_object()) fail(std::string(what) + " is not an object");
        return v;
    }
    // Takes only numbers written as integers: 3 passes, 3.0 does not. The upper bound must not be
    // negative, since it is converted to unsigned for the comparison.
    std::int64_t wide(const json& v, const std::string& what, std::int64_t lo, std::int64_t hi) const {
        if (!v.is_number_integer()) fail(std::string(what) + " is not a whole number");
        // Large positive values are held unsigned, so they are compared as such before any
        // conversion. Converted first, 18446744073709551615 would turn into -1 and could slip
        // under the upper bound.
        const bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= std::uint64_t(hi)
                                                 : v.get<std::int64_t>() >= lo && v.get<std::int64_t>() <= hi;
        // The unsigned branch above tests only the upper bound, so the lower one is tested here: 0
        // against a range from 1 passes the first check and is refused by this one.
        if (!fits || v.get<std::int64_t>() < lo)
            fail(std::string(what) + " " + v.dump() + " lies outside " + std::to_string(lo) + "–" + std::to_string(hi));
        return v.get<std::int64_t>();
    }
    // The narrowing loses nothing, because both bounds are ints and the value already lies between
    // them.
    int integer(const json& v, const std::string& what, int lo, int hi) const { return int(wide(v, what, lo, hi)); }
    int frame(const json& v, const std::string& what, int frameCount) const { return integer(v, what, 1, frameCount); }
    // Integers and fractions are both accepted. Callers that name no range get the coordinate
    // limit on either side of zero.
    double number(const json& v, const std::string& what, double lo = -L::maxCoordinate,
                  double hi = L::maxCoordinate) const {
        if (!v.is_number()) fail(std::string(what) + " is not a number");
        const double d = v.get<double>();
        // The finiteness test is needed beside the range: a NaN compares false with both bounds
        // and would otherwise pass.
        if (!std::isfinite(d) || d < lo || d > hi)
            fail(std::string(what) + " " + v.dump() + " lies outside " + shortest(lo) + "–" + shortest(hi));
        return d;
    }
    // An absent key means false, but a value of another kind, such as 1 or "true", is refused
    // rather than converted.
    bool flag(const json& obj, const char* key) const {
        const json* v = optional(obj, key);
        if (!v) return false;
        if (!v->is_boolean()) fail(std::string("\"") + key + "\" is not true or false");
        return v->get<bool>();
    }
    std::string string(const json& v, const std::string& what) const {
        if (!v.is_string()) fail(std::string(what) + " is not a text");
        // Read by reference, so an overlong text is measured before it is copied. The limit counts
        // bytes, and an accented letter in UTF-8 takes more than one.
        const auto& s = v.get_ref<const std::string&>();
        if (s.size() > L::maxTextBytes)
            fail(std::string(what) + " is " + std::to_string(s.size()) + " bytes long, more than " +
                 std::to_string(L::maxTextBytes));
        return s;
    }
    // The count must match exactly, so callers can index the result up to n - 1 without a check of
    // their own. One range applies to all the numbers.
    std::vector<double> numbers(const json& v, std::size_t n, const std::string& what, double lo = -L::maxCoordinate,
                                double hi = L::maxCoordinate) const {
        if (!v.is_array() || v.size() != n) fail(std::string(what) + " must hold " + std::to_string(n) + " numbers");
        std::vector<double> out;
        for (const auto& x : v) out.push_back(number(x, what, lo, hi));
        return out;
    }
    clips::Rgba color(const json& v, const std::string& what) const {
        std::string s = string(v, what);
        unsigned r = 0, g = 0, b = 0, a = 255;
        int n = 0;
        // The digits are checked beforehand because sscanf's %2x also takes leading blanks and
        // signs, which would let malformed colours through.
        const bool hex = s.size() > 1 && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (hex && s.size() == 9 && s[0] == '#') n = std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a);
        else if (hex && s.size() == 7 && s[0] == '#') n = std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) + 1;
        if (n != 4) fail(std::string(what) + " is not a colour \"#rrggbb\" or \"#rrggbbaa\": " + v.dump());
        return clips::Rgba{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a)};
    }
    // The keys are tried in the order solid, linear, radial, and the first one found decides. A
    // solid paint returns at once, so stops are required only of gradients.
    clips::Paint paint(const json& v) const {
        clips::Paint p;
        if (v.is_null()) return p;
        object(v, "a paint");
        if (const json* solid = optional(v, "solid")) {
            p.kind = clips::Paint::Kind::Solid;
            p.color = color(*solid, "solid paint");
            return p;
        }
        if (const json* linear = optional(v, "linear")) {
            p.kind = clips::Paint::Kind::Linear;
            auto c = numbers(*linear, 4, "linear gradient");
            p.x0 = c[0], p.y0 = c[1], p.x1 = c[2], p.y1 = c[3];
        } else if (const json* radial = optional(v, "radial")) {
            p.kind = clips::Paint::Kind::Radial;
            auto c = numbers(*radial, 3, "radial gradient");
            p.x0 = c[0], p.y0 = c[1], p.x1 = c[2];
        } else {
            fail("a paint is neither solid, linear nor radial");
        }
        const json& stops = field(v, "stops", "a gradient");
        if (!stops.is_array() || stops.empty()) fail("a gradient has no stops");
        for (const auto& s : stops) {
            if (!s.is_array() || s.size() != 2) fail("a gradient stop is not [offset, colour]");
            // The offset is a fraction from 0 to 1 along the gradient; the pair has the same order
            // in which paintToJson writes it.
            p.stops.push_back({number(s[0], "gradient stop offset", 0, 1), color(s[1], "gradient stop colour")});
        }
        return p;
    }
    clips::TextAlign align(const json& v) const {
        std::string a = string(v, "alignment");
        if (a == "left") return clips::TextAlign::Left;
        if (a == "center") return clips::TextAlign::Center;
        if (a == "right") return clips::TextAlign::Right;
        fail("unknown alignment " + v.dump());
    }
    // Builds the shape from its kind and box, which are required, and then from fields that are
    // either optional or demanded by the kind. A field not read leaves the shape's own default in
    // place.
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
        else fail("unknown shape kind " + field(v, "kind", "a shape").dump());
        auto box = numbers(field(v, "box", "a shape"), 4, "shape box");
        s.x = box[0], s.y = box[1], s.w = box[2], s.h = box[3];
        // The four box numbers share one range that allows negatives, as a position may be
        // negative; the size therefore needs its own test. A width or height of 0 is accepted.
        if (s.w < 0 || s.h < 0) fail("a shape box has a negative size");
        if (const json* r = optional(v, "radius")) s.radius = number(*r, "corner radius", 0, L::maxCoordinate);
        if (const json* p = optional(v, "path")) s.path = string(*p, "path data");
        // Path data may stand on any shape, but a path shape cannot do without it, whether the key
        // is missing or its text is empty.
        if (s.kind == K::Path && s.path.empty()) fail("a path shape has no path data");
        if (const json* f = optional(v, "fill")) s.fill = paint(*f);
        // Even a null outline makes "strokeWidth" compulsory, because the test is for the key and
        // not for its value.
        if (const json* st = optional(v, "stroke")) {
            s.stroke = paint(*st);
            s.strokeWidth = number(field(v, "strokeWidth", "an outlined shape"), "stroke width", 0, L::maxCoordinate);
        }
        if (s.kind == K::Text) {
            s.text = string(field(v, "text", "a text shape"), "text");
            s.font = string(field(v, "font", "a text shape"), "font");
            if (const json* a = optional(v, "align")) s.align = align(*a);
            if (const json* ls = optional(v, "lineSpacing")) s.lineSpacing = number(*ls, "line spacing", 0.01, 100);
        }
        if (s.kind == K::Image) s.image = string(field(v, "image", "an image shape"), "image file");
        return s;
    }
    // The frame is required and is counted on the timeline of the symbol that holds the element,
    // hence the frame count handed in.
    clips::Keyframe keyframe(const json& v, int frameCount) const {
        object(v, "a keyframe");
        clips::Keyframe k;
        k.frame = frame(field(v, "frame", "a keyframe"), "keyframe frame", frameCount);
        // An absent key takes the default; a key that is present must pass its range. The key
        // itself serves as the name in the error message.
        auto value = [&](const char* key, double otherwise, double lo, double hi) {
            const json* x = optional(v, key);
            return x ? number(*x, key, lo, hi) : otherwise;
        };
        k.at.x = value("x", 0, -L::maxCoordinate, L::maxCoordinate);
        k.at.y = value("y", 0, -L::maxCoordinate, L::maxCoordinate);
        // Negative scales are let through, and they mirror the clip; only the magnitude is
        // limited.
        k.at.scaleX = value("sx", 1, -L::maxScale, L::maxScale);
        k.at.scaleY = value("sy", 1, -L::maxScale, L::maxScale);
        k.at.rotation = value("rot", 0, -L::maxCoordinate, L::maxCoordinate);
        k.at.alpha = value("alpha", 1, 0, 1);
        k.tween = flag(v, "tween");
        return k;
    }

private:
    // Used for the bounds in error messages only. %g gives at most six significant digits, so a
    // bound of 1000000 reads "1e+06", and any double fits in the 32 bytes.
    static std::string shortest(double d) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", d);
        return buf;
    }
    // Empty while the manifest's top level is read.
    std::string name_;
};

// The counterpart of kindName: the four words must stay the same in both.
clips::SymbolKind symbolKind(const Reader& r, const json& v) {
    const std::string kind = r.string(v, "kind");
    if (kind == "clip") return clips::SymbolKind::Clip;
    if (kind == "button") return clips::SymbolKind::Button;
    if (kind == "textfield") return clips::SymbolKind::TextField;
    if (kind == "slider") return clips::SymbolKind::Slider;
    r.fail("unknown symbol kind " + v.dump());
}

// Stores the two ends before comparing them, so that the message can show both: frames 5 to 12 in
// a symbol of 10 are reported as 5–12 outside 1–10.
void readFrameRange(const Reader& r, const json& v, int frameCount, int& first, int& last) {
    if (!v.is_array() || v.size() != 2) r.fail("an element's frames are not [first, last]");
    first = r.integer(v[0], "first frame", 1, L::maxFrames);
    last = r.integer(v[1], "last frame", 1, L::maxFrames);
    if (last < first || last > frameCount)
        r.fail("an element's frames " + std::to_string(first) + "–" + std::to_string(last) + " lie outside 1–" +
               std::to_string(frameCount));
}

// Needs the symbol's frame count, which readSymbolHeads has set by then.
void readLabels(clips::Symbol& s, const json& j, const Reader& r) {
    const json* labels = r.optional(j, "labels");
    if (!labels) return;
    for (const auto& l : r.array(*labels, "labels")) {
        if (!l.is_array() || l.size() != 2) r.fail("a label is not [name, frame]");
        const std::string name = r.string(l[0], "label");
        // Compared as a double, so that an integer of any size can be tested without wrapping and
        // the refusal can name the label; r.frame below then does the exact conversion.
        if (!l[1].is_number_integer() || l[1].get<double>() < 1 || l[1].get<double>() > s.frameCount)
            r.fail("label \"" + name + "\" lies on frame " + l[1].dump() + ", outside the symbol");
        s.labels.emplace_back(name, r.frame(l[1], "label frame", s.frameCount));
    }
}

void readMarks(clips::Symbol& s, const json& j, const Reader& r) {
    // Stops and marks are independent: either may be absent, and a symbol without marks still
    // keeps its stops.
    if (const json* stops = r.optional(j, "stops"))
        for (const auto& f : r.array(*stops, "stops"))
            s.authoredStops.push_back(r.frame(f, "stop frame", s.frameCount));
    const json* marks = r.optional(j, "marks");
    if (!marks) return;
    if (!marks->is_object()) r.fail("marks is not an object");
    for (const auto& [name, frames] : marks->items()) {
        std::vector<int> list;
        // One mark may lie on several frames, each checked against the symbol; the list keeps the
        // manifest's order.
        for (const auto& f : r.array(frames, "a mark's frames")) {
            if (!f.is_number_integer() || f.get<double>() < 1 || f.get<double>() > s.frameCount)
                r.fail("mark \"" + name + "\" on frame " + f.dump() + " lies outside the symbol");
            list.push_back(r.frame(f, "marked frame", s.frameCount));
        }
        s.marks.emplace_back(name, std::move(list));
    }
}

void readSoundSpans(clips::Symbol& s, const json& j, const clips::Library& lib, const Reader& r) {
    const json* sounds = r.optional(j, "sounds");
    if (!sounds) return;
    for (const auto& sp : r.array(*sounds, "sounds")) {
        clips::SoundSpan span;
        std::string sound = r.string(r.field(sp, "sound", "a sound span"), "sound name");
        // The span keeps the sound's index in the library, so the sounds must all be read before
        // any symbol body.
        auto index = lib.findSound(sound);
        if (!index) r.fail("sound \"" + sound + "\" is not in the package");
        span.sound = *index;
        span.firstFrame = r.integer(r.field(sp, "first", "a sound span"), "sound first frame", 1, L::maxFrames);
        span.lastFrame = r.integer(r.field(sp, "last", "a sound span"), "sound last frame", 1, L::maxFrames);
        // Both ends count, so a span may cover a single frame. With the first frame at least 1 and
        // the last no earlier, testing the last against the frame count bounds the whole span.
        if (span.lastFrame < span.firstFrame || span.lastFrame > s.frameCount)
            r.fail("sound \"" + sound + "\" is laid outside the symbol's frames");
        s.sounds.push_back(span);
    }
}

void readElements(clips::Symbol& s, const json& j, const clips::Library& lib, const Reader& r) {
    const json& elements = r.array(r.field(j, "elements", "the symbol"), "elements");
    // Reserved whole: the elements are most of what a package holds, and
    // growing by doubling would leave a third of their room unused.
    s.elements.reserve(elements.size());
    for (const auto& e : elements) {
        clips::Element el;
        readFrameRange(r, r.field(e, "frames", "an element"), s.frameCount, el.firstFrame, el.lastFrame);
        // An element that carries both keys is read as a shape, and its child is ignored.
        if (const json* shape = r.optional(e, "shape")) {
            el.kind = clips::Element::Kind::Shape;
            el.shape = r.shape(r.object(*shape, "a shape"));
        } else if (const json* child = r.optional(e, "child")) {
            el.kind = clips::Element::Kind::Child;
            std::string name = r.string(*child, "child symbol");
            // The child may stand later in the manifest or be read by another thread at this
            // moment; only its name is needed here, and that was stored before the bodies began.
            auto index = lib.findSymbol(name);
            if (!index) r.fail("child symbol \"" + name + "\" is not in the package");
            el.symbol = *index;
            if (const json* instance = r.optional(e, "name")) el.instanceName = r.string(*instance, "instance name");
        } else {
            r.fail("an element is neither a shape nor a child");
        }
        if (const json* keys = r.optional(e, "keys"))
            for (const auto& k : r.array(*keys, "keys")) el.keys.push_back(r.keyframe(k, s.frameCount));
        if (const json* rect = r.optional(e, "clipRect")) {
            auto c = r.numbers(*rect, 4, "clip rectangle");
            // Copied into a fixed array of four; numbers has already refused any other count.
            el.clipRect = std::array<double, 4>{c[0], c[1], c[2], c[3]};
        }
        s.elements.push_back(std::move(el));
    }
}

// Only the block and its size are required. Each field left out keeps the value a new text field
// has.
void readTextField(clips::Symbol& s, const json& j, const Reader& r) {
    const json& t = r.object(r.field(j, "textField", "a text field symbol"), "textField");
    auto size = r.numbers(r.field(t, "size", "the text field"), 2, "text field size", 0, L::maxCoordinate);
    s.textField.width = size[0], s.textField.height = size[1];
    s.textField.editable = r.flag(t, "editable");
    if (const json* v = r.optional(t, "font")) s.textField.font = r.string(*v, "font");
    if (const json* v = r.optional(t, "color")) s.textField.color = r.color(*v, "text colour");
    if (const json* v = r.optional(t, "align")) s.textField.align = r.align(*v);
    if (const json* v = r.optional(t, "text")) s.textField.initialText = r.string(*v, "text");
    if (const json* v = r.optional(t, "background")) s.textField.background = r.paint(*v);
}

void readSlider(clips::Symbol& s, const json& j, const Reader& r) {
    const json& sl = r.object(r.field(j, "slider", "a slider symbol"), "slider");
    auto size = r.numbers(r.field(sl, "size", "the slider"), 2, "slider size", 0, L::maxCoordinate);
    auto range = r.numbers(r.field(sl, "range", "the slider"), 2, "slider range");
    // The ends must differ and ascend, so later code can divide by the range's length; a range of
    // 5 to 5 is refused.
    if (!(range[0] < range[1])) r.fail("the slider's range is empty");
    s.slider.width = size[0], s.slider.height = size[1];
    s.slider.minimum = range[0], s.slider.maximum = range[1];
    const json* value = r.optional(sl, "value");
    // Without a value the slider starts at its maximum, so a range of 0 to 100 gives 100. A value
    // that is given must lie within the range just read.
    s.slider.initial = value ? r.number(*value, "slider value", range[0], range[1]) : range[1];
    if (const json* v = r.optional(sl, "track")) s.slider.track = r.color(*v, "track colour");
    if (const json* v = r.optional(sl, "fill")) s.slider.fill = r.color(*v, "fill colour");
    if (const json* v = r.optional(sl, "thumb")) s.slider.thumb = r.color(*v, "thumb colour");
}

// Fills in a symbol whose name, kind and frame count are already set. It runs beside other
// symbols' bodies, so it must change nothing but `s`.
void readSymbolBody(clips::Symbol& s, const json& j, const clips::Library& lib, const Reader& r) {
    readLabels(s, j, r);
    readMarks(s, j, r);
    readSoundSpans(s, j, lib, r);
    readElements(s, j, lib, r);
    if (s.kind == clips::SymbolKind::TextField) readTextField(s, j, r);
    if (s.kind == clips::SymbolKind::Slider) readSlider(s, j, r);
}

void readSounds(clips::Library& lib, const json& m, const Reader& top) {
    std::set<std::string, std::less<>> names;
    for (const auto& s : top.array(top.field(m, "sounds", "the manifest"), "\"sounds\"")) {
        // The keys are checked first because indexing a constant JSON object with a missing key is
        // undefined behaviour.
        if (!s.is_object() || !s.contains("name") || !s.contains("file") || !s.contains("samples"))
            top.fail("a sound entry lacks its name, file or sample count");
        // The count stays 0 until the name is known, so that an error in the count can name its
        // sound.
        clips::SoundInfo sound{top.string(s["name"], "sound name"), top.string(s["file"], "sound file"), 0};
        if (!names.insert(sound.name).second) top.fail("sound \"" + sound.name + "\" is listed twice");
        // Whole numbers below 1 get a plainer message here; fractions, texts and counts above the
        // limit fall through to the range check that follows.
        if (s["samples"].is_number_integer() && s["samples"].get<double>() < 1)
            top.fail("sound \"" + sound.name + "\" has no samples");
        sound.sampleCount =
            top.wide(s["samples"], "the sample count of sound \"" + sound.name + "\"", 1, L::maxSamples);
        lib.sounds.push_back(std::move(sound));
    }
}

void readTexts(clips::Library& lib, const json& m, const Reader& top) {
    // The texts may be missing altogether, which leaves the library's map empty; an entry that is
    // not a string is refused by its key.
    const json* texts = top.optional(m, "texts");
    if (!texts) return;
    if (!texts->is_object()) top.fail("\"texts\" is not an object");
    for (const auto& [key, value] : texts->items()) {
        if (!value.is_string()) top.fail("text \"" + key + "\" is not a text");
        lib.texts[key] = top.string(value, "a text");
    }
}

// Names, kinds and frame counts first, so that children may refer to
// symbols defined later.
void readSymbolHeads(clips::Library& lib, const std::vector<const json*>& symbols) {
    std::set<std::string, std::less<>> names;
    for (const json* symbol : symbols) {
        const json& j = *symbol;
        // There is no name to report yet, so the error carries an empty one.
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
            throw PackageError(manifestName, "", "a symbol has no name");
        clips::Symbol s;
        s.name = Reader("").string(j["name"], "symbol name");
        // From here on every error names the symbol.
        const Reader r(s.name);
        // Children and the root are found by name, so two symbols of one name could not be told
        // apart.
        if (!names.insert(s.name).second) r.fail("the name is used twice");
        s.kind = symbolKind(r, r.field(j, "kind", "the symbol"));
        const json& frames = r.field(j, "frames", "the symbol");
        if (frames.is_number_integer() && frames.get<double>() < 1) r.fail("it has no frames");
        s.frameCount = r.integer(frames, "frame count", 1, L::maxFrames);
        s.startsStopped = r.flag(j, "startsStopped");
        // Keeps the order of the input, on which readLibrary relies when it pairs lib.symbols[i]
        // with symbols[i].
        lib.symbols.push_back(std::move(s));
    }
}

}  // namespace

// Writes the whole library under the header fields that readLibrary checks. The root goes by name,
// and a root index outside the library throws.
json libraryToJson(const clips::Library& lib) {
    json sounds = json::array();
    for (const auto& s : lib.sounds) sounds.push_back({{"name", s.name}, {"file", s.file}, {"samples", s.sampleCount}});
    json symbols = json::array();
    for (const auto& s : lib.symbols) symbols.push_back(symbolToJson(s, lib));
    return {{"format", formatName}, {"version", formatVersion}, {"frameRate", lib.frameRate},
            {"width", lib.width},   {"height", lib.height},     {"root", lib.symbols.at(lib.rootSymbol).name},
            {"sounds", sounds},     {"texts", lib.texts},       {"symbols", symbols}};
}

namespace {

// The whole manifest but its symbols' texts, which come from `m` itself or,
// when given, were parsed apart. The symbols' bodies are read on a few
// threads at once: each reads only its own symbol and the names of all, and
// a symbol parsed apart is dropped by the thread that read it.
clips::Library readLibrary(const json& m, std::vector<json>* parsedApart) {
    const Reader top("");
    if (!m.is_object() || !m.contains("format") || m["format"] != formatName)
        top.fail(std::string("not a course package manifest (no \"format\": \"") + formatName + "\")");
    const json& versionField = top.field(m, "version", "the manifest");
    // Another whole number gets a message that tells which version is read; a version of the wrong
    // kind is left to the integer check below, whose range holds just the one value.
    if (versionField.is_number_integer() && versionField != formatVersion)
        top.fail("format version " + versionField.dump() + " is unknown (this course reads version " +
                 std::to_string(formatVersion) + ")");
    top.integer(versionField, "format version", formatVersion, formatVersion);
    clips::Library lib;
    lib.frameRate = top.integer(top.field(m, "frameRate", "the manifest"), "frame rate", 1, clips::Library::sampleRate);
    // Each frame must last a whole number of samples: 30 frames a second give 1470 samples each,
    // whereas 24 would give 1837.5 and are refused.
    if (clips::Library::sampleRate % lib.frameRate != 0)
        top.fail("frame rate " + std::to_string(lib.frameRate) + " does not divide 44100");
    if (!m.contains("width") || !m.contains("height")) top.fail("no design size (\"width\", \"height\")");
    lib.width = top.number(m["width"], "design width", 1, L::maxDesignSide);
    lib.height = top.number(m["height"], "design height", 1, L::maxDesignSide);
    readSounds(lib, m, top);
    readTexts(lib, m, top);
    // These point into `m` or into the symbols parsed apart, so neither may be resized or moved
    // until the bodies have been read.
    std::vector<const json*> symbols;
    if (parsedApart) {
        for (const auto& j : *parsedApart) symbols.push_back(&j);
    } else {
        for (const auto& j : top.array(top.field(m, "symbols", "the manifest"), "\"symbols\"")) symbols.push_back(&j);
    }
    readSymbolHeads(lib, symbols);
    // Comes after the sounds and all symbol heads are in, and before the bodies look anything up
    // by name; it is called again below once the bodies and the root are set.
    lib.finish();
    // The list of symbols keeps its length during this step, so each thread can fill its own entry
    // in place while others look up names.
    forEachAtOnce(lib.symbols.size(), loadingThreads, [&](std::size_t i) {
        readSymbolBody(lib.symbols[i], *symbols[i], lib, Reader(lib.symbols[i].name));
        // Frees the symbol's JSON as soon as it has been read, so the parsed form and the finished
        // library do not both stay whole in memory. Only the content goes; the entry keeps its
        // place.
        if (parsedApart) (*parsedApart)[i] = nullptr;
    });
    const std::string rootName = top.string(top.field(m, "root", "the manifest"), "root symbol");
    auto root = lib.findSymbol(rootName);
    if (!root) top.fail("root symbol \"" + rootName + "\" is not in the package");
    lib.rootSymbol = *root;
    lib.finish();
    // Left to the end because the shape can be judged only with every child and the root in place.
    checkTreeShape(lib);
    return lib;
}

}  // namespace

// Reads the symbols out of `m` itself and leaves it unchanged; a refused manifest ends in an
// exception, unlike libraryFromText.
clips::Library libraryFromJson(const json& m) { return readLibrary(m, nullptr); }

// An empty result does not say what is wrong, so the caller must then parse the text whole and use
// libraryFromJson to learn the reason.
std::optional<clips::Library> libraryFromText(std::string_view text) {
    try {
        const std::optional<ManifestParts> parts = splitManifest(text);
        if (!parts) return std::nullopt;
        // Item 0 is the top level; item i the symbol i - 1.
        json top;
        // Given its full size before the threads start, so each writes to a slot of its own and
        // nothing moves under the others.
        std::vector<json> symbols(parts->symbols.size());
        // One item more than there are symbols, for the top level: three symbols make items 0 to
        // 3.
        forEachAtOnce(symbols.size() + 1, loadingThreads, [&](std::size_t i) {
            if (i == 0) top = json::parse(parts->top);
            else symbols[i - 1] = json::parse(parts->symbols[i - 1]);
        });
        const auto list = top.find("symbols");
        // With the symbols taken out, the top level should hold an empty list in their place.
        // Anything else means that the split did not match the text, and the result is given up.
        if (list == top.end() || !list->is_array() || !list->empty()) return std::nullopt;
        // The parsed symbols are used up by this call, each set to null once it has been read.
        return readLibrary(top, &symbols);
    } catch (...) {
        // Whatever is wrong is found again, and named, by reading it whole.
        return std::nullopt;
    }
}

}  // namespace content
