/*
 * Builds the costly objects that drawing needs and hands out the kept ones afterwards. Each
 * look-up tries its own map first, and on a miss builds the object, stores it and returns it.
 * Layouts are stamped with the current frame number, which endFrame() compares before moving it
 * on; paths, extents, gradients and images stay until the cache is destroyed. The cache owns what
 * it returns, so callers must not free it.
 */
#include "platform/render/ArtCache.h"

#include <bit>
#include <cstring>
#include <iostream>

#include "platform/render/Utf8.h"

namespace render {

namespace {

// Up to this many layouts are kept however long they go unused; above it, endFrame() starts to
// drop the idle ones.
constexpr std::size_t layoutsKeptWhenIdle = 512;

// One font map for the process: building it loads the font configuration,
// which is far too slow to repeat.
PangoFontMap* sharedFontMap() {
    static PangoFontMap* map = pango_cairo_font_map_new();
    return map;
}

// The caller owns the returned context. At 72 dots per inch a point is one pixel, so "DejaVu Sans
// 20" means 20 design pixels.
PangoContext* makeContext() {
    PangoContext* context = pango_font_map_create_context(sharedFontMap());
    // Font sizes are design pixels, and metrics must not depend on the
    // window's scale, or text would rewrap when the window is resized.
    pango_cairo_context_set_resolution(context, 72);
    // Hinting would fit glyph advances and outlines to the pixel grid, which makes line widths
    // depend on the scale.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    // The context keeps its own copy of the options.
    cairo_font_options_destroy(options);
    return context;
}

// The parts of a request that choose its layout: doubles by their bytes,
// an empty underline as none.
struct LayoutParts {
    // Views into the request or the key, so the parts must not outlive either.
    std::string_view text, font;
    // Comparing bits keeps equality in step with the hash: 0.0 and -0.0 count as different, and a
    // NaN equals itself, so its entry can be found again.
    std::uint64_t width, lineSpacing;
    int align;
    std::size_t underlineFrom, underlineTo;
    friend bool operator==(const LayoutParts&, const LayoutParts&) = default;
};

LayoutParts partsOf(std::string_view text, std::string_view font, double width, clips::TextAlign align,
                    double lineSpacing, std::size_t underlineFrom, std::size_t underlineTo) {
    // Empty ranges such as (5, 5) and (0, 0) look the same, so they share one layout.
    const bool underlined = underlineTo > underlineFrom;
    return {text,
            font,
            std::bit_cast<std::uint64_t>(width),
            std::bit_cast<std::uint64_t>(lineSpacing),
            static_cast<int>(align),
            underlined ? underlineFrom : 0,
            underlined ? underlineTo : 0};
}

LayoutParts partsOf(const TextRequest& r) {
    return partsOf(r.text, r.font, r.width, r.align, r.lineSpacing, r.underlineFrom, r.underlineTo);
}

// Folds the fields in one after another, so their order matters. The shifted term carries high
// bits down, which the multiplication alone would not do.
std::size_t hashOf(const LayoutParts& p) {
    std::size_t h = std::hash<std::string_view>{}(p.text);
    for (std::uint64_t v : {std::uint64_t(std::hash<std::string_view>{}(p.font)), p.width, p.lineSpacing,
                            std::uint64_t(p.align), std::uint64_t(p.underlineFrom), std::uint64_t(p.underlineTo)})
        h = (h ^ v) * 0x100000001b3ull + (h >> 29);
    return h;
}

PangoAlignment pangoAlignment(clips::TextAlign align) {
    switch (align) {
        case clips::TextAlign::Center: return PANGO_ALIGN_CENTER;
        case clips::TextAlign::Right: return PANGO_ALIGN_RIGHT;
        case clips::TextAlign::Left: break;
    }
    return PANGO_ALIGN_LEFT;
}

}  // namespace

// Cairo takes components from 0 to 1, not multiplied by alpha, so 255 becomes 1.0.
void setSourceColor(cairo_t* cr, clips::Rgba c) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

ArtCache::ArtCache(std::filesystem::path imageFolder, Reporter report)
    : imageFolder_(std::move(imageFolder)), report_(std::move(report)), context_(makeContext()) {
    // Calling an empty std::function throws, so a default here lets the other methods report
    // without checking.
    if (!report_) report_ = [](const std::string& message) { std::cerr << "course: " << message << '\n'; };
}

ArtCache::~ArtCache() {
    // The map holds raw pointers, so these references must be given back by hand; the patterns and
    // images free themselves through their deleters.
    for (auto& [key, entry] : layouts_) g_object_unref(entry.layout);
    g_object_unref(context_);
}

// Copies the text and font, because the request only views strings that may be gone by the next
// frame.
ArtCache::LayoutKey::LayoutKey(const TextRequest& r)
    : text(r.text),
      font(r.font),
      width(r.width),
      align(r.align),
      lineSpacing(r.lineSpacing),
      underlineFrom(r.underlineFrom),
      underlineTo(r.underlineTo) {}

// Both overloads go through hashOf(), because a request must hash exactly like the key made from
// it or the look-up would miss.
std::size_t ArtCache::LayoutHash::operator()(const TextRequest& r) const { return hashOf(partsOf(r)); }

std::size_t ArtCache::LayoutHash::operator()(const LayoutKey& k) const {
    return hashOf(partsOf(k.text, k.font, k.width, k.align, k.lineSpacing, k.underlineFrom, k.underlineTo));
}

bool ArtCache::LayoutEqual::operator()(const LayoutKey& a, const LayoutKey& b) const {
    return partsOf(a.text, a.font, a.width, a.align, a.lineSpacing, a.underlineFrom, a.underlineTo) ==
           partsOf(b.text, b.font, b.width, b.align, b.lineSpacing, b.underlineFrom, b.underlineTo);
}

bool ArtCache::LayoutEqual::operator()(const TextRequest& r, const LayoutKey& k) const {
    return partsOf(r) == partsOf(k.text, k.font, k.width, k.align, k.lineSpacing, k.underlineFrom, k.underlineTo);
}

PangoLayout* ArtCache::layout(const TextRequest& r) {
    auto it = layouts_.find(r);
    if (it != layouts_.end()) {
        // Marks the layout as used in this frame, which protects it from the sweep in endFrame().
        it->second.lastUsed = frame_;
        return it->second.layout;
    }
    PangoLayout* layout = pango_layout_new(context_);
    // Pango refuses malformed UTF-8 with a warning and shows nothing.
    const std::string text = utf8::sanitized(r.text);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    // Copied into a string first, since a view need not end in the zero byte that Pango expects.
    PangoFontDescription* font = pango_font_description_from_string(std::string(r.font).c_str());
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    // Pango measures in units of 1/1024 pixel, so a width of 200 becomes 204800. With no positive
    // width the text breaks only at its own line ends.
    if (r.width > 0) {
        pango_layout_set_width(layout, static_cast<int>(r.width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(layout, pangoAlignment(r.align));
    if (r.lineSpacing > 0 && r.lineSpacing != 1.0)
        pango_layout_set_line_spacing(layout, static_cast<float>(r.lineSpacing));
    // The offsets are checked against the sanitized text; a range that ends beyond it is left out
    // whole.
    if (r.underlineTo > r.underlineFrom && r.underlineTo <= text.size()) {
        PangoAttrList* attrs = pango_attr_list_new();
        PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        underline->start_index = static_cast<guint>(r.underlineFrom);
        underline->end_index = static_cast<guint>(r.underlineTo);
        // The list takes over the attribute, and the layout takes its own reference to the list,
        // so only the list is released here.
        pango_attr_list_insert(attrs, underline);
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    ++layoutsBuilt_;
    // The key holds the text as requested, not the sanitized copy, so the same request finds this
    // entry next time.
    layouts_.emplace(LayoutKey(r), LayoutEntry{layout, frame_});
    return layout;
}

// Measured without an underline and kept by the shape's address, even after the layout itself is
// dropped. The reference stays valid as the map grows, because unordered_map does not move its
// elements.
const ArtCache::TextExtents& ArtCache::textExtents(const clips::Shape& s) {
    auto it = textExtents_.find(&s);
    if (it != textExtents_.end()) return it->second;
    TextExtents extents;
    pango_layout_get_pixel_extents(layout({s.text, s.font, s.w, s.align, s.lineSpacing, 0, 0}), &extents.ink,
                                   &extents.logical);
    return textExtents_.emplace(&s, extents).first->second;
}

void ArtCache::endFrame() {
    gradientImages_.endFrame();
    coverage_.endFrame();
    if (layouts_.size() > layoutsKeptWhenIdle) {
        for (auto it = layouts_.begin(); it != layouts_.end();) {
            // With frame_ at 7, a layout stamped 7 stays and one stamped 6 goes.
            if (it->second.lastUsed < frame_) {
                g_object_unref(it->second.layout);
                it = layouts_.erase(it);
            } else ++it;
        }
    }
    // Must follow the sweep: moved on earlier, it would make the layouts just drawn look unused.
    ++frame_;
}

const PathData& ArtCache::path(const clips::Shape& shape, std::string_view symbolName) {
    auto it = paths_.find(&shape);
    if (it != paths_.end()) return it->second;
    // The result is stored even when parsing fails, so a bad path is parsed and reported once.
    PathData parsed = parsePathData(shape.path);
    if (!parsed.ok())
        report_("symbol \"" + std::string(symbolName) + "\": path data \"" + shape.path + "\": " + parsed.error);
    return paths_.emplace(&shape, std::move(parsed)).first->second;
}

cairo_surface_t* ArtCache::image(const std::string& file, std::string_view symbolName) {
    auto it = images_.find(file);
    if (it != images_.end()) return it->second.get();
    std::filesystem::path where(file);
    if (where.is_relative() && !imageFolder_.empty()) where = imageFolder_ / where;
    // On failure cairo returns a surface in an error state rather than null, so the status has to
    // be asked for.
    cairo_surface_t* surface = cairo_image_surface_create_from_png(where.string().c_str());
    const cairo_status_t status = cairo_surface_status(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        report_("symbol \"" + std::string(symbolName) + "\": image \"" + where.string() + "\" cannot be loaded (" +
                cairo_status_to_string(status) + ")");
        cairo_surface_destroy(surface);
        surface = nullptr;
    }
    // A failed load is stored as null, so later calls neither read the disk nor report again. The
    // key is the name as given, not the resolved path.
    return images_.emplace(file, std::unique_ptr<cairo_surface_t, SurfaceDeleter>(surface)).first->second.get();
}

cairo_pattern_t* ArtCache::gradient(const clips::Paint& paint) {
    using K = clips::Paint::Kind;
    if (paint.kind != K::Linear && paint.kind != K::Radial) return nullptr;
    auto it = gradients_.find(&paint);
    if (it != gradients_.end()) return it->second.get();
    // For a radial paint x1 is the outer radius, not a coordinate: the circles share the centre
    // (x0, y0) and grow from 0 to x1.
    cairo_pattern_t* p = paint.kind == K::Linear
                             ? cairo_pattern_create_linear(paint.x0, paint.y0, paint.x1, paint.y1)
                             : cairo_pattern_create_radial(paint.x0, paint.y0, 0, paint.x0, paint.y0, paint.x1);
    for (const auto& stop : paint.stops)
        cairo_pattern_add_color_stop_rgba(p, stop.offset, stop.color.r / 255.0, stop.color.g / 255.0,
                                          stop.color.b / 255.0, stop.color.a / 255.0);
    // Beyond the ends of the gradient, the nearest end colour carries on.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    return gradients_.emplace(&paint, std::unique_ptr<cairo_pattern_t, PatternDeleter>(p)).first->second.get();
}

}  // namespace render
