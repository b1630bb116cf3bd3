/*
 * Builds small clip libraries in memory and reads pixels of the drawn result. A test makes shapes,
 * wraps them as elements with a frame range, adds them to the root or to further symbols, and then
 * calls start() for a running stage. Symbols refer to their children by index, so a child has to
 * be added before the element that places it.
 */
#pragma once
// Small libraries built in code for the renderer's tests: a root symbol, a
// few child symbols, and helpers to read pixels back un-premultiplied.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/Stage.h"

namespace render::testing {

inline clips::Paint solid(clips::Rgba c) {
    clips::Paint p;
    p.kind = clips::Paint::Kind::Solid;
    p.color = c;
    return p;
}

inline clips::Shape rect(double x, double y, double w, double h, clips::Rgba fill) {
    clips::Shape s;
    s.kind = clips::Shape::Kind::Rect;
    s.x = x;
    s.y = y;
    s.w = w;
    s.h = h;
    s.fill = solid(fill);
    return s;
}

// The path text is stored as given; nothing is parsed here.
inline clips::Shape pathShape(const std::string& data, clips::Rgba fill) {
    clips::Shape s;
    s.kind = clips::Shape::Kind::Path;
    s.path = data;
    s.fill = solid(fill);
    return s;
}

// The element shows from first to last, both included. The defaults cover frame 1 alone, so a clip
// with more frames needs the range passed.
inline clips::Element shapeOn(clips::Shape shape, int first = 1, int last = 1) {
    clips::Element e;
    e.kind = clips::Element::Kind::Shape;
    e.shape = std::move(shape);
    e.firstFrame = first;
    e.lastFrame = last;
    return e;
}

// Places the child with a single keyframe at its first frame. Tests that need rotation, alpha or
// movement change or add keys on the returned element. The instance name is what Stage::at() looks
// it up by.
inline clips::Element childAt(int symbol, std::string name, double x, double y, int first = 1, int last = 1) {
    clips::Element e;
    e.kind = clips::Element::Kind::Child;
    e.symbol = symbol;
    e.instanceName = std::move(name);
    e.firstFrame = first;
    e.lastFrame = last;
    clips::Keyframe k;
    k.frame = first;
    k.at.x = x;
    k.at.y = y;
    e.keys.push_back(k);
    return e;
}

// Symbol 0 is the root; add() returns the index of each further symbol.
struct TestLibrary {
    // Shared because the stage is handed the same library.
    std::shared_ptr<clips::Library> library = std::make_shared<clips::Library>();

    TestLibrary() {
        clips::Symbol root;
        root.name = "root";
        library->symbols.push_back(root);
        library->rootSymbol = 0;
    }
    // Refers into the symbol vector, so don't hold the reference across add() or addClip(), which
    // may move the symbols.
    clips::Symbol& root() { return library->symbols[0]; }
    int add(clips::Symbol symbol) {
        library->symbols.push_back(std::move(symbol));
        return static_cast<int>(library->symbols.size()) - 1;
    }
    // The clip starts stopped; a test that wants it to play on ticks clears startsStopped on the
    // symbol before start().
    int addClip(const std::string& name, std::vector<clips::Element> elements, int frames = 1) {
        clips::Symbol s;
        s.name = name;
        s.frameCount = frames;
        s.startsStopped = true;
        s.elements = std::move(elements);
        return add(std::move(s));
    }
    // Call once the symbols are complete: finish() runs before the stage is built on them. A test
    // may start several stages from one library, so this can run more than once.
    std::unique_ptr<clips::Stage> start() {
        root().startsStopped = true;
        library->finish();
        auto stage = std::make_unique<clips::Stage>(library);
        stage->start();
        return stage;
    }
};

struct Pixel {
    int r, g, b, a;
};

// The pixel at (x, y) of an ARGB32 surface, un-premultiplied.
inline Pixel pixelAt(cairo_surface_t* surface, int x, int y) {
    // Cairo may hold drawing back, so its surface must be flushed before the bytes are read
    // directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The stride is in bytes and may exceed 4 × width, so rows are stepped by it. Reading a whole
    // 32-bit word lets the shifts below work on either byte order.
    const auto p = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    const int a = static_cast<int>(p >> 24);
    // Adding a / 2 rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 has
    // no colour to recover and would divide by zero, so it gives 0.
    auto straight = [a](std::uint32_t c) { return a == 0 ? 0 : static_cast<int>((c * 255 + a / 2) / a); };
    return {straight((p >> 16) & 0xFF), straight((p >> 8) & 0xFF), straight(p & 0xFF), a};
}

}  // namespace render::testing
