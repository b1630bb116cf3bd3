#include "tools/coursec/TextMeasure.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <mutex>

namespace coursec {

namespace {

// One context for the process: making the font map loads the font
// configuration, far too slow to repeat.
PangoContext* sharedContext() {
    static PangoContext* context = [] {
        PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_new());
        pango_cairo_context_set_resolution(c, 72);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(c, options);
        cairo_font_options_destroy(options);
        return c;
    }();
    return context;
}

}  // namespace

TextExtent measureText(const std::string& text, const std::string& font, double wrapWidth) {
    static std::mutex one;
    std::lock_guard lock(one);
    PangoLayout* layout = pango_layout_new(sharedContext());
    pango_layout_set_text(layout, text.data(), int(text.size()));
    PangoFontDescription* description = pango_font_description_from_string(font.c_str());
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    if (wrapWidth > 0) {
        pango_layout_set_width(layout, int(wrapWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    TextExtent out;
    out.lines = pango_layout_get_line_count(layout);
    out.height = double(logical.height) / PANGO_SCALE;
    // With a width set the logical rectangle spans it all; the widest line
    // is what takes room.
    for (int i = 0; i < out.lines; ++i) {
        PangoRectangle lineInk, lineLogical;
        pango_layout_line_get_extents(pango_layout_get_line_readonly(layout, i), &lineInk, &lineLogical);
        out.width = std::max(out.width, double(lineLogical.width) / PANGO_SCALE);
    }
    g_object_unref(layout);
    return out;
}

}  // namespace coursec
