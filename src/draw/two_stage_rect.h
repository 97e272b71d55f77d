// Rectangles drawn under two stages at once, First then Second, exactly as
// the chain draws them with both pushed: Second combines what First made of
// the source with the destination as it was; and a block copied under one
// stage, then filled under another. Over plain memory, with no stage of the
// caller's on the chain, each pixel is read once and both stages are
// applied in one pass, four pixels at a time; anywhere else the stages are
// pushed around ordinary fills and copies.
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

// How the two stages meet: as two stages of one chain, Second combining
// what First made with the destination as it was; or as two draws in turn,
// a copy under First, then a fill of colour under Second over what the copy
// left.
enum class Meeting { OneChain, CopyThenFill };

// Rows y0..y0+h-1 from x0, w pixels each, already inside the canvas; row k
// of the source starts at src + k * srcStride, or every pixel is colour when
// src is null.
template <PixelOpKind First, PixelOpKind Second, Meeting M = Meeting::OneChain>
void fusedRows(Canvas& canvas, std::int32_t x0, std::int32_t y0, std::int32_t w, std::int32_t h,
               const std::uint32_t* src, std::ptrdiff_t srcStride, Color colour, StageParams p) {
    const pixel_simd::Params first = pixel_simd::makeParams<First>(p.first);
    const pixel_simd::Params second = pixel_simd::makeParams<Second>(p.second);
    const __m128i same = _mm_set1_epi32(static_cast<int>(colour));
    const std::uint8_t* gamma = canvas.sink.gammaTable;
    const auto group = [&](const std::uint32_t* in, std::uint32_t* out, std::int32_t i) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i s =
            in != nullptr ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)) : same;
        const __m128i made = pixel_simd::kernel<First>(s, d, first);
        return M == Meeting::OneChain ? pixel_simd::kernel<Second>(made, d, second)
                                      : pixel_simd::kernel<Second>(same, made, second);
    };
    for (std::int32_t row = 0; row < h; ++row) {
        std::uint32_t* out = pixelAddress(canvas.sink, x0, y0 + row);
        const std::uint32_t* in = src != nullptr ? src + row * srcStride : nullptr;
        if (w >= 4) {
            // The last four pixels are worked out before any of them is
            // stored: those the groups reach too come out the same, from the
            // same pixels, so no pixel is left to the scalar form.
            const __m128i last = group(in, out, w - 4);
            for (std::int32_t i = 0; i + 4 <= w; i += 4) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), group(in, out, i));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + w - 4), last);
            continue;
        }
        for (std::int32_t i = 0; i < w; ++i) {
            const std::uint32_t d = out[i];
            std::uint32_t made = 0;
            std::uint32_t result = 0;
            pixel_math::stage<First>(in != nullptr ? in[i] : colour, d, p.first, 0, 0, gamma, made);
            if constexpr (M == Meeting::OneChain) {
                pixel_math::stage<Second>(made, d, p.second, 0, 0, gamma, result);
            } else {
                pixel_math::stage<Second>(colour, made, p.second, 0, 0, gamma, result);
            }
            out[i] = result;
        }
    }
    canvas.runPixels[RunVector] += static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
}

// The part of the width x height block at (x, y) inside the canvas: false
// when there is none.
inline bool clipBlock(const Canvas& canvas, int x, int y, int width, int height, std::int32_t& left,
                      std::int32_t& top, std::int32_t& w, std::int32_t& h) {
    const std::int64_t l = std::max<std::int64_t>(x, 0);
    const std::int64_t r = std::min<std::int64_t>(std::int64_t(x) + width, canvas.sink.clipWidth);
    const std::int64_t t = std::max<std::int64_t>(y, 0);
    const std::int64_t b = std::min<std::int64_t>(std::int64_t(y) + height, canvas.sink.clipHeight);
    if (r <= l || b <= t) {
        return false;
    }
    left = static_cast<std::int32_t>(l);
    top = static_cast<std::int32_t>(t);
    w = static_cast<std::int32_t>(r - l);
    h = static_cast<std::int32_t>(b - t);
    return true;
}

// The last coordinate of count pixels from `from`, held to int.
inline int lastOf(int from, int count) {
    return static_cast<int>(std::min<std::int64_t>(std::int64_t(from) + count - 1, INT32_MAX));
}

// Whether a block copy from src may be fused: a source in the canvas's own
// memory must be read as the chain reads it.
inline bool sourceApart(const Canvas& canvas, const std::uint32_t* src, int width, int height) {
    return !meetsCanvas(canvas.sink, src, src + std::size_t(width) * std::size_t(height));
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
// with its top left corner at (x, y) under First and Second.
template <PixelOpKind First, PixelOpKind Second>
void copyUnderTwoStages(Canvas& canvas, int x, int y, const std::uint32_t* src, int width,
                        int height, two_stage::StageParams params) {
    static_assert(two_stage::fusible<First, Second>());
    if (src == nullptr || width <= 0 || height <= 0) {
        return;
    }
    if (!two_stage::fusedPassApplies(canvas) ||
        !two_stage::sourceApart(canvas, src, width, height)) {
        ScopedOp first(canvas, First, params.first);
        ScopedOp second(canvas, Second, params.second);
        canvas.copyPixels(x, y, two_stage::lastOf(x, width), two_stage::lastOf(y, height), src,
                          width, height, 0, 0);
        return;
    }
    std::int32_t left, top, w, h;
    if (two_stage::clipBlock(canvas, x, y, width, height, left, top, w, h)) {
        two_stage::fusedRows<First, Second>(canvas, left, top, w, h,
                                            src + std::ptrdiff_t(top - y) * width + (left - x),
                                            width, 0, params);
    }
}

// The same block copied under First alone, then the rectangle it covers
// filled with colour under Second alone: two draws in turn, in one pass.
template <PixelOpKind First, PixelOpKind Second>
void copyThenFillUnderStages(Canvas& canvas, int x, int y, const std::uint32_t* src, int width,
                             int height, Color colour, two_stage::StageParams params) {
    static_assert(two_stage::fusible<First, Second>());
    if (src == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const int x1 = two_stage::lastOf(x, width);
    const int y1 = two_stage::lastOf(y, height);
    if (!two_stage::fusedPassApplies(canvas) ||
        !two_stage::sourceApart(canvas, src, width, height)) {
        {
            ScopedOp first(canvas, First, params.first);
            canvas.copyPixels(x, y, x1, y1, src, width, height, 0, 0);
        }
        ScopedOp second(canvas, Second, params.second);
        canvas.fillRect(x, y, x1, y1, colour);
        return;
    }
    std::int32_t left, top, w, h;
    if (two_stage::clipBlock(canvas, x, y, width, height, left, top, w, h)) {
        two_stage::fusedRows<First, Second, two_stage::Meeting::CopyThenFill>(
            canvas, left, top, w, h, src + std::ptrdiff_t(top - y) * width + (left - x), width,
            colour, params);
    }
}
