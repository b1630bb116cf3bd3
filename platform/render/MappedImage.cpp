/*
 * Makes ARGB32 Cairo surfaces over anonymous memory mappings on Unix, and ordinary image surfaces
 * elsewhere. The mapping's address and length travel with the surface as user data, so destroying
 * the surface also unmaps its pixels.
 */
#include "platform/render/MappedImage.h"

#include <cstddef>

#if defined(__unix__)
#include <sys/mman.h>
#endif

namespace render {

namespace {

#if defined(__unix__)
struct Mapping {
    void* start = nullptr;
    std::size_t length = 0;
};

// Cairo tells user data apart by the key's address, so its contents do not matter.
const cairo_user_data_key_t mappingKey{};

void unmap(void* data) {
    auto* mapping = static_cast<Mapping*>(data);
    munmap(mapping->start, mapping->length);
    delete mapping;
}
#endif

}  // namespace

cairo_surface_t* newMappedImage(int width, int height) {
#if defined(__unix__)
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    // Cairo gives a stride of -1 for a width it cannot handle, which must not reach the length
    // computed below.
    if (width <= 0 || height <= 0 || stride <= 0) return nullptr;
    const std::size_t length = std::size_t(stride) * std::size_t(height);
    void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(start),
                                                                   CAIRO_FORMAT_ARGB32, width, height, stride);
    auto* mapping = new Mapping{start, length};
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &mappingKey, mapping, unmap) != CAIRO_STATUS_SUCCESS) {
        // Cairo has not taken over the mapping on this path, so it is unmapped by hand, after the
        // surface that points into it.
        cairo_surface_destroy(surface);
        unmap(mapping);
        return nullptr;
    }
    return surface;
#else
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) return surface;
    cairo_surface_destroy(surface);
    return nullptr;
#endif
}

}  // namespace render
