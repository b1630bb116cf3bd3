/*
 * Turns a drawn shape into rows of runs of equal coverage, and blends one premultiplied colour
 * through those runs straight into an ARGB32 image's memory. Coverage::of() has cairo draw the
 * shape once on an 8-bit mask and packs it; paint() then walks the runs and fills, blends a few
 * pixels or blends a long run, as each one needs. The scalar, four-pixel and eight-pixel paths do
 * the same integer steps, so a pixel's result does not depend on which one reached it.
 * CoverageCache keeps finished coverages within a byte budget and drops those left unused;
 * endFrame() closes each frame, and pointers from get() are for use before it.
 */
#include "platform/render/ShapeCoverage.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The wide paths need both the target attribute and __builtin_cpu_supports(), hence the test for
// the compiler as well as for the processor family.
#define COURSE_WIDE_BLENDS 1
#endif

namespace render {

namespace {

// a × b / 255, rounded as the compositor rounds it.
inline std::uint32_t mul255(std::uint32_t a, std::uint32_t b) {
    // Exact for bytes without a division: 200 × 128 gives t = 25728, then (100 + 25728) >> 8 =
    // 100. The largest sum, for 255 × 255, is 65407, so the vector versions can do the same in
    // unsigned 16-bit lanes.
    const std::uint32_t t = a * b + 0x80;
    return ((t >> 8) + t) >> 8;
}

// Each channel of a premultiplied pixel times m / 255.
inline std::uint32_t scaled(std::uint32_t pixel, std::uint32_t m) {
    return mul255(pixel >> 24, m) << 24 | mul255((pixel >> 16) & 0xff, m) << 16 | mul255((pixel >> 8) & 0xff, m) << 8 |
           mul255(pixel & 0xff, m);
}

// d = s + d × (255 − alpha of s) / 255, channel by channel.
inline std::uint32_t over(std::uint32_t s, std::uint32_t d, std::uint32_t inverse) {
    // The sums need no clamp while s is premultiplied: a channel is at most alpha, and the scaled
    // d at most 255 − alpha, so nothing carries into the next channel.
    return ((s & 0xff000000u) + (mul255(d >> 24, inverse) << 24)) |
           (((s >> 16) & 0xff) + mul255((d >> 16) & 0xff, inverse)) << 16 |
           (((s >> 8) & 0xff) + mul255((d >> 8) & 0xff, inverse)) << 8 | ((s & 0xff) + mul255(d & 0xff, inverse));
}

#if defined(COURSE_WIDE_BLENDS)
// Eight pixels at a time where the processor has the wider registers: the
// same steps as four at a time, so the same pixels.
const bool wideBlends = __builtin_cpu_supports("avx2");

__attribute__((target("avx2"))) inline __m256i times255(__m256i wide, __m256i factor) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(wide, factor), _mm256_set1_epi16(0x80));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Returns how many of the n pixels it blended (a multiple of eight).
__attribute__((target("avx2"))) int overRunWide(std::uint32_t* d, int n, std::uint32_t s, std::uint32_t inverse) {
    const __m256i zero = _mm256_setzero_si256(), factor = _mm256_set1_epi16(short(inverse));
    const __m256i source = _mm256_set1_epi32(int(s));
    int i = 0;
    // Unpacking and packing both work within each 128-bit half, so the pixels come back in their
    // own order without a permute.
    for (; i + 8 <= n; i += 8) {
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        const __m256i low = times255(_mm256_unpacklo_epi8(pixels, zero), factor);
        const __m256i high = times255(_mm256_unpackhi_epi8(pixels, zero), factor);
        // A plain add is enough here, for the same reason as in over(): a premultiplied source
        // cannot take a channel past 255.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_add_epi8(_mm256_packus_epi16(low, high), source));
    }
    return i;
}

// 255 − each pixel's alpha, in all four of its 16-bit channels.
__attribute__((target("avx2"))) inline __m256i inverseAlphas(__m256i wide) {
    // The shuffles copy word 3 of each pixel, its alpha, over the other three. For a byte, XOR
    // with 255 equals subtracting from 255: alpha 64 gives 191.
    return _mm256_xor_si256(_mm256_shufflehi_epi16(_mm256_shufflelo_epi16(wide, 0xff), 0xff),
                            _mm256_set1_epi16(0xff));
}

__attribute__((target("avx2"))) int overPixelsWide(std::uint32_t* d, const std::uint32_t* s, int n) {
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        // Clear source (a glow's corners) leaves the pixels as they are.
        if (_mm256_testz_si256(source, source)) continue;
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        const __m256i low =
            times255(_mm256_unpacklo_epi8(pixels, zero), inverseAlphas(_mm256_unpacklo_epi8(source, zero)));
        const __m256i high =
            times255(_mm256_unpackhi_epi8(pixels, zero), inverseAlphas(_mm256_unpackhi_epi8(source, zero)));
        // Saturating, unlike overRunWide(): the source pixels come from an image, and a channel
        // that exceeds its alpha is held at 255 just as the scalar loop in overPixels() holds it.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                            _mm256_adds_epu8(_mm256_packus_epi16(low, high), source));
    }
    return i;
}
#endif

