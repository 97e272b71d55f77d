#include "pixels/image.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

#include <emmintrin.h>

namespace {

constexpr unsigned fileHeaderBytes = 14;
constexpr unsigned infoHeaderBytes = 40;
constexpr unsigned headersBytes = fileHeaderBytes + infoHeaderBytes;
constexpr std::uint16_t bmpMagic = 0x4D42; // "BM"

std::uint16_t read16(const unsigned char* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

std::uint32_t read32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// Bytes one stored row takes: rows are padded to a multiple of four bytes.
std::uint64_t rowStride(std::int32_t rowLength, unsigned bits) {
    return (std::uint64_t(rowLength) * bits + 31) / 32 * 4;
}

bool isReadableDepth(unsigned bits) {
    return bits == 32 || bits == 24 || bits == 8 || bits == 4 || bits == 1;
}

// Whether `available` bytes hold every row of the picture. Checked before the
// image is allocated, so that a header claiming a huge picture in a tiny file
// is refused without asking for memory the data could never fill. A depth the
// reader does not understand fills nothing and is refused as well.
bool pixelsFit(std::int32_t rowLength, std::int32_t rowCount, unsigned bits,
               std::uint32_t available) {
    if (!isReadableDepth(bits)) {
        return false;
    }
    const std::uint64_t stride = rowStride(rowLength, bits);
    return stride <= available && std::uint64_t(rowCount) <= available / stride;
}

// The refused image is still a created one, as callers expect after this
// code, but only of the smallest size: its contents mean nothing.
int refuseShortPixels(Image& image) {
    image.create(1, 1)[0] = 0;
    return 4;
}

// The colour table lies between the 40-byte information header and the pixel
// data; an index past its stored entries gives black instead of reading on.
// The colours a depth can index are read once, before the pixels.
class Palette {
  public:
    Palette(const unsigned char* entries, std::uint32_t count, unsigned bits) {
        const std::uint32_t indexable = bits < 8 ? 1u << bits : 256u;
        const std::uint32_t stored = std::min(count, indexable);
        for (std::uint32_t i = 0; i < stored; ++i) {
            colours[i] = read32(entries + 4 * i);
        }
        std::fill(colours + stored, colours + indexable, Color(0));
    }
    // index must be below 2^bits.
    Color at(unsigned index) const { return colours[index]; }

  private:
    Color colours[256];
};

Palette paletteOf(const unsigned char* data, std::uint32_t pixelOffset, unsigned bits) {
    const std::uint32_t count = pixelOffset > headersBytes ? (pixelOffset - headersBytes) / 4 : 0;
    return Palette(data + headersBytes, count, bits);
}

// Rows of 24-bit or palette pixels, each padded to four bytes, bottom row
// first as stored, each written straight to its place from the top.
// pixelAt(row, x) reads one pixel of a stored row.
template <typename PixelAt>
void readRows(Image& image, const unsigned char* src, unsigned bits, PixelAt pixelAt) {
    const auto stride = std::size_t(rowStride(image.width, bits));
    const auto rowLength = std::size_t(image.width);
    const auto rows = std::size_t(image.height);
    for (std::size_t y = 0; y < rows; ++y) {
        const unsigned char* row = src + y * stride;
        Color* out = image.pixels + (rows - 1 - y) * rowLength;
        for (std::size_t x = 0; x < rowLength; ++x) {
            out[x] = pixelAt(row, x);
        }
    }
}

// One-bit rows, eight pixels from each whole byte at once: each bit picks
// one of the two colours through a mask, highest bit first.
void readOneBitRows(Image& image, const unsigned char* src, const Palette& palette) {
    const auto stride = std::size_t(rowStride(image.width, 1));
    const auto rowLength = std::size_t(image.width);
    const auto rows = std::size_t(image.height);
    const __m128i zero = _mm_set1_epi32(static_cast<int>(palette.at(0)));
    const __m128i one = _mm_set1_epi32(static_cast<int>(palette.at(1)));
    const __m128i firstBits = _mm_setr_epi32(0x80, 0x40, 0x20, 0x10);
    const __m128i lastBits = _mm_setr_epi32(0x08, 0x04, 0x02, 0x01);
    const auto pick = [&](__m128i byte, __m128i bits) {
        const __m128i set = _mm_cmpeq_epi32(_mm_and_si128(byte, bits), bits);
        return _mm_or_si128(_mm_and_si128(set, one), _mm_andnot_si128(set, zero));
    };
    for (std::size_t y = 0; y < rows; ++y) {
        const unsigned char* row = src + y * stride;
        Color* out = image.pixels + (rows - 1 - y) * rowLength;
        std::size_t x = 0;
        for (; x + 8 <= rowLength; x += 8) {
            const __m128i byte = _mm_set1_epi32(row[x / 8]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), pick(byte, firstBits));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4), pick(byte, lastBits));
        }
        for (; x < rowLength; ++x) {
            out[x] = palette.at((row[x / 8] >> (7 - x % 8)) & 1);
        }
    }
}

