// Bilinear gradients in 22-bit fixed point, dithered per pixel.
#include <emmintrin.h>

#include <climits>
#include <cstdint>

#include "draw/dither_random.h"
#include "draw/pixel_runs.h"

namespace {

// Interpolates the four corner colours into a rectangle of pixels. The left and right edge colours
// walk down the rows in fixed steps, and each row then walks from its left colour to its right
// one. Pixels are packed into a small buffer and handed to emitSourceRun, so clipping and the
// operator chain apply to them. One random sequence runs through the whole rectangle.
constexpr int fractionBits = 22;
// Every gradient starts from the same seed, so a drawing gives the same
// pixels whatever was drawn before it and on every target.
constexpr std::uint32_t ditherSeed = 1;
// Pixels are produced in chunks and handed on as source runs.
constexpr int chunkRows = 256;

struct Channels {
    std::int32_t v[4]; // blue, green, red, alpha
};

Channels unpack(Color c) {
    Channels out;
    for (int k = 0; k < 4; ++k) {
        // A full byte becomes 255 * 2^22 = 1069547520, which still fits a signed 32-bit value.
        out.v[k] = static_cast<std::int32_t>((c >> (8 * k)) & 0xFFu) << fractionBits;
    }
    return out;
}

Channels stepBetween(const Channels& from, const Channels& to, std::int64_t count) {
    Channels out;
    // Channel values lie in 0 .. 2^30, so their differences fit 32 bits, and
    // a 32-bit division, far cheaper on the 32-bit target, truncates alike.
    if (count <= INT32_MAX) {
        const auto divisor = static_cast<std::int32_t>(count);
        for (int k = 0; k < 4; ++k) {
            out.v[k] = (to.v[k] - from.v[k]) / divisor;
        }
        return out;
    }
    for (int k = 0; k < 4; ++k) {
        out.v[k] =
            static_cast<std::int32_t>((static_cast<std::int64_t>(to.v[k]) - from.v[k]) / count);
    }
    return out;
}

void advance(Channels& c, const Channels& step) {
    for (int k = 0; k < 4; ++k) {
        c.v[k] += step.v[k];
    }
}

// The pixel of channel values c, each with the noise but alpha.
std::uint32_t ditheredPixel(const Channels& c, std::int32_t noise, bool withAlpha) {
    const auto b = static_cast<std::uint32_t>((c.v[0] + noise) >> fractionBits);
    const auto g = static_cast<std::uint32_t>((c.v[1] + noise) >> fractionBits);
    const auto r = static_cast<std::uint32_t>((c.v[2] + noise) >> fractionBits);
    const std::uint32_t a = withAlpha ? static_cast<std::uint32_t>(c.v[3] >> fractionBits) : 0;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Lane k of a * b for the four 32-bit lanes, modulo 2^32.
__m128i multiplyLow(__m128i a, __m128i b) {
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// n pixels of one row into out, from value on, stepping by step, drawing the
// noise from random: the same pixels as one at a time, four at a time. Lane
// k of a group is pixel k, its state k + 1 steps past the group's start.
void ditherRow(std::uint32_t* out, int n, Channels& value, const Channels& step,
               DitherRandom& random, bool withAlpha) {
    constexpr DitherJump one = DitherJump::of(1), two = DitherJump::of(2),
                         three = DitherJump::of(3), four = DitherJump::of(4);
    const __m128i jumpMultiplier =
        _mm_setr_epi32(static_cast<int>(one.multiplier), static_cast<int>(two.multiplier),
                       static_cast<int>(three.multiplier), static_cast<int>(four.multiplier));
    const __m128i jumpIncrement =
        _mm_setr_epi32(static_cast<int>(one.increment), static_cast<int>(two.increment),
                       static_cast<int>(three.increment), static_cast<int>(four.increment));
    __m128i lanes[4];
    __m128i groupStep[4];
    for (int k = 0; k < 4; ++k) {
        const std::int32_t v = value.v[k];
        const std::int32_t s = step.v[k];
        // Adds in unsigned arithmetic wrap as the pixel-by-pixel adds would.
        const auto at = [v, s](std::uint32_t i) {
            return static_cast<int>(static_cast<std::uint32_t>(v) +
                                    i * static_cast<std::uint32_t>(s));
        };
        lanes[k] = _mm_setr_epi32(at(0), at(1), at(2), at(3));
        groupStep[k] = _mm_set1_epi32(static_cast<int>(4u * static_cast<std::uint32_t>(s)));
    }
    std::uint32_t state = random.current();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i states = _mm_add_epi32(
            multiplyLow(_mm_set1_epi32(static_cast<int>(state)), jumpMultiplier), jumpIncrement);
        state = four.from(state);
        const __m128i drawn = _mm_and_si128(_mm_srli_epi32(states, 16), _mm_set1_epi32(0x7FFF));
        const __m128i noise = _mm_sub_epi32(_mm_slli_epi32(drawn, 7), drawn); // 127 times
        const __m128i b = _mm_srai_epi32(_mm_add_epi32(lanes[0], noise), fractionBits);
        const __m128i g = _mm_srai_epi32(_mm_add_epi32(lanes[1], noise), fractionBits);
        const __m128i r = _mm_srai_epi32(_mm_add_epi32(lanes[2], noise), fractionBits);
        __m128i pixels = _mm_or_si128(b, _mm_or_si128(_mm_slli_epi32(g, 8), _mm_slli_epi32(r, 16)));
        if (withAlpha) {
            pixels =
                _mm_or_si128(pixels, _mm_slli_epi32(_mm_srai_epi32(lanes[3], fractionBits), 24));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), pixels);
        for (int k = 0; k < 4; ++k) {
            lanes[k] = _mm_add_epi32(lanes[k], groupStep[k]);
        }
    }
    random.moveTo(state);
    for (int k = 0; k < 4; ++k) {
        value.v[k] = _mm_cvtsi128_si32(lanes[k]);
    }
    for (; i < n; ++i) {
        const std::int32_t noise = static_cast<std::int32_t>(random.next()) * 127;
        out[i] = ditheredPixel(value, noise, withAlpha);
        advance(value, step);
    }
}

} // namespace

void Canvas::gradientRect(int x0, int y0, int x1, int y1, bool withAlpha, Color topLeft,
                          Color topRight, Color bottomLeft, Color bottomRight) {
    const std::int64_t rows = static_cast<std::int64_t>(y1) - y0 + 1;
    const std::int64_t cols = static_cast<std::int64_t>(x1) - x0 + 1;
    if (rows <= 0 || cols <= 0) {
        return;
    }
    Channels left = unpack(topLeft);
    Channels right = unpack(topRight);
    const Channels leftStep = stepBetween(left, unpack(bottomLeft), rows);
    const Channels rightStep = stepBetween(right, unpack(bottomRight), rows);
    DitherRandom random(ditherSeed);
    std::uint32_t chunk[chunkRows];
    for (std::int64_t row = 0; row < rows; ++row) {
        const std::int32_t y = static_cast<std::int32_t>(y0 + row);
        const Channels step = stepBetween(left, right, cols);
        Channels value = left;
        for (std::int64_t done = 0; done < cols;) {
            const int n = cols - done < chunkRows ? static_cast<int>(cols - done) : chunkRows;
            ditherRow(chunk, n, value, step, random, withAlpha);
            emitSourceRun(*this, static_cast<std::int32_t>(x0 + done), y, 1, chunk, n);
            done += n;
        }
        advance(left, leftStep);
        advance(right, rightStep);
    }
}
