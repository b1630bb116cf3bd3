// Reads back what the course left behind in an end-to-end run, for the
// test script:
//   probe colours PNG                     distinct colours in the picture
//   probe differ PNG PNG X Y W H          pixels that differ inside the box
//   probe loud RAW                        float32 samples louder than -60 dB
//   probe size PNG                        the picture's width and height
// Each prints one number (size: two); a file it cannot read is an error (status 2).

#include <cairo.h>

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

int differ(const std::string& a, const std::string& b, int x0, int y0, int w, int h) {
    Image first, second;
    if (!load(a, first) || !load(b, second)) return 2;
    long count = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const bool inside = x >= 0 && y >= 0 && x < first.width() && y < first.height() && x < second.width() &&
                                y < second.height();
            if (inside && (first.at(x, y) & 0xffffffu) != (second.at(x, y) & 0xffffffu)) ++count;
        }
    std::cout << count << "\n";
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
    if (a.size() == 7 && a[0] == "differ")
        return differ(a[1], a[2], std::atoi(a[3].c_str()), std::atoi(a[4].c_str()), std::atoi(a[5].c_str()),
                      std::atoi(a[6].c_str()));
    std::cerr << "usage: probe colours PNG | differ PNG PNG X Y W H | loud RAW | size PNG\n";
    return 2;
}
