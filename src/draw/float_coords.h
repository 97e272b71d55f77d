// Conversion of float positions to pixel coordinates. Values far beyond any
// canvas (and NaN) saturate instead of overflowing, leaving room for the +1
// neighbours the primitives address.
#pragma once

#include <cstdint>

inline constexpr std::int32_t coordLimit = 2147483392; // 2^31 - 256

inline std::int32_t truncToInt(double v) {
    if (v >= static_cast<double>(coordLimit)) {
        return coordLimit;
    }
    if (v > -static_cast<double>(coordLimit)) {
        return static_cast<std::int32_t>(v);
    }
    return -coordLimit;
}

// A point at a fractional position spread over the four pixels it touches:
// (x, y), (x + 1, y), (x, y + 1) and (x + 1, y + 1), in that order, each with
// its coverage (0..254) from the position's eighth bits.
struct PointSpread {
    std::int32_t x;
    std::int32_t y;
    int coverage[4];
};

inline PointSpread spreadPoint(float x, float y) {
    const std::int32_t fixedX = truncToInt(static_cast<double>(x) * 256.0);
    const std::int32_t fixedY = truncToInt(static_cast<double>(y) * 256.0);
    const int fx = fixedX & 0xFF;
    const int fy = fixedY & 0xFF;
    const int gx = 255 - fx;
    const int gy = 255 - fy;
    return {fixedX / 256,
            fixedY / 256,
            {(gx * gy) >> 8, (gy * fx) >> 8, (gx * fy) >> 8, (fx * fy) >> 8}};
}
