#pragma once
// A radial gradient's pixels worked out straight onto an image, in bands of
// rows on several threads. A screenful of soft glow is millions of pixels,
// each a square root and a colour lookup: at 4K one glow took 13 ms on one
// core, most of the first frame.
//
// Pixman works each row out from its own start: the first pixel's centre
// goes through the transform, then the row steps along. Every band here is
// given the very same source image, transform and source coordinates as
// the whole image would be, only fewer rows, so the pixels cannot depend
// on how the rows were shared out.

#include <cairo.h>

#include "platform/clips/Art.h"

namespace render {

// Paints the radial `paint` with operator SOURCE onto `image` (ARGB32):
// its pixel (i, j) shows the gradient at device pixel (i + atX, j + atY),
// device space being user space under `linear` (a matrix with no offset).
// Uses up to `threads` threads (counting the caller's). False, with the
// image untouched, when the gradient or the place is outside what pixman's
// fixed-point numbers hold; the caller then draws it with Cairo.
bool paintRadialPixels(cairo_surface_t* image, const clips::Paint& paint, const cairo_matrix_t& linear, int atX,
                       int atY, int threads);

// Threads worth using for an image of this many pixels on this machine.
int radialPixelThreads(long long pixels);

}  // namespace render