// The depth is chosen once, outside the loops over the pixels.
void readPaddedRows(Image& image, const unsigned char* src, unsigned bits, const Palette& palette) {
    switch (bits) {
    case 24:
        readRows(image, src, bits, [](const unsigned char* row, std::size_t x) {
            return Color(row[3 * x]) | Color(row[3 * x + 1]) << 8 | Color(row[3 * x + 2]) << 16;
        });
        break;
    case 8:
        readRows(image, src, bits, [&palette](const unsigned char* row, std::size_t x) {
            return palette.at(row[x]);
        });
        break;
    case 4:
        readRows(image, src, bits, [&palette](const unsigned char* row, std::size_t x) {
            return palette.at((row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F);
        });
        break;
    default:
        readOneBitRows(image, src, palette);
        break;
    }
}

// Replaces every pixel by what op makes of it, four at a time through
// vectorOp (SSE2) and the last few through scalarOp, which must agree.
// Rows first to last and, in each, columns left to right (all of them
// unless given), kept to the image.
template <typename VectorOp, typename ScalarOp>
void mapPixels(Image& image, VectorOp vectorOp, ScalarOp scalarOp, int first = 0,
               int last = std::numeric_limits<int>::max(), int left = 0,
               int right = std::numeric_limits<int>::max()) {
    first = std::max(first, 0);
    last = std::min(last, image.height - 1);
    left = std::max(left, 0);
    right = std::min(right, image.width - 1);
    if (image.pixels == nullptr || first > last || left > right) {
        return;
    }
    const std::size_t rowLength = std::size_t(image.width);
    const bool wholeRows = left == 0 && right == image.width - 1;
    // Whole rows are one block; a part of each row is a block of its own.
    const std::size_t blocks = wholeRows ? 1 : std::size_t(last - first + 1);
    const std::size_t count =
        wholeRows ? std::size_t(last - first + 1) * rowLength : std::size_t(right - left + 1);
    for (std::size_t b = 0; b < blocks; ++b) {
        Color* pixels = image.pixels + (std::size_t(first) + b) * rowLength + std::size_t(left);
        std::size_t i = 0;
        for (; i + 4 <= count; i += 4) {
            auto* four = reinterpret_cast<__m128i*>(pixels + i);
            _mm_storeu_si128(four, vectorOp(_mm_loadu_si128(four)));
        }
        for (; i < count; ++i) {
            pixels[i] = scalarOp(pixels[i]);
        }
    }
}

} // namespace

Image::Image(int width, int height) {
    create(width, height);
}

Image::~Image() {
    reset();
}

Color* Image::create(int newWidth, int newHeight) {
    reset();
    if (newWidth <= 0) {
        newWidth = 1;
    }
    if (newHeight <= 0) {
        newHeight = 1;
    }
    // The pixel count is formed in 64 bits: on a 32-bit target it can exceed
    // size_t, and a wrapped count would allocate a block smaller than the
    // image. Too large a count is passed on saturated so that new[] itself
    // reports the failure.
    const std::uint64_t count = std::uint64_t(newWidth) * std::uint64_t(newHeight);
    const std::size_t allocCount = count > SIZE_MAX ? SIZE_MAX : std::size_t(count);
    pixels = new Color[allocCount];
    width = newWidth;
    height = newHeight;
    owned = 1;
    return pixels;
}

void Image::reset() {
    delete[] pixels;
    pixels = nullptr;
    width = 0;
    height = 0;
    owned = 0;
}

void Image::flipRows() {
    if (owned != 1) {
        return;
    }
    const auto rowLength = std::size_t(width);
    Color* spare = new Color[rowLength];
    for (std::int32_t top = 0; top < height / 2; ++top) {
        Color* upper = pixels + std::size_t(top) * rowLength;
        Color* lower = pixels + std::size_t(height - 1 - top) * rowLength;
        std::memcpy(spare, upper, rowLength * sizeof(Color));
        std::memcpy(upper, lower, rowLength * sizeof(Color));
        std::memcpy(lower, spare, rowLength * sizeof(Color));
    }
    delete[] spare;
}

int Image::loadBmp(const unsigned char* data, unsigned size) {
    const bool sizeKnown = size != 0;
    if (sizeKnown && size < fileHeaderBytes) {
        return 1;
    }
    if (read16(data) != bmpMagic) {
        return 2;
    }
    const std::uint32_t pixelOffset = read32(data + 10);
    // The information header is read whole whatever the pixel offset says, so
    // a known length must cover it as well as everything up to the pixels.
    if (sizeKnown && (size < headersBytes || pixelOffset > size)) {
        return 3;
    }

    const unsigned char* info = data + fileHeaderBytes;
    const auto headerWidth = std::int32_t(read32(info + 4));
    const auto headerHeight = std::int32_t(read32(info + 8));
    const unsigned bits = read16(info + 14);
    // The sides the image will have once created; bitmaps are assumed to be
    // stored bottom row first, so a top-down (negative) height gives one row.
    const std::int32_t rowLength = headerWidth > 0 ? headerWidth : 1;
    const std::int32_t rowCount = headerHeight > 0 ? headerHeight : 1;
    if (sizeKnown && !pixelsFit(rowLength, rowCount, bits, size - pixelOffset)) {
        return refuseShortPixels(*this);
    }

    create(rowLength, rowCount);
    const unsigned char* pixelData = data + pixelOffset;
    switch (bits) {
    case 32:
        std::memcpy(pixels, pixelData, std::size_t(width) * std::size_t(height) * sizeof(Color));
        flipRows();
        break;
    case 24:
    case 8:
    case 4:
    case 1:
        readPaddedRows(*this, pixelData, bits, paletteOf(data, pixelOffset, bits));
        break;
    default:
        // Only reachable with an unknown length: nothing of the data is
        // understood, so the picture is left black rather than uninitialised.
        std::fill_n(pixels, std::size_t(width) * std::size_t(height), Color(0));
        break;
    }
    return 0;
}

