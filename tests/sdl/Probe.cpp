// Reads back what the course left behind in an end-to-end run, for the
// test script:
//   probe colours PNG                     distinct colours in the picture
//   probe differ PNG PNG X Y W H [TOL]    pixels that differ inside the box
//                                         (by more than TOL in a channel)
//   probe grab PNG                        what the X server shows on the
//                                         screen, as a PNG
//   probe loud RAW                        float32 samples louder than -60 dB
//   probe size PNG                        the picture's width and height
// Each prints one number (size: two); a file it cannot read is an error (status 2).

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

struct Image {
    cairo_surface_t* surface = nullptr;
    ~Image() {
        if (surface) cairo_surface_destroy(surface);
    }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    std::uint32_t at(int x, int y) const {
        const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }
};

bool load(const std::string& file, Image& image) {
    image.surface = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(image.surface) != CAIRO_STATUS_SUCCESS) {
        std::cerr << "probe: cannot read " << file << " ("
                  << cairo_status_to_string(cairo_surface_status(image.surface)) << ")\n";
        return false;
    }
    cairo_surface_flush(image.surface);
    return true;
}

int colours(const std::string& file) {
    Image image;
    if (!load(file, image)) return 2;
    std::set<std::uint32_t> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) seen.insert(image.at(x, y) & 0xffffffu);
    std::cout << seen.size() << "\n";
    return 0;
}

// The largest difference of a colour channel between two pixels.
int channelDistance(std::uint32_t p, std::uint32_t q) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(int((p >> shift) & 0xffu) - int((q >> shift) & 0xffu)));
    return worst;
}

int differ(const std::string& a, const std::string& b, int x0, int y0, int w, int h, int tolerance) {
    Image first, second;
    if (!load(a, first) || !load(b, second)) return 2;
    long count = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const bool inside = x >= 0 && y >= 0 && x < first.width() && y < first.height() && x < second.width() &&
                                y < second.height();
            if (inside && channelDistance(first.at(x, y), second.at(x, y)) > tolerance) ++count;
        }
    std::cout << count << "\n";
    return 0;
}

// The root window's pixels, as the X server holds them.
int grab(const std::string& file) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::cerr << "probe: no X display\n";
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes,
                              ZPixmap);
    if (!image) {
        std::cerr << "probe: cannot read the screen\n";
        XCloseDisplay(display);
        return 2;
    }
    cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_RGB24, attributes.width, attributes.height);
    unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = std::uint32_t(XGetPixel(image, x, y)) & 0xffffffu;
    cairo_surface_mark_dirty(png);
    const cairo_status_t status = cairo_surface_write_to_png(png, file.c_str());
    cairo_surface_destroy(png);
    XDestroyImage(image);
    XCloseDisplay(display);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::cerr << "probe: cannot write " << file << "\n";
        return 2;
    }
    return 0;
}

int size(const std::string& file) {
    Image image;
    if (!load(file, image)) return 2;
    std::cout << image.width() << " " << image.height() << "\n";
    return 0;
}

int loud(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "probe: cannot read " << file << "\n";
        return 2;
    }
    std::vector<float> block(65536);
    long count = 0;
    while (in) {
        in.read(reinterpret_cast<char*>(block.data()), std::streamsize(block.size() * sizeof(float)));
        const auto n = std::size_t(in.gcount()) / sizeof(float);
        for (std::size_t i = 0; i < n; ++i)
            if (std::fabs(block[i]) > 0.001f) ++count;
    }
    std::cout << count << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() == 2 && a[0] == "colours") return colours(a[1]);
    if (a.size() == 2 && a[0] == "loud") return loud(a[1]);
    if (a.size() == 2 && a[0] == "size") return size(a[1]);
    if (a.size() == 2 && a[0] == "grab") return grab(a[1]);
    if ((a.size() == 7 || a.size() == 8) && a[0] == "differ")
        return differ(a[1], a[2], std::atoi(a[3].c_str()), std::atoi(a[4].c_str()), std::atoi(a[5].c_str()),
                      std::atoi(a[6].c_str()), a.size() == 8 ? std::atoi(a[7].c_str()) : 0);
    std::cerr << "usage: probe colours PNG | differ PNG PNG X Y W H [TOL] | grab PNG | loud RAW | size PNG\n";
    return 2;
}