// Source `s` (already scaled by the run's coverage) over n pixels.
void overRun(std::uint32_t* d, int n, std::uint32_t s) {
    const std::uint32_t inverse = 255 - (s >> 24);
    // At alpha 255 nothing of d remains, so the blend is a plain fill. An all-zero source would
    // multiply d by 255 / 255, which gives d back exactly, so it can stop early.
    if (inverse == 0) return fillPixels(d, n, s);
    if (s == 0) return;
    int i = 0;
#if defined(COURSE_WIDE_BLENDS)
    // Each stage takes up where the one before stopped: with the wide registers, 15 pixels go as
    // 8, then 4, then 3 one by one.
    if (wideBlends) i = overRunWide(d, n, s, inverse);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(0x80);
    const __m128i factor = _mm_set1_epi16(short(inverse)), source = _mm_set1_epi32(int(s));
    for (; i + 4 <= n; i += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        auto times = [&](__m128i wide) {
            const __m128i t = _mm_add_epi16(_mm_mullo_epi16(wide, factor), half);
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        };
        const __m128i low = times(_mm_unpacklo_epi8(pixels, zero)), high = times(_mm_unpackhi_epi8(pixels, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_add_epi8(_mm_packus_epi16(low, high), source));
    }
#endif
    for (; i < n; ++i) d[i] = over(s, d[i], inverse);
}

#if defined(__SSE2__)
// A few pixels (a rim's antialiased edge) of the colour unpacked in
// `source`, scaled by coverage m, over d: one pixel at a time in a register,
// the same steps as overRun(), so the same pixels.
void blendFew(std::uint32_t* d, int n, __m128i source, std::uint32_t m) {
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(0x80);
    auto times = [&](__m128i a, __m128i b) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    // Multiplying by 255 / 255 changes nothing, so full coverage skips it. Only the low four lanes
    // matter from here on, as they hold the one pixel; that is why a single low shuffle is enough
    // to spread the alpha.
    const __m128i s = m == 255 ? source : times(source, _mm_set1_epi16(short(m)));
    const __m128i inverse = _mm_xor_si128(_mm_shufflelo_epi16(s, 0xff), _mm_set1_epi16(0xff));
    for (int i = 0; i < n; ++i) {
        const __m128i pixel = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(d[i])), zero);
        d[i] = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(times(pixel, inverse), s), zero)));
    }
}
#endif

}  // namespace

void fillPixels(std::uint32_t* d, int n, std::uint32_t pixel) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(int(pixel));
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), four);
#endif
    // The last pixels, at most three after the vector loop, or the whole run without SSE2. n must
    // not be negative.
    std::fill(d + i, d + n, pixel);
}

// Each source pixel brings its own alpha, so the factor is worked out per pixel, where overRun()
// has one for the whole run. Both arrays need n pixels but no alignment, since the loads and
// stores are the unaligned kind.
void overPixels(std::uint32_t* d, const std::uint32_t* s, int n) {
    int i = 0;
#if defined(COURSE_WIDE_BLENDS)
    if (wideBlends) i = overPixelsWide(d, s, n);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(0x80), full = _mm_set1_epi16(0xff);
    auto times = [&](__m128i wide, __m128i factor) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(wide, factor), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    auto inverseAlpha = [&](__m128i wide) {
        return _mm_xor_si128(_mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xff), 0xff), full);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i low = times(_mm_unpacklo_epi8(pixels, zero), inverseAlpha(_mm_unpacklo_epi8(source, zero)));
        const __m128i high = times(_mm_unpackhi_epi8(pixels, zero), inverseAlpha(_mm_unpackhi_epi8(source, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(_mm_packus_epi16(low, high), source));
    }
#endif
    for (; i < n; ++i) {
        const std::uint32_t inverse = 255 - (s[i] >> 24);
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            // With source alpha 128 and channel 100 over 200, inverse is 127, the scaled 200
            // becomes 100, and c is 200. The clamp on the next line keeps a sum above 255 from
            // spilling into the neighbouring channel.
            const std::uint32_t c = ((s[i] >> shift) & 0xff) + mul255((d[i] >> shift) & 0xff, inverse);
            out |= std::min<std::uint32_t>(c, 255) << shift;
        }
        d[i] = out;
    }
}