void Image::applyGamma(double power) {
    // Levels are worked out only for the byte values met: pow costs far more
    // than a lookup, and most images hold few of the 256.
    constexpr std::uint16_t unknown = 0x100;
    std::uint16_t table[256];
    std::fill(std::begin(table), std::end(table), unknown);
    // A whole power n from 1 to 8 gives the level floor(i^n / 255^(n-1)) in
    // 64-bit integers, exactly what the double formula gives for every byte,
    // without a call of pow.
    const int wholePower =
        power >= 1.0 && power <= 8.0 && power == std::floor(power) ? int(power) : 0;
    std::uint64_t divisor = 1;
    for (int k = 1; k < wholePower; ++k) {
        divisor *= 255;
    }
    const auto level = [&](unsigned i) -> Color {
        if (table[i] != unknown) {
            return table[i];
        }
        if (wholePower != 0) {
            std::uint64_t raised = 1;
            for (int k = 0; k < wholePower; ++k) {
                raised *= i;
            }
            table[i] = std::uint16_t(raised / divisor);
        } else {
            const double v = 255.0 * std::pow(i / 255.0, power);
            // Only a power below zero leaves 0..255; such levels (and NaN)
            // are held to the byte range instead of overflowing the
            // conversion.
            table[i] = v >= 255.0 ? 255 : v > 0.0 ? std::uint8_t(v) : 0;
        }
        return table[i];
    };
    const auto map = [&](Color p) {
        // Greys, whatever their top byte, and masks are most of what is
        // mapped: one level serves their three colour bytes.
        const Color blue = p & 0xFF;
        if (((p >> 8) & 0xFFFF) == blue * 0x0101u) {
            return level(blue) * 0x010101u | level(p >> 24) << 24;
        }
        return level(blue) | level((p >> 8) & 0xFF) << 8 | level((p >> 16) & 0xFF) << 16 |
               level(p >> 24) << 24;
    };
    // Neighbouring pixels are often the same colour: each run of one is
    // mapped once, and four pixels that continue it are stored at once.
    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (count == 0) {
        return;
    }
    Color last = pixels[0];
    Color lastMapped = map(last);
    const auto mapInRun = [&](Color& p) {
        if (p != last) {
            last = p;
            lastMapped = map(p);
        }
        p = lastMapped;
    };
    // Any power above zero keeps the levels 0 and 255 as they are, so four
    // pixels made of nothing else, as in a one-bit picture, stay untouched.
    const bool endsStay = power > 0.0;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        auto* four = reinterpret_cast<__m128i*>(pixels + i);
        const __m128i p = _mm_loadu_si128(four);
        if (endsStay) {
            const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(p, _mm_setzero_si128()),
                                              _mm_cmpeq_epi8(p, _mm_set1_epi8(-1)));
            if (_mm_movemask_epi8(ends) == 0xFFFF) {
                continue;
            }
        }
        const __m128i same = _mm_cmpeq_epi32(p, _mm_set1_epi32(static_cast<int>(last)));
        if (_mm_movemask_epi8(same) == 0xFFFF) {
            _mm_storeu_si128(four, _mm_set1_epi32(static_cast<int>(lastMapped)));
            continue;
        }
        for (std::size_t k = i; k < i + 4; ++k) {
            mapInRun(pixels[k]);
        }
    }
    for (; i < count; ++i) {
        mapInRun(pixels[i]);
    }
}

void Image::alphaFromBlue() {
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    mapPixels(
        *this,
        [colour](__m128i p) {
            return _mm_or_si128(_mm_and_si128(p, colour), _mm_slli_epi32(p, 24));
        },
        [](Color p) { return (p & 0x00FFFFFFu) | (p << 24); });
}

void Image::clearAlpha(int firstRow, int lastRow, int firstColumn, int lastColumn) {
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    mapPixels(
        *this, [colour](__m128i p) { return _mm_and_si128(p, colour); },
        [](Color p) { return p & 0x00FFFFFFu; }, firstRow, lastRow, firstColumn, lastColumn);
}

void Image::xorPixels(std::uint32_t value) {
    const __m128i mask = _mm_set1_epi32(static_cast<int>(value));
    mapPixels(
        *this, [mask](__m128i p) { return _mm_xor_si128(p, mask); },
        [value](Color p) { return p ^ value; });
}
