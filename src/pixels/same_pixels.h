// Whether two blocks of pixels are equal. The caches of the drawing code
// compare whole images on every draw. The Windows C runtime's memcmp goes 8
// bytes at a time (Wine's msvcrt does, measured), where 32 at a time with
// SSE2 is several times faster; glibc's memcmp is faster still than that.
#pragma once

#include <cstddef>
#include <cstring>

#include "pixels/color.h"

#if defined(_WIN32)
#include <emmintrin.h>
#endif

inline bool samePixels(const Color* a, const Color* b, std::size_t count) {
#if defined(_WIN32)
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i low =
            _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)));
        const __m128i high =
            _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i + 4)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 4)));
        if (_mm_movemask_epi8(_mm_and_si128(low, high)) != 0xFFFF) {
            return false;
        }
    }
    for (; i < count; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
#else
    return count == 0 || std::memcmp(a, b, count * sizeof(Color)) == 0;
#endif
}
