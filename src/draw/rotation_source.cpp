/*
 * Prepares an image's pixels for bilinear sampling by finding the box around those with a top byte
 * set, turning channels into floats and marking 2 x 2 blocks that are wholly clear. The kept
 * source first compares the image with its own copy in follow, and a difference discards the
 * converted region. blocksOf then converts from that copy, and only when the region held does not
 * cover the request, so follow has to come first. The pointers it hands out last until the next
 * conversion, which overwrites or moves the buffers.
 */
#include "draw/rotation_source.h"

#if !defined(__SSE2__)
#error "drawImageRotated needs SSE2 (x86-64, or i686 built with -msse2)"
#endif

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "draw/bilinear_simd.h"
#include "pixels/image.h"
#include "pixels/same_pixels.h"

namespace rotation {

// Four columns at a time: the top bytes of each column are or-ed over the
// rows, and a row counts when any of its top bytes is set.
OpaqueBounds opaqueBoundsOf(const Color* pixels, std::ptrdiff_t stride, int x0, int y0, int width,
                            int height) {
    OpaqueBounds b;
    if (width <= 0 || height <= 0) {
        return b;
    }
    // Widths up to 64 use the stack; the heap is touched only for wider scans.
    alignas(16) std::uint32_t columns[64];
    std::unique_ptr<std::uint32_t[]> wide;
    std::uint32_t* any = columns;
    if (width > 64) {
        wide = std::make_unique<std::uint32_t[]>(static_cast<std::size_t>(width));
        any = wide.get();
    }
    std::fill(any, any + width, 0u);
    const __m128i top = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (int y = y0; y < y0 + height; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride + x0;
        __m128i rowAny = _mm_setzero_si128();
        int x = 0;
        for (; x + 4 <= width; x += 4) {
            const __m128i v =
                _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), top);
            __m128i* at = reinterpret_cast<__m128i*>(any + x);
            _mm_storeu_si128(at, _mm_or_si128(_mm_loadu_si128(at), v));
            rowAny = _mm_or_si128(rowAny, v);
        }
        std::uint32_t rest = 0;
        for (; x < width; ++x) {
            any[x] |= row[x] & 0xFF000000u;
            rest |= row[x] & 0xFF000000u;
        }
        // Equal-to-zero lanes give the mask 0xFFFF, so any other value means a top byte was set
        // among the groups of four. Below width 4 rowAny stays zero and rest alone decides.
        if (rest != 0 ||
            _mm_movemask_epi8(_mm_cmpeq_epi32(rowAny, _mm_setzero_si128())) != 0xFFFF) {
            // Rows run downwards, so the first hit fixes y0 and each later one moves y1: hits in
            // rows 3 and 7 give 3 and 7, both inclusive.
            b.y0 = b.any ? b.y0 : y;
            b.y1 = y;
            b.any = true;
        }
    }
    if (!b.any) {
        return b;
    }
    // b.any guarantees a nonzero column, which is what stops both searches without a range check.
    int first = 0;
    while (any[first] == 0) {
        ++first;
    }
    int last = width - 1;
    while (any[last] == 0) {
        --last;
    }
    b.x0 = x0 + first;
    b.x1 = x0 + last;
    return b;
}

namespace {

// Four pixels' fractions, pixel by pixel.
void storeFractions(__m128i four, Fractions* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_unpacklo_epi8(four, zero);
    const __m128i high = _mm_unpackhi_epi8(four, zero);
    _mm_store_ps(out[0].channels, bilinear_simd::byteFractions(_mm_unpacklo_epi16(low, zero)));
    _mm_store_ps(out[1].channels, bilinear_simd::byteFractions(_mm_unpackhi_epi16(low, zero)));
    _mm_store_ps(out[2].channels, bilinear_simd::byteFractions(_mm_unpacklo_epi16(high, zero)));
    _mm_store_ps(out[3].channels, bilinear_simd::byteFractions(_mm_unpackhi_epi16(high, zero)));
}

} // namespace

// The 15 extra bytes let std::align always succeed: for 4 pixels 79 bytes are held, and if they
// start 8 past a 16-byte boundary, skipping 8 leaves 71 for the 64 needed.
Fractions* FractionStore::hold(std::size_t count) {
    bytes.resize(count * sizeof(Fractions) + alignof(Fractions) - 1);
    void* at = bytes.data();
    std::size_t room = bytes.size();
    return static_cast<Fractions*>(
        std::align(alignof(Fractions), count * sizeof(Fractions), at, room));
}

void convertBlocks(const Color* pixels, std::ptrdiff_t stride, const Origins& o,
                   Fractions* fractions) {
    // Origins are inclusive and each block also needs the pixel to its right, hence + 2: x0 = 2,
    // x1 = 5 reads columns 2 to 7. Rows run to y1 + 1 for the same reason, and the output is
    // packed without gaps.
    const int width = o.x1 - o.x0 + 2;
    for (int y = o.y0; y <= o.y1 + 1; ++y) {
        const Color* row = pixels + static_cast<std::ptrdiff_t>(y) * stride + o.x0;
        int i = 0;
        for (; i + 4 <= width; i += 4) {
            storeFractions(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)),
                           fractions + i);
        }
        for (; i < width; ++i) {
            _mm_store_ps(fractions[i].channels, bilinear_simd::pixelFractions(row[i]));
        }
        fractions += width;
    }
}

