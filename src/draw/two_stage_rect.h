// Rectangles drawn under two stages at once, First then Second, exactly as
// the chain draws them with both pushed: Second combines what First made of
// the source with the destination as it was. Over plain memory, with no
// stage of the caller's on the chain, each pixel is read once and both
// stages are applied in one pass, four pixels at a time; anywhere else the
// two stages are pushed around an ordinary fill or copy.
#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "draw/canvas.h"
#include "draw/memory_access.h"
#include "draw/pixel_math.h"
#include "draw/pixel_runs.h"
#include "draw/pixel_simd.h"

namespace two_stage {

struct StageParams {
    std::uint32_t first;
    std::uint32_t second;
};

// Only kinds whose runs of one colour are vector loops: they pass every
// pixel on, so First never leaves a pixel to the destination unseen by
// Second, and neither looks at coordinates.
template <PixelOpKind First, PixelOpKind Second> constexpr bool fusible() {
    return pixel_ops::colorRunLoop(First) == RunVector &&
           pixel_ops::colorRunLoop(Second) == RunVector;
}

// Rows y0..y0+h-1 from x0, w pixels each, already inside the canvas; row k
// of the source starts at src + k * srcStride, or every pixel is colour when
// src is null.
template <PixelOpKind First, PixelOpKind Second>
void fusedRows(Canvas& canvas, std::int32_t x0, std::int32_t y0, std::int32_t w, std::int32_t h,
               const std::uint32_t* src, std::ptrdiff_t srcStride, Color colour, StageParams p) {
    const pixel_simd::Params first = pixel_simd::makeParams<First>(p.first);
    const pixel_simd::Params second = pixel_simd::makeParams<Second>(p.second);
    const __m128i same = _mm_set1_epi32(static_cast<int>(colour));
    const std::uint8_t* gamma = canvas.sink.gammaTable;
    for (std::int32_t row = 0; row < h; ++row) {
        std::uint32_t* out = pixelAddress(canvas.sink, x0, y0 + row);
        const std::uint32_t* in = src != nullptr ? src + row * srcStride : nullptr;
        std::int32_t i = 0;
        for (; i + 4 <= w; i += 4) {
            __m128i* at = reinterpret_cast<__m128i*>(out + i);
            const __m128i d = _mm_loadu_si128(at);
            const __m128i s =
                in != nullptr ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)) : same;
            _mm_storeu_si128(
                at, pixel_simd::kernel<Second>(pixel_simd::kernel<First>(s, d, first), d, second));
        }
        for (; i < w; ++i) {
            const std::uint32_t d = out[i];
            std::uint32_t made = 0;
            std::uint32_t result = 0;
            pixel_math::stage<First>(in != nullptr ? in[i] : colour, d, p.first, 0, 0, gamma, made);
            pixel_math::stage<Second>(made, d, p.second, 0, 0, gamma, result);
            out[i] = result;
        }
    }
    canvas.runPixels[RunVector] += static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
}

// Whether the pass may replace the chain here.
inline bool fusedPassApplies(const Canvas& canvas) {
    return runsTakeFastPath(canvas) && canvas.sink.head == nullptr;
}

} // namespace two_stage

// fillRect(x0, y0, x1, y1, colour) under First and Second.
template <PixelOpKind First, PixelOpKind Second>
void fillRectUnderTwoStages(Canvas& canvas, int x0, int y0, int x1, int y1, Color colour,
                            two_stage::StageParams params) {
    static_assert(two_stage::fusible<First, Second>());
    if (!two_stage::fusedPassApplies(canvas)) {
        ScopedOp first(canvas, First, params.first);
        ScopedOp second(canvas, Second, params.second);
        canvas.fillRect(x0, y0, x1, y1, colour);
        return;
    }
    const std::int32_t left = std::max(x0, 0);
    const std::int32_t right = std::min(x1, canvas.sink.clipWidth - 1);
    const std::int32_t top = std::max(y0, 0);
    const std::int32_t bottom = std::min(y1, canvas.sink.clipHeight - 1);
    if (right < left || bottom < top) {
        return;
    }
    two_stage::fusedRows<First, Second>(canvas, left, top, right - left + 1, bottom - top + 1,
                                        nullptr, 0, colour, params);
}

// A width x height block of src, rows top-down and packed, copied whole
// with its top left corner at (x, y) under First and Second. A source in the
// canvas's own memory goes through the chain.
template <PixelOpKind First, PixelOpKind Second>
void copyUnderTwoStages(Canvas& canvas, int x, int y, const std::uint32_t* src, int width,
                        int height, two_stage::StageParams params) {
    static_assert(two_stage::fusible<First, Second>());
    if (src == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const std::uint32_t* end = src + std::size_t(width) * std::size_t(height);
    if (!two_stage::fusedPassApplies(canvas) || meetsCanvas(canvas.sink, src, end)) {
        ScopedOp first(canvas, First, params.first);
        ScopedOp second(canvas, Second, params.second);
        const auto lastOf = [](int from, int count) {
            return static_cast<int>(
                std::min<std::int64_t>(std::int64_t(from) + count - 1, INT32_MAX));
        };
        canvas.copyPixels(x, y, lastOf(x, width), lastOf(y, height), src, width, height, 0, 0);
        return;
    }
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t(x) + width, canvas.sink.clipWidth) - 1;
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t(y) + height, canvas.sink.clipHeight) - 1;
    if (right < left || bottom < top) {
        return;
    }
    two_stage::fusedRows<First, Second>(
        canvas, static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
        static_cast<std::int32_t>(right - left + 1), static_cast<std::int32_t>(bottom - top + 1),
        src + (top - y) * width + (left - x), width, 0, params);
}