namespace {

// The length of the run of bytes equal to p[0] from p, at most n.
int runLength(const unsigned char* p, int n) {
    // p[0] is read at once, so n must be at least 1.
    const unsigned char v = p[0];
    int i = 1;
    std::uint64_t pattern;
    std::memset(&pattern, v, sizeof pattern);
    // Compares eight bytes at a time, copied out so that alignment does not matter. The first word
    // that differs is left to the byte loop: for 20 equal bytes in a longer row, i goes 1, 9, 17,
    // and then byte by byte to 20.
    while (i + 8 <= n) {
        std::uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        if (word != pattern) break;
        i += 8;
    }
    while (i < n && p[i] == v) ++i;
    return i;
}

}  // namespace

Coverage Coverage::of(const cairo_rectangle_int_t& box, const std::function<void(cairo_t*)>& draw) {
    Coverage c;
    // An empty box, or a mask that cairo cannot create, yields a default Coverage without `draw`
    // being called.
    if (box.width <= 0 || box.height <= 0) return c;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, box.width, box.height);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return c;
    }
    // Lets `draw` work in the target's device coordinates: the point (box.x, box.y) lands on the
    // mask's pixel (0, 0).
    cairo_surface_set_device_offset(mask, -box.x, -box.y);
    cairo_t* cr = cairo_create(mask);
    draw(cr);
    cairo_destroy(cr);
    // Cairo may still hold back drawing; it must be flushed before the bytes are read directly.
    cairo_surface_flush(mask);
    const unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    c.box_ = box;
    c.rowStart_.reserve(std::size_t(box.height) + 1);
    for (int y = 0; y < box.height; ++y) {
        // Row y owns the runs from rowStart_[y] up to rowStart_[y + 1]. A blank row gets two equal
        // entries.
        c.rowStart_.push_back(std::uint32_t(c.runs_.size()));
        const unsigned char* row = data + std::ptrdiff_t(y) * stride;
        for (int x = 0; x < box.width;) {
            // A run's length is stored in 16 bits, so the cap keeps the cast below lossless.
            const int n = std::min(runLength(row + x, box.width - x), 0xffff);
            // Zero coverage is stored as a gap, so paint() never visits those pixels. The run's x
            // is in device space, not counted from the box.
            if (row[x] != 0) c.runs_.push_back({box.x + x, std::uint16_t(n), row[x]});
            x += n;
        }
    }
    // Closes the last row, so paint() can read the entry after any row without a special case.
    c.rowStart_.push_back(std::uint32_t(c.runs_.size()));
    c.runs_.shrink_to_fit();
    cairo_surface_destroy(mask);
    return c;
}

// `pixel` is premultiplied, as pixelOf() returns it, and `area` is in the same device space as the
// box. The pixels are written past cairo, so no clip of a context applies: `area` and the box are
// the only limits, and the caller keeps `area` within the surface.
void Coverage::paint(cairo_surface_t* surface, const cairo_rectangle_int_t& area, std::uint32_t pixel) const {
    if (empty()) return;
    const int x1 = std::max(area.x, box_.x), x2 = std::min(area.x + area.width, box_.x + box_.width);
    const int y1 = std::max(area.y, box_.y), y2 = std::min(area.y + area.height, box_.y + box_.height);
    if (x2 <= x1 || y2 <= y1) return;
    double offsetX = 0, offsetY = 0;
    cairo_surface_get_device_offset(surface, &offsetX, &offsetY);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The offset is taken as whole pixels. On a strip with offset −256, device row 300 is image
    // row 44; shifting `row` by dx likewise lets it be indexed by device x.
    const int dx = int(offsetX), dy = int(offsetY);
    // An opaque colour where it covers wholly sets the pixels (the blend
    // would give the colour itself): inside a rim, say.
    const bool opaque = pixel >> 24 == 255;
#if defined(__SSE2__)
    const __m128i source = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(pixel)), _mm_setzero_si128());
