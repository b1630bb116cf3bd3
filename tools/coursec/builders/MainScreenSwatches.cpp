/*
 * Draws each colour choice as a small copy of the sentence strip, recoloured by that choice's
 * transform. stripLook reads the rim, ground and text colours back from the strip's symbol in the
 * library, so the strip has to be built first or the fallback colours are used. buildSwatches then
 * passes those three colours through transformed for every entry of the swatches table.
 */
#include "tools/coursec/builders/MainScreenSwatches.h"

#include <algorithm>
#include <cmath>

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/ArtKit.h"
#include "tools/coursec/builders/MainScreenControls.h"
#include "tools/coursec/builders/MainScreenLayout.h"
#include "tools/coursec/builders/MainScreenParts.h"

namespace coursec::mainscreen {

namespace N = content::names;

namespace {

// A gradient is represented by its first stop; one without stops has no colour, and stripLook then
// passes over that shape without counting it as a rim or ground.
std::optional<clips::Rgba> paintColor(const clips::Paint& p) {
    if (p.kind == clips::Paint::Kind::Solid) return p.color;
    if (!p.stops.empty()) return p.stops.front().color;
    return std::nullopt;
}

clips::ColorTransform multipliers(double r, double g, double b) {
    clips::ColorTransform t;
    t.redMultiplier = r, t.greenMultiplier = g, t.blueMultiplier = b;
    return t;
}

// Rounding and clamping come before the narrowing cast, so a large multiplier saturates instead of
// wrapping: 26 times 10 gives 255, not 4.
std::uint8_t channel(double v, double m, double o) {
    return std::uint8_t(std::clamp(std::round(v * m + o), 0.0, 255.0));
}

}  // namespace

StripLook stripLook(LibraryBuilder& lib) {
    StripLook look{art::rgb(0x06081a), art::rgb(0x00081a), art::rgb(0xfff4e0)};
    if (!lib.has(std::string(N::sentenceStrip))) return look;
    // The strip draws its rim, then the plate its text stands on.
    int grounds = 0;
    bool textFound = false;
    for (const auto& e : lib.get(std::string(N::sentenceStrip)).symbol().elements) {
        // Elements that first appear after frame 1 belong to later pages and must not affect the
        // look.
        if (e.kind != clips::Element::Kind::Shape || e.firstFrame > 1) continue;
        const auto c = paintColor(e.shape.fill);
        if (!c) continue;
        if (e.shape.kind == clips::Shape::Kind::Text) {
            if (!textFound) look.text = *c, textFound = true;
        } else if (grounds < 2) {
            (grounds == 0 ? look.rim : look.ground) = *c;
            // The first ground fills both fields, so a strip with a single plate gets equal rim
            // and ground; a second plate then replaces the ground only.
            if (grounds == 0) look.ground = *c;
            ++grounds;
        }
    }
    return look;
}

const std::array<Swatch, 3>& swatches() {
    // Multipliers act on the strip's own colours, so the result depends on them: with the fallback
    // look, times 10 turns the ground 0, 8, 26 into 0, 80, 255, while the orange row turns the
    // text 255, 244, 224 into 254, 117, 18.
    static const std::array<Swatch, 3> table = {{
        {N::orangeSwatch, multipliers(0.996, 0.478, 0.082), "Orange"},
        {N::blueSwatch, multipliers(16711680, 1, 1), "Red"},
        {N::whiteSwatch, multipliers(10, 10, 10), "Blue"},
    }};
    return table;
}

clips::Rgba transformed(clips::Rgba c, const clips::ColorTransform& t) {
    return clips::Rgba{channel(c.r, t.redMultiplier, t.redOffset), channel(c.g, t.greenMultiplier, t.greenOffset),
                       channel(c.b, t.blueMultiplier, t.blueOffset), channel(c.a, t.alphaMultiplier, t.alphaOffset)};
}

// Frame 1 at rest, frame 2 chosen: a ring in the accent colour and a tick.
void buildSwatches(BuildContext& ctx) {
    namespace S = content::layout::swatch;
    const StripLook look = stripLook(ctx.library);
    const double w = layout::orangecolor.w, h = layout::orangecolor.h;
    for (const auto& swatch : swatches()) {
        auto& s = ctx.library.symbol(symbolOf(swatch.instance), S::frames).startsStopped();
        s.shape(1, S::frames,
                art::outlined(art::roundRect(0, 0, w, h, 12, art::solid(transformed(look.rim, swatch.transform))),
                              palette::ink(), 2));
        s.shape(1, S::frames,
                art::roundRect(5, 5, w - 10, h - 10, 8, art::solid(transformed(look.ground, swatch.transform))));
        s.shape(1, S::frames, line(0, 0, w, h, "Aa", 22, true, transformed(look.text, swatch.transform)));
        s.shape(S::chosen, S::chosen,
                art::outlined(art::roundRect(-4, -4, w + 8, h + 8, 15, clips::Paint{}), palette::accent(), 3));
        // The tick's disc is centred near the top right corner and overhangs it, reaching 8 units
        // past the right and top edges.
        const double r = 10, cx = w - 2, cy = 2;
        s.shape(S::chosen, S::chosen, art::ellipse(cx - r, cy - r, 2 * r, 2 * r, art::solid(palette::accent())));
        s.shape(S::chosen, S::chosen,
                art::outlined(art::path("M" + num(cx - 5) + " " + num(cy) + " L" + num(cx - 1.5) + " " + num(cy + 4) +
                                            " L" + num(cx + 5) + " " + num(cy - 4),
                                        clips::Paint{}),
                              palette::onAccent(), 2.5));
    }
}

}  // namespace coursec::mainscreen
