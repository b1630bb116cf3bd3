#pragma once
// Image surfaces whose pixels are mapped from the system apart from the
// heap. Kept pictures, gradient images and the scratch are megabytes each
// and come and go with the screen; carved out of the heap, their room stays
// resident once they are dropped (the heap gives back only its top), and
// the next large block is served from it. Mapped apart, a dropped image's
// memory goes back to the system at once, and a fresh one starts as pages
// of zeros that cost nothing until drawn on.

#include <cairo.h>

namespace render {

// An ARGB32 image of width × height, cleared; null when it cannot be made.
cairo_surface_t* newMappedImage(int width, int height);

}  // namespace render
