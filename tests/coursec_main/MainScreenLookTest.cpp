// How the main screen reads: every text laid out with Pango fits its box in
// the installed font, and the swatches preview what they do to the strip.

#include <gtest/gtest.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>

#include "BuiltMainScreen.h"
#include "content/Names.h"
#include "tools/coursec/ArtKit.h"
#include "tools/coursec/audio/VoiceTable.h"
#include "tools/coursec/builders/MainScreenSwatches.h"

namespace mainscreen_test {
namespace {

namespace N = content::names;

class PangoText {
public:
    PangoText()
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8), cairo_surface_destroy),
          cr_(cairo_create(surface_.get()), cairo_destroy),
          layout_(pango_cairo_create_layout(cr_.get()), g_object_unref) {}

    struct Extent {
        double w, h;
        std::string family;
    };

    Extent measure(const clips::Shape& s) {
        PangoFontDescription* desc = pango_font_description_from_string(s.font.c_str());
        pango_layout_set_font_description(layout_.get(), desc);
        pango_layout_set_width(layout_.get(), s.w > 0 ? int(s.w * PANGO_SCALE) : -1);
        pango_layout_set_wrap(layout_.get(), PANGO_WRAP_WORD_CHAR);
        pango_layout_set_text(layout_.get(), s.text.c_str(), -1);
        PangoRectangle logical;
        pango_layout_get_extents(layout_.get(), nullptr, &logical);
        PangoFontMap* map = pango_cairo_font_map_get_default();
        std::unique_ptr<PangoContext, decltype(&g_object_unref)> context(pango_font_map_create_context(map),
                                                                         g_object_unref);
        std::unique_ptr<PangoFont, decltype(&g_object_unref)> font(pango_font_map_load_font(map, context.get(), desc),
                                                                   g_object_unref);
        PangoFontDescription* actual = pango_font_describe(font.get());
        Extent e{double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE,
                 pango_font_description_get_family(actual)};
        pango_font_description_free(actual);
        pango_font_description_free(desc);
        return e;
    }

private:
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr_;
    std::unique_ptr<PangoLayout, decltype(&g_object_unref)> layout_;
};

bool ours(const std::string& symbol) { return symbol.rfind("main.", 0) == 0 || symbol == "root"; }

// Wrapped text must end within its box; a single line must be as wide as
// the text, or it would wrap onto a line that the box has no room for.
TEST(MainScreenLook, EveryTextFitsItsBoxInDejaVuSans) {
    PangoText pango;
    int texts = 0;
    for (const auto& symbol : built().library->symbols) {
        if (!ours(symbol.name)) continue;
        for (const auto& e : symbol.elements) {
            if (e.kind != clips::Element::Kind::Shape || e.shape.kind != clips::Shape::Kind::Text) continue;
            const auto& s = e.shape;
            ++texts;
            const auto extent = pango.measure(s);
            EXPECT_EQ(extent.family, "DejaVu Sans") << symbol.name << ": " << s.text;
            EXPECT_LE(extent.h, s.h + 1) << symbol.name << ": \"" << s.text << "\" in " << s.w << "x" << s.h;
            EXPECT_LE(extent.w, s.w + 0.5) << symbol.name << ": \"" << s.text << "\"";
        }
    }
    EXPECT_GT(texts, 40);
}

TEST(MainScreenLook, AboutPanelSaysWhatTheCourseIsAndWhoMadeWhat) {
    const auto& screen = built();
    std::string all;
    for (const auto& e : symbolAt(*screen.library, std::string(N::aboutPanel) + ".card").elements)
        if (e.shape.kind == clips::Shape::Kind::Text) all += e.shape.text + "\n";
    const auto& about = screen.course.about;
    for (const std::string& expected :
         {about.name, about.version, about.holds, about.privacy, std::string("RHVoice"), std::string("Flite"),
          std::string("Carnegie Mellon University"), std::string("DejaVu Sans"), std::string("Music")})
        EXPECT_NE(all.find(expected), std::string::npos) << expected;
    // The credits name every voice the course speaks with, so a voice
    // changed in course/voices.json cannot leave them behind.
    for (const auto& [speaker, voice] : coursec::loadVoices(screen.course.folder / "voices.json"))
        EXPECT_NE(all.find(" " + voice.voice), std::string::npos) << speaker << " speaks with " << voice.voice;
}

// The colours a transform gives are the renderer's: channel times
// multiplier, clamped.
TEST(MainScreenLook, SwatchesPreviewTheirTransformOfTheStrip) {
    using coursec::mainscreen::transformed;
    const auto& t = coursec::mainscreen::swatches();
    const clips::Rgba white{255, 255, 255, 255}, black{0, 0, 0, 255};
    EXPECT_EQ(transformed(white, t[0].transform), (clips::Rgba{254, 122, 21, 255}));
    EXPECT_EQ(transformed((clips::Rgba{1, 7, 9, 255}), t[1].transform), (clips::Rgba{255, 7, 9, 255}));
    EXPECT_EQ(transformed((clips::Rgba{26, 25, 0, 255}), t[2].transform), (clips::Rgba{255, 250, 0, 255}));
    for (const auto& s : t) EXPECT_EQ(transformed(black, s.transform), black);

    const auto& lib = *built().library;
    for (const auto& swatch : t) {
        SCOPED_TRACE(std::string(swatch.instance));
        const auto& s = symbolAt(lib, swatch.instance);
        // The rim, the ground inside it and the text, each through the
        // swatch's transform; the stand-in strip has one ground for both.
        ASSERT_GE(s.elements.size(), 3u);
        EXPECT_EQ(s.elements[0].shape.fill.color, transformed(coursec::art::rgb(standInGround), swatch.transform));
        EXPECT_EQ(s.elements[1].shape.fill.color, transformed(coursec::art::rgb(standInGround), swatch.transform));
        EXPECT_EQ(s.elements[2].shape.fill.color, transformed(coursec::art::rgb(standInText), swatch.transform));
    }
    EXPECT_NE(symbolAt(lib, N::orangeSwatch).elements[0].shape.fill.color,
              symbolAt(lib, N::blueSwatch).elements[0].shape.fill.color);
}

}  // namespace
}  // namespace mainscreen_test
