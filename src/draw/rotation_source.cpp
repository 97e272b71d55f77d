/*
 * Keeps a copy of an image's pixels and, on demand, one rectangle of them widened from bytes to
 * floats. The caller runs follow first: it refreshes the copy when the image differs and clears
 * `converted`, so that blocksOf cannot hand out the old fractions. blocksOf converts from the
 * copy, not from the image, and reuses the kept rectangle while it covers the request.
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

namespace rotation {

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

Fractions* FractionStore::hold(std::size_t count) {
    // The spare 15 bytes let std::align move up to a 16-byte boundary from any start: from an
    // address 8 past one it skips 8 and still has room for count entries.
    bytes.resize(count * sizeof(Fractions) + alignof(Fractions) - 1);
    void* at = bytes.data();
    std::size_t room = bytes.size();
    return static_cast<Fractions*>(
        std::align(alignof(Fractions), count * sizeof(Fractions), at, room));
}

void convertBlocks(const Color* pixels, std::ptrdiff_t stride, const Origins& o,
                   Fractions* fractions) {
    // The origins are inclusive and each block reaches one pixel further right: x0 = 3 and x1 = 5
    // need pixels 3 to 6, so 4.
    const int width = o.x1 - o.x0 + 2;
    for (int y = o.y0; y <= o.y1 + 1; ++y) {
        const Color* row = pixels + static_cast<std::ptrdiff_t>(y) * stride + o.x0;
        int i = 0;
        for (; i + 4 <= width; i += 4) {
            storeFractions(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)),
                           fractions + i);
        }
        // The last one to three pixels go singly, since a load of four could read past the end of
        // the pixels.
        for (; i < width; ++i) {
            _mm_store_ps(fractions[i].channels, bilinear_simd::pixelFractions(row[i]));
        }
        fractions += width;
    }
}

} // namespace rotation

void RotationSource::follow(const Image& image) {
    const std::size_t count =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    // The sizes are compared first, so memcmp runs only when the copy holds count pixels.
    if (image.width == width && image.height == height &&
        std::memcmp(pixels.data(), image.pixels, count * sizeof(Color)) == 0) {
        return;
    }
    pixels.assign(image.pixels, image.pixels + count);
    width = image.width;
    height = image.height;
    converted = false;
    ++imagesTaken;
    rotation::OpaqueBounds b;
    for (int y = 0; y < height; ++y) {
        const Color* row = pixels.data() + static_cast<std::ptrdiff_t>(y) * width;
        int first = 0;
        while (first < width && (row[first] >> 24) == 0) {
            ++first;
        }
        // Skipping empty rows also guarantees that the backward scan below meets a set pixel and
        // stops.
        if (first == width) {
            continue;
        }
        int last = width - 1;
        while ((row[last] >> 24) == 0) {
            --last;
        }
        b.x0 = b.any ? std::min(b.x0, first) : first;
        b.x1 = b.any ? std::max(b.x1, last) : last;
        b.y0 = b.any ? b.y0 : y;
        b.y1 = y;
        b.any = true;
    }
    opaqueBounds = b;
}

bool RotationSource::blocksOf(const rotation::Origins& o, std::int64_t limit,
                              rotation::SourceBlocks& out) {
    if (!converted || !region.covers(o)) {
        // Growing the kept blocks to take in both lets calls that reach
        // different parts of the image share them.
        rotation::Origins wanted = o;
        if (converted) {
            const rotation::Origins both{std::min(region.x0, o.x0), std::max(region.x1, o.x1),
                                         std::min(region.y0, o.y0), std::max(region.y1, o.y1)};
            // When the union is too large the new request replaces the kept region.
            wanted = both.pixels() <= limit ? both : o;
        }
        // Refusing before hold leaves the earlier blocks intact.
        if (wanted.pixels() > limit) {
            return false;
        }
        const auto count = static_cast<std::size_t>(wanted.pixels());
        fractions = store.hold(count);
        rotation::convertBlocks(pixels.data(), width, wanted, fractions);
        region = wanted;
        converted = true;
    }
    // The origin and stride are those of the kept region, which may be larger than the request.
    out = {fractions, region.x0, region.y0, region.x1 - region.x0 + 2};
    return true;
}
