/*
 * Measures a text shape by laying it out in Pango: its font, its text and, if it has one, its wrap
 * width go into a fresh layout, and the line count, height and widest line come back in pixels.
 * One context, made on first use and kept from then on, serves every layout, so all measurements
 * share the same resolution and font options.
 */
#include "PangoText.h"

#include <pango/pangocairo.h>

namespace coursec::test {

namespace {

PangoContext* context() {
    static PangoContext* shared = [] {
        PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_new());
        // At 72 dpi a font of 30 points measures 30 pixels; at 96 dpi it would measure 40.
        pango_cairo_context_set_resolution(c, 72);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(c, options);
        // The context keeps its own copy of the options, so they can be freed here.
        cairo_font_options_destroy(options);
        return c;
    }();
    return shared;
}

}  // namespace

LaidText layOut(const clips::Shape& text) {
    PangoLayout* layout = pango_layout_new(context());
    pango_layout_set_text(layout, text.text.data(), int(text.text.size()));
    PangoFontDescription* font = pango_font_description_from_string(text.font.c_str());
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    if (text.w > 0) {
        // Pango counts in units of 1/1024 pixel, so a width of 600 becomes 614400. Without a width
        // the text breaks only at its own newlines.
        pango_layout_set_width(layout, int(text.w * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    LaidText out;
    out.lines = pango_layout_get_line_count(layout);
    out.height = double(logical.height) / PANGO_SCALE;
    // With a width set, the logical rectangle spans the whole width; the
    // widest line is what must fit.
    for (int i = 0; i < out.lines; ++i) {
        PangoRectangle lineInk, lineLogical;
        pango_layout_line_get_extents(pango_layout_get_line_readonly(layout, i), &lineInk, &lineLogical);
        out.width = std::max(out.width, double(lineLogical.width) / PANGO_SCALE);
    }
    g_object_unref(layout);
    return out;
}

}  // namespace coursec::test