void convertGreyBlocks(const Color* pixels, std::ptrdiff_t stride, const Origins& o, float* greys) {
    const int width = o.x1 - o.x0 + 2;
    const __m128i low = _mm_set1_epi32(0xFF);
    for (int y = o.y0; y <= o.y1 + 1; ++y) {
        const Color* row = pixels + static_cast<std::ptrdiff_t>(y) * stride + o.x0;
        int i = 0;
        for (; i + 4 <= width; i += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
            const __m128i blue = _mm_and_si128(four, low);
            const __m128i alpha = _mm_srli_epi32(four, 24);
            // Interleaving puts blue and alpha side by side, two pixels to a store. The stores are
            // unaligned because a float vector promises no 16-byte boundary.
            _mm_storeu_ps(greys + 2 * i,
                          bilinear_simd::byteFractions(_mm_unpacklo_epi32(blue, alpha)));
            _mm_storeu_ps(greys + 2 * i + 4,
                          bilinear_simd::byteFractions(_mm_unpackhi_epi32(blue, alpha)));
        }
        for (; i < width; ++i) {
            const __m128 f = bilinear_simd::byteFractions(_mm_setr_epi32(
                static_cast<int>(row[i] & 0xFFu), static_cast<int>(row[i] >> 24), 0, 0));
            // Stores just the low two floats, so the last pixel does not write past the buffer's
            // end.
            _mm_storel_pi(reinterpret_cast<__m64*>(greys + 2 * i), f);
        }
        greys += 2 * width;
    }
}

bool allGrey(const Color* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // Multiplying copies the low byte into all three colour bytes, 0x80 becoming 0x808080; the
        // top byte is ignored.
        if ((pixels[i] & 0xFFFFFFu) != (pixels[i] & 0xFFu) * 0x010101u) {
            return false;
        }
    }
    return true;
}

void markClearBlocks(const Color* pixels, std::ptrdiff_t stride, const Origins& o,
                     std::uint8_t* clear) {
    const int width = o.x1 - o.x0 + 2;
    for (int y = o.y0; y <= o.y1; ++y) {
        const Color* row = pixels + static_cast<std::ptrdiff_t>(y) * stride + o.x0;
        const Color* below = row + stride;
        for (int i = 0; i + 1 < width; ++i) {
            clear[i] = ((row[i] | row[i + 1] | below[i] | below[i + 1]) >> 24) == 0;
        }
        // The last column has no right neighbour in the region, so it is no origin; its byte only
        // keeps the layout in step with the fractions.
        clear[width - 1] = 0;
        clear += width;
    }
}

} // namespace rotation

void RotationSource::follow(const Image& image) {
    const std::size_t count =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    // Sizes are compared first: 4 x 2 and 2 x 4 images hold equally many pixels, and the kept copy
    // has count of them only when the sizes agree.
    if (image.width == width && image.height == height &&
        samePixels(pixels.data(), image.pixels, count)) {
        return;
    }
    pixels.assign(image.pixels, image.pixels + count);
    width = image.width;
    height = image.height;
    converted = false;
    ++imagesTaken;
    opaqueBounds = rotation::opaqueBoundsOf(pixels.data(), width, 0, 0, width, height);
    grey = rotation::allGrey(pixels.data(), count);
}

bool RotationSource::blocksOf(const rotation::Origins& o, std::int64_t limit,
                              rotation::SourceBlocks& out) {
    if (!converted || !region.covers(o)) {
        // Growing the kept blocks to take in both lets calls that reach
        // different parts of the image share them.
        rotation::Origins wanted = o;
        if (converted) {
            // With x 0..9, y 0..9 kept and x 20..29, y 0..9 asked for, both take 31 * 11 = 341
            // pixels against 121 for the request alone; under a limit of 200 the request replaces
            // the kept region.
            const rotation::Origins both{std::min(region.x0, o.x0), std::max(region.x1, o.x1),
                                         std::min(region.y0, o.y0), std::max(region.y1, o.y1)};
            wanted = both.pixels() <= limit ? both : o;
        }
        // Leaves before anything is changed, so the region already kept stays usable.
        if (wanted.pixels() > limit) {
            return false;
        }
        const auto count = static_cast<std::size_t>(wanted.pixels());
        if (grey) {
            greys.resize(2 * count);
            rotation::convertGreyBlocks(pixels.data(), width, wanted, greys.data());
        } else {
            fractions = store.hold(count);
            rotation::convertBlocks(pixels.data(), width, wanted, fractions);
        }
        clearBlocks.resize(count);
        rotation::markClearBlocks(pixels.data(), width, wanted, clearBlocks.data());
        region = wanted;
        converted = true;
    }
    // Positions are relative to the kept region, which may be larger than o: with left 0, top 0
    // and stride 31, origin (20, 3) is at 3 * 31 + 20 = 113.
    out = {grey ? nullptr : fractions,
           grey ? greys.data() : nullptr,
           region.x0,
           region.y0,
           region.x1 - region.x0 + 2,
           clearBlocks.data()};
    return true;
}
