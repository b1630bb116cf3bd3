// courseicon OUTDIR: draws the course's icon once, as a scalable SVG and as
// PNGs of the sizes desktops ask for, so that every size is the same picture.
//
// The picture: a deep blue rounded square with two speech bubbles, the
// learner's (orange) answering the speaker's (white) — a conversation.

#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>

namespace {

constexpr double side = 256;  // the drawing's own units

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    const double q = std::numbers::pi / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -q, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, q);
    cairo_arc(cr, x + r, y + h - r, r, q, 2 * q);
    cairo_arc(cr, x + r, y + r, r, 2 * q, 3 * q);
    cairo_close_path(cr);
}

// A bubble with its tail at the lower left (or, mirrored, the lower right).
void bubble(cairo_t* cr, double x, double y, double w, double h, bool tailRight) {
    roundedRect(cr, x, y, w, h, h * 0.32);
    const double tx = tailRight ? x + w * 0.78 : x + w * 0.22;
    const double dir = tailRight ? 1 : -1;
    cairo_move_to(cr, tx - 14 * dir, y + h - 2);
    cairo_line_to(cr, tx + 18 * dir, y + h + 26);
    cairo_line_to(cr, tx + 10 * dir, y + h - 2);
    cairo_close_path(cr);
}

void lines(cairo_t* cr, double x, double y, double w, int count, double gap) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 11);
    for (int i = 0; i < count; ++i) {
        cairo_move_to(cr, x, y + i * gap);
        cairo_line_to(cr, x + (i + 1 == count ? w * 0.6 : w), y + i * gap);
    }
    cairo_stroke(cr);
}

void draw(cairo_t* cr) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, side);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.16, 0.36, 0.78);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.05, 0.15, 0.42);
    roundedRect(cr, 8, 8, side - 16, side - 16, 52);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);

    bubble(cr, 30, 40, 150, 86, false);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.16, 0.36, 0.78);
    lines(cr, 56, 70, 96, 2, 26);

    bubble(cr, 82, 136, 146, 74, true);
    cairo_set_source_rgb(cr, 1.0, 0.62, 0.16);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    lines(cr, 108, 162, 92, 2, 22);
}

bool writePng(const std::filesystem::path& file, int size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, size / side, size / side);
    draw(cr);
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

bool writeSvg(const std::filesystem::path& file) {
    cairo_surface_t* surface = cairo_svg_surface_create(file.c_str(), side, side);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: courseicon OUTDIR NAME\n");
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    const std::string name(argv[2]);
    std::error_code ec;
    // The layout of an icon theme: SIZExSIZE/apps and scalable/apps.
    std::filesystem::create_directories(out / "scalable" / "apps", ec);
    bool ok = writeSvg(out / "scalable" / "apps" / (name + ".svg"));
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::filesystem::path dir = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(dir, ec);
        ok = writePng(dir / (name + ".png"), size) && ok;
    }
    if (!ok) {
        std::fprintf(stderr, "courseicon: could not write the icon into %s\n", out.c_str());
        return 1;
    }
    return 0;
}
