#pragma once
// A radial gradient's pixels worked out straight onto an image, in bands of
// rows on several threads. A screenful of soft glow is millions of pixels,
// each a square root and a colour lookup: at 4K one glow took 13 ms of
// pixman's time on one core, most of the first frame.
//
// Each pixel is worked out from its own coordinates alone: its centre
// through the matrix, its distance from the centre, the colour between the
// two stops around it. (Pixman steps along each row from where the row
// starts, so its last bits depend on that start.) So any part of the
// gradient, on any thread, in any band or rectangle, has exactly the pixels
// that the whole of it has there: an image made for part of a fill, or a
// part worked out afresh, agrees to the bit with a frame drawn whole.
// Colours are blended premultiplied as pixman blends them, so the pixels
// are within a unit of what Cairo draws.

#include <cairo.h>

#include "platform/clips/Art.h"

namespace render {

// Paints the radial `paint` with operator SOURCE onto `image` (ARGB32):
// its pixel (i, j) shows the gradient at device pixel (i + atX, j + atY),
// device space being user space under `linear` (a matrix with no offset).
// Uses up to `threads` threads (counting the caller's). False, with the
// image untouched, when the paint is not a radial gradient that can be
// evaluated (no stops, no radius, a matrix with no inverse).
bool paintRadialPixels(cairo_surface_t* image, const clips::Paint& paint, const cairo_matrix_t& linear, int atX,
                       int atY, int threads);

// Threads worth using for an image of this many pixels on this machine.
int radialPixelThreads(long long pixels);

}  // namespace render