#endif
    for (int y = y1; y < y2; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y + dy) * stride) + dx;
        const std::uint32_t end = rowStart_[std::size_t(y - box_.y) + 1];
        for (std::uint32_t i = rowStart_[std::size_t(y - box_.y)]; i < end; ++i) {
            const Run& r = runs_[i];
            // Runs go from left to right, so the first one at or past the right edge ends the row.
            // Those wholly left of the area give to <= from and are passed over.
            if (r.x >= x2) break;
            const int from = std::max(r.x, x1), to = std::min(r.x + int(r.length), x2);
            if (to <= from) continue;
            if (opaque && r.value == 255) {
                fillPixels(row + from, to - from, pixel);
                continue;
            }
#if defined(__SSE2__)
            // Short runs skip the set-up of the wider loops; the pixels come out the same either
            // way.
            if (to - from < 8) {
                blendFew(row + from, to - from, source, r.value);
                continue;
            }
#endif
            // Coverage scales alpha along with the colour: opaque red 0xffff0000 at coverage 128
            // becomes 0x80800000, and overRun() then keeps 127 / 255 of what was there.
            overRun(row + from, to - from, r.value == 255 ? pixel : scaled(pixel, r.value));
        }
    }
}

// The shape counts by its address, not its contents, and the matrix by its exact values. Each step
// mixes in the hash so far, so the same numbers in another order normally hash differently.
std::size_t CoverageCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>{}(k.shape) ^ std::size_t(k.outline);
    auto add = [&](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    for (double v : {k.xx, k.yx, k.xy, k.yy, k.x0, k.y0}) add(std::hash<double>{}(v));
    for (int v : {k.area.x, k.area.y, k.area.width, k.area.height}) add(std::hash<int>{}(v));
    return h;
}

// Calls `make` only when the key is not held. The result is never null; it stays put until
// endFrame(), because makeRoom() does not evict what this frame has used.
const Coverage* CoverageCache::get(const Key& key, const std::function<Coverage()>& make) {
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.coverage;
    }
    Coverage made = make();
    ++made_;
    // Measured before `made` is moved from. Eviction and endFrame() subtract by the same formula,
    // which keeps bytes_ in step with the entries.
    const std::size_t bytes = made.bytes() + sizeof(Entry);
    if (!makeRoom(bytes)) {
        // No room without dropping something this frame uses: the coverage lives outside the map
        // until endFrame(). It is not found by key, so asking again makes it again.
        frameOnly_.push_back(std::make_unique<Coverage>(std::move(made)));
        return frameOnly_.back().get();
    }
    bytes_ += bytes;
    Entry& e = entries_[key];
    e.coverage = std::move(made);
    e.lastUsed = frame_;
    return &e.coverage;
}

// What is used in this frame stays: the frame is drawing with it.
bool CoverageCache::makeRoom(std::size_t bytes) {
    // Larger than the whole budget: refused before anything is evicted in vain.
    if (bytes > budget_) return false;
    // With a budget of 100 and 90 in use, a request for 30 evicts the least recently used entries
    // until at most 70 remain.
    while (bytes_ + bytes > budget_) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
            return a.second.lastUsed < b.second.lastUsed;
        });
        // If even the oldest entry was used in this frame, so were all the others, and none may
        // go. Entries evicted before this point stay evicted.
        if (oldest == entries_.end() || oldest->second.lastUsed >= frame_) return false;
        bytes_ -= oldest->second.coverage.bytes() + sizeof(Entry);
        entries_.erase(oldest);
    }
    return true;
}

// Has cairo paint the colour on a single pixel, so that premultiplying rounds as cairo does it,
// and remembers the answer under the colour's four bytes.
std::uint32_t CoverageCache::pixelOf(clips::Rgba color) {
    const std::uint32_t key = std::uint32_t(color.a) << 24 | std::uint32_t(color.r) << 16 |
                              std::uint32_t(color.g) << 8 | std::uint32_t(color.b);
    if (auto it = pixels_.find(key); it != pixels_.end()) return it->second;
    std::uint32_t pixel = 0;
    cairo_surface_t* one = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(&pixel),
                                                               CAIRO_FORMAT_ARGB32, 1, 1, 4);
    cairo_t* cr = cairo_create(one);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The surface writes into the local `pixel`; finishing it completes the drawing and ends its
    // use of that memory before the value is read.
    cairo_surface_finish(one);
    cairo_surface_destroy(one);
    return pixels_[key] = pixel;
}

void CoverageCache::endFrame() {
    frameOnly_.clear();
    std::erase_if(entries_, [&](const auto& e) {
        // If keptFrames were 3, an entry last used in frame 10 would go at the end of frame 13,
        // after three frames without use.
        const bool stale = e.second.lastUsed + keptFrames <= frame_;
        if (stale) bytes_ -= e.second.coverage.bytes() + sizeof(Entry);
        return stale;
    });
    // Counted up last, so the test above still sees the frame that is ending. From here on,
    // makeRoom() may evict what that frame used.
    ++frame_;
}

}  // namespace render
