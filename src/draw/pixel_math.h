// The arithmetic of the pixel operators on packed colours, shared by the
// per-pixel chain stages and the run loops so that both compute alike.
#pragma once

#include <cstdint>

#include "draw/canvas.h"

namespace pixel_math {

inline std::uint32_t byteAt(std::uint32_t c, int k) {
    return (c >> (8 * k)) & 0xFFu;
}

inline int clampByte(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// w must lie in 0..255; the division truncates toward zero in both directions.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, int w) {
    const int w1 = w + 1;
    std::uint32_t r = 0;
    for (int k = 0; k < 4; ++k) {
        const int bk = static_cast<int>(byteAt(b, k));
        const int p = (static_cast<int>(byteAt(a, k)) - bk) * w1;
        r |= static_cast<std::uint32_t>(bk + p / 256) << (8 * k);
    }
    return r;
}

// f must lie in 0..255.
inline std::uint32_t scale(std::uint32_t c, int f) {
    const std::uint32_t f1 = static_cast<std::uint32_t>(f) + 1;
    std::uint32_t r = 0;
    for (int k = 0; k < 4; ++k) {
        r |= ((byteAt(c, k) * f1) >> 8) << (8 * k);
    }
    return r;
}

// Applies clamp(f(Sk, Dk)) to each byte.
template <class F> inline std::uint32_t perByte(std::uint32_t s, std::uint32_t d, F f) {
    std::uint32_t r = 0;
    for (int k = 0; k < 4; ++k) {
        const int v = f(static_cast<int>(byteAt(s, k)), static_cast<int>(byteAt(d, k)));
        r |= static_cast<std::uint32_t>(clampByte(v)) << (8 * k);
    }
    return r;
}

// The biased kinds use their parameter whole. Beyond these limits every byte
// saturates the same way, so the parameter is narrowed to keep int arithmetic.
inline int biasForAdd(std::uint32_t p) {
    return p > 511u ? 511 : static_cast<int>(p);
}
inline int biasForSubtract(std::uint32_t p) {
    return p > 510u ? 510 : static_cast<int>(p);
}
inline int biasForDouble(std::uint32_t p) {
    return p > 383u ? 383 : static_cast<int>(p);
}

// Whether the checker passes the pixel at (x, y). A zero cell size has no
// pattern, so nothing is dropped.
inline bool checkerPasses(std::uint32_t p, std::int32_t x, std::int32_t y) {
    const std::uint32_t cell = p & 0xFFu;
    if (cell == 0) {
        return true;
    }
    const std::uint32_t oy = (p >> 8) & 0xFFu;
    const std::uint32_t ox = (p >> 16) & 0xFFu;
    const std::uint32_t px = ((static_cast<std::uint32_t>(x) + ox) / cell) & 1u;
    const std::uint32_t py = ((static_cast<std::uint32_t>(y) + oy) / cell) & 1u;
    return px != py;
}

// The result of stage kind K for source s over destination d; false when the
// stage drops the pixel.
template <PixelOpKind K>
inline bool stage(std::uint32_t s, std::uint32_t d, std::uint32_t p, std::int32_t x, std::int32_t y,
                  const std::uint8_t* gamma, std::uint32_t& out) {
    if constexpr (K == OpBlend) {
        out = mix(d, s, 255 - static_cast<int>(p & 0xFFu));
    } else if constexpr (K == OpAnd) {
        out = s & d;
    } else if constexpr (K == OpOr) {
        out = s | d;
    } else if constexpr (K == OpXor) {
        out = s ^ d;
    } else if constexpr (K == OpAddBiased) {
        const int bias = biasForAdd(p);
        out = perByte(s, d, [bias](int sk, int dk) { return sk + dk - bias; });
    } else if constexpr (K == OpSubtractBiased) {
        const int bias = biasForSubtract(p);
        out = perByte(s, d, [bias](int sk, int dk) { return dk - sk + bias; });
    } else if constexpr (K == OpAddBiasedDouble) {
        const int bias = biasForDouble(p);
        out = perByte(s, d, [bias](int sk, int dk) { return dk + 2 * (sk - bias); });
    } else if constexpr (K == OpMultiply) {
        out = 0;
        for (int k = 0; k < 4; ++k) {
            out |= ((byteAt(s, k) * (byteAt(d, k) + 1)) >> 8) << (8 * k);
        }
    } else if constexpr (K == OpChecker) {
        if (!checkerPasses(p, x, y)) {
            return false;
        }
        out = s;
    } else if constexpr (K == OpGammaMap) {
        out = 0;
        for (int k = 0; k < 4; ++k) {
            out |= static_cast<std::uint32_t>(gamma[byteAt(s, k)]) << (8 * k);
        }
    } else if constexpr (K == OpWriteAlpha) {
        out = (s & 0xFF000000u) | (d & 0x00FFFFFFu);
    } else if constexpr (K == OpBlendSourceAlpha) {
        out = (d & 0xFF000000u) | (mix(s, d, static_cast<int>(s >> 24)) & 0x00FFFFFFu);
    } else if constexpr (K == OpBlendDestAlpha) {
        out = (d & 0xFF000000u) | (mix(s, d, static_cast<int>(d >> 24)) & 0x00FFFFFFu);
    } else {
        static_assert(K == OpColorKey, "a listed kind without its arithmetic");
        if (s == p) {
            return false;
        }
        out = s;
    }
    return true;
}

} // namespace pixel_math
