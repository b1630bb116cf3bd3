/*
 * Draws the three colour swatches as small samples of the sentence strip, each showing the strip's
 * ground and text as its own colour transform would leave them. The colours are read from the
 * strip's symbol in the library, so the strip has to be built first; without it, two built-in
 * colours stand in.
 */
#include "tools/coursec/build/MainScreenSwatches.h"

#include <algorithm>
#include <cmath>

#include "content/Names.h"
#include "tools/coursec/ArtKit.h"
#include "tools/coursec/build/MainScreenControls.h"
#include "tools/coursec/build/MainScreenLayout.h"
#include "tools/coursec/build/MainScreenParts.h"

namespace coursec::mainscreen {

namespace N = content::names;

namespace {

std::optional<clips::Rgba> paintColor(const clips::Paint& p) {
    // A gradient is represented by its first stop; a paint with neither a solid colour nor stops
    // gives nothing, and stripLook passes over it.
    if (p.kind == clips::Paint::Kind::Solid) return p.color;
    if (!p.stops.empty()) return p.stops.front().color;
    return std::nullopt;
}

clips::ColorTransform multipliers(double r, double g, double b) {
    clips::ColorTransform t;
    t.redMultiplier = r, t.greenMultiplier = g, t.blueMultiplier = b;
    return t;
}

// The clamp must come before the cast, since a double out of range has no defined value as a byte.
// A channel of 246 times 10 becomes 255, and 8 times 10 becomes 80.
std::uint8_t channel(double v, double m, double o) { return std::uint8_t(std::clamp(std::round(v * m + o), 0.0, 255.0)); }

}  // namespace

StripLook stripLook(LibraryBuilder& lib) {
    StripLook look{art::rgb(0x0a0f1e), art::rgb(0xfff4e0)};
    if (!lib.has(std::string(N::sentenceStrip))) return look;
    bool groundFound = false, textFound = false;
    // The first painted text and the first other painted shape on frame 1 win, so the order in
    // which the strip's shapes are added decides what counts as its ground.
    for (const auto& e : lib.get(std::string(N::sentenceStrip)).symbol().elements) {
        if (e.kind != clips::Element::Kind::Shape || e.firstFrame > 1) continue;
        const auto c = paintColor(e.shape.fill);
        if (!c) continue;
        if (e.shape.kind == clips::Shape::Kind::Text) {
            if (!textFound) look.text = *c, textFound = true;
        } else if (!groundFound) {
            look.ground = *c, groundFound = true;
        }
    }
    return look;
}

// The second entry's huge red multiplier drives any red above zero to 255 while a red of 0 stays
// 0.
const std::array<Swatch, 3>& swatches() {
    static const std::array<Swatch, 3> table = {{
        {N::orangeSwatch, multipliers(0.996, 0.478, 0.082)},
        {N::blueSwatch, multipliers(16711680, 1, 1)},
        {N::whiteSwatch, multipliers(10, 10, 10)},
    }};
    return table;
}

clips::Rgba transformed(clips::Rgba c, const clips::ColorTransform& t) {
    return clips::Rgba{channel(c.r, t.redMultiplier, t.redOffset), channel(c.g, t.greenMultiplier, t.greenOffset),
                       channel(c.b, t.blueMultiplier, t.blueOffset), channel(c.a, t.alphaMultiplier, t.alphaOffset)};
}

void buildSwatches(BuildContext& ctx) {
    const StripLook look = stripLook(ctx.library);
    const double w = layout::orangecolor.w, h = layout::orangecolor.h;
    for (const auto& swatch : swatches()) {
        auto& s = ctx.library.symbol(symbolOf(swatch.instance), 1).startsStopped();
        s.shape(1, 1, art::outlined(art::roundRect(0, 0, w, h, 12, art::solid(transformed(look.ground, swatch.transform))),
                                    palette::ink(), 2));
        // Added after the ground so that the sample letters lie on top of it.
        s.shape(1, 1, line(0, 0, w, h, "Aa", 22, true, transformed(look.text, swatch.transform)));
    }
}

}  // namespace coursec::mainscreen
