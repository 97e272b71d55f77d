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
