#include "draw/pixel_runs.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <functional>

#include "draw/memory_access.h"
#include "draw/pixel_math.h"
#include "draw/pixel_simd.h"

namespace {

// Bits set in a 64-bit mask. Without a popcount instruction std::popcount is a
// library call on both targets; this stays inline, on 32-bit halves so the
// 32-bit target needs no 64-bit arithmetic.
int countDrawn(std::uint64_t bits) {
    std::uint32_t total = 0;
    for (std::uint32_t v :
         {static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32)}) {
        v -= (v >> 1) & 0x55555555u;
        v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
        v = (v + (v >> 4)) & 0x0F0F0F0Fu;
        total += (v * 0x01010101u) >> 24;
    }
    return static_cast<int>(total);
}

// The indices i in [lo, hi) whose coordinate c + i * d lies in 0..limit-1.
void clipAxis(std::int64_t c, int d, std::int64_t limit, std::int64_t& lo, std::int64_t& hi) {
    if (d == 0) {
        if (c < 0 || c >= limit) {
            hi = lo;
        }
    } else if (d > 0) {
        lo = std::max(lo, -c);
        hi = std::min(hi, limit - c);
    } else {
        lo = std::max(lo, c - limit + 1);
        hi = std::min(hi, c + 1);
    }
}

struct DirectRun {
    std::uint32_t* p;
    std::ptrdiff_t step;
    std::int64_t n;
    std::int32_t x;
    std::int32_t y;
    int dx;
    int dy;
    std::int64_t first; // index of the first pixel kept by the clip
};

// Clips the run to the canvas; false when nothing of it is inside.
bool clipRun(const PixelSink& sink, std::int32_t x, std::int32_t y, int dx, int dy, std::int64_t n,
             DirectRun& run) {
    std::int64_t lo = 0;
    std::int64_t hi = n;
    clipAxis(x, dx, sink.clipWidth, lo, hi);
    clipAxis(y, dy, sink.clipHeight, lo, hi);
    if (hi <= lo) {
        return false;
    }
    run.x = static_cast<std::int32_t>(x + lo * dx);
    run.y = static_cast<std::int32_t>(y + lo * dy);
    run.p = pixelAddress(sink, run.x, run.y);
    run.step = dx + static_cast<std::ptrdiff_t>(dy) * sink.rowStep;
    run.n = hi - lo;
    run.dx = dx;
    run.dy = dy;
    run.first = lo;
    return true;
}

bool overlaps(const DirectRun& run, const std::uint32_t* src) {
    const std::uint32_t* last = run.p + (run.n - 1) * run.step;
    const std::uint32_t* first = run.p;
    const std::uint32_t* lo = std::min(first, last, std::less<const std::uint32_t*>());
    const std::uint32_t* hi = std::max(first, last, std::less<const std::uint32_t*>()) + 1;
    return memoryMeets(lo, hi, src, src + run.n);
}

// Pixel i of the run under the stage, computed as the chain would.
template <PixelOpKind K, bool FromArray>
inline void stagePixel(const DirectRun& run, const std::uint32_t* src, std::int64_t i,
                       std::uint32_t colour, std::uint32_t param, const std::uint8_t* gamma) {
    std::uint32_t* p = run.p + i * run.step;
    const std::uint32_t s = FromArray ? src[i] : colour;
    const std::uint32_t d = pixel_ops::readsDestination(K) ? *p : 0;
    const auto x = static_cast<std::int32_t>(run.x + i * run.dx);
    const auto y = static_cast<std::int32_t>(run.y + i * run.dy);
    std::uint32_t out;
    if (pixel_math::stage<K>(s, d, param, x, y, gamma, out)) {
        *p = out;
    }
}

// One stage applied in place along a run. The source is either one colour or
// an array read forward; each pixel reads its source before its destination,
// as the chain does, so a source that overlaps the canvas behaves alike.
// With Vector, blocks of four go through the vector kernel when the pixels
// are adjacent in memory and the source cannot be one of them.
template <PixelOpKind K, bool FromArray, bool Vector>
void stageLoop(const DirectRun& run, const std::uint32_t* src, std::uint32_t colour,
               std::uint32_t param, const std::uint8_t* gamma) {
    std::int64_t i = 0;
    if constexpr (Vector) {
        const bool forward = run.step == 1;
        const bool backward = FromArray && run.step == -1;
        if ((forward || backward) && (!FromArray || !overlaps(run, src))) {
            // Single pixels up to a 16-byte boundary of the destination.
            for (; i < run.n &&
                   (reinterpret_cast<std::uintptr_t>(run.p + i * run.step + (backward ? -3 : 0)) &
                    15) != 0;
                 ++i) {
                stagePixel<K, FromArray>(run, src, i, colour, param, gamma);
            }
            const pixel_simd::Params prm = pixel_simd::makeParams<K>(param);
            const __m128i same = _mm_set1_epi32(static_cast<int>(colour));
            for (; i + 4 <= run.n; i += 4) {
                __m128i s = same;
                if constexpr (FromArray) {
                    s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
                }
                std::uint32_t* block = run.p + i;
                if (backward) {
                    s = _mm_shuffle_epi32(s, _MM_SHUFFLE(0, 1, 2, 3));
                    block = run.p - i - 3;
                }
                __m128i* at = reinterpret_cast<__m128i*>(block);
                _mm_store_si128(at, pixel_simd::kernel<K>(s, _mm_load_si128(at), prm));
            }
        }
    }
    for (; i < run.n; ++i) {
        stagePixel<K, FromArray>(run, src, i, colour, param, gamma);
    }
}

void fillDirect(const DirectRun& run, std::uint32_t colour) {
    std::uint32_t* p = run.p;
    std::int64_t i = 0;
    if (run.step == 1) {
        // Single pixels up to a 16-byte boundary, then aligned blocks of 16.
        for (; i < run.n && (reinterpret_cast<std::uintptr_t>(p + i) & 15) != 0; ++i) {
            p[i] = colour;
        }
        const __m128i v = _mm_set1_epi32(static_cast<int>(colour));
        for (; i + 16 <= run.n; i += 16) {
            __m128i* at = reinterpret_cast<__m128i*>(p + i);
            _mm_store_si128(at, v);
            _mm_store_si128(at + 1, v);
            _mm_store_si128(at + 2, v);
            _mm_store_si128(at + 3, v);
        }
        for (; i + 4 <= run.n; i += 4) {
            _mm_store_si128(reinterpret_cast<__m128i*>(p + i), v);
        }
    }
    for (p += i * run.step; i < run.n; ++i, p += run.step) {
        *p = colour;
    }
}

void copyDirect(const DirectRun& run, const std::uint32_t* src) {
    if (run.step == 1 && !overlaps(run, src)) {
        std::memcpy(run.p, src, static_cast<std::size_t>(run.n) * sizeof(std::uint32_t));
        return;
    }
    std::uint32_t* p = run.p;
    for (std::int64_t i = 0; i < run.n; ++i, p += run.step) {
        *p = src[i];
    }
}

// The checker passes whole cells: the run is walked cell by cell along its
// direction, and the cells whose parity differs from the fixed axis's are
// written as plain fills or copies. Clipped runs lie at x, y >= 0, where the
// offset coordinates do not wrap.
template <bool FromArray>
void checkerRun(const DirectRun& run, const std::uint32_t* src, std::uint32_t colour,
                std::uint32_t param) {
    const std::uint32_t cell = param & 0xFFu;
    const std::uint32_t oy = (param >> 8) & 0xFFu;
    const std::uint32_t ox = (param >> 16) & 0xFFu;
    if (cell == 0) {
        FromArray ? copyDirect(run, src) : fillDirect(run, colour);
        return;
    }
    const bool horizontal = run.dx != 0;
    const int d = horizontal ? run.dx : run.dy;
    const std::uint32_t fixed = horizontal ? static_cast<std::uint32_t>(run.y) + oy
                                           : static_cast<std::uint32_t>(run.x) + ox;
    const std::uint32_t moving = horizontal ? static_cast<std::uint32_t>(run.x) + ox
                                            : static_cast<std::uint32_t>(run.y) + oy;
    const std::uint32_t fixedParity = (fixed / cell) & 1u;
    std::uint32_t parity = (moving / cell) & 1u;
    std::uint32_t offset = moving % cell;
    if (cell == 1) {
        // Every other pixel, starting with the first one of the other parity.
        for (std::int64_t i = parity != fixedParity ? 0 : 1; i < run.n; i += 2) {
            run.p[i * run.step] = FromArray ? src[i] : colour;
        }
        return;
    }
    for (std::int64_t i = 0; i < run.n;) {
        const std::int64_t left = d > 0 ? cell - offset : offset + 1;
        const std::int64_t len = std::min(run.n - i, left);
        if (parity != fixedParity) {
            DirectRun part = run;
            part.p = run.p + i * run.step;
            part.n = len;
            FromArray ? copyDirect(part, src + i) : fillDirect(part, colour);
        }
        i += len;
        parity ^= 1u;
        offset = d > 0 ? 0 : cell - 1;
    }
}

// A run under one stage: the run, its source array (or null), its colour,
// the stage's parameter and the gamma table.
using StageRun = void (*)(const DirectRun&, const std::uint32_t*, std::uint32_t, std::uint32_t,
                          const std::uint8_t*);

// The loop the list names for a run of one colour (FromArray false) or from
// an array (true) under stage kind K.
template <PixelOpKind K, bool FromArray>
void stageRun(const DirectRun& run, const std::uint32_t* src, std::uint32_t colour,
              std::uint32_t param, const std::uint8_t* gamma) {
    constexpr RunLoop loop = FromArray ? pixel_ops::sourceRunLoop(K) : pixel_ops::colorRunLoop(K);
    if constexpr (loop == RunVector) {
        static_assert(pixel_simd::hasKernel<K>());
        stageLoop<K, FromArray, true>(run, src, colour, param, gamma);
    } else if constexpr (loop == RunPerPixel) {
        stageLoop<K, FromArray, false>(run, src, colour, param, gamma);
    } else if constexpr (loop == RunFill) {
        // The one result of the run's colour, or nothing when it is dropped.
        static_assert(!FromArray && !pixel_ops::readsDestination(K));
        std::uint32_t out;
        if (pixel_math::stage<K>(colour, 0, param, 0, 0, gamma, out)) {
            fillDirect(run, out);
        }
    } else {
        static_assert(loop == RunCells && K == OpChecker, "no such loop for this kind");
        checkerRun<FromArray>(run, src, colour, param);
    }
}

// The stage's loop for the run, or null when the list gives it none.
template <bool FromArray> StageRun loopFor(PixelOpKind kind) {
    switch (kind) {
#define VORN_LOOP(kind, value, reads, colorRun, sourceRun)                                         \
    case kind:                                                                                     \
        if constexpr ((FromArray ? sourceRun : colorRun) == RunChain) {                            \
            return nullptr;                                                                        \
        } else {                                                                                   \
            return stageRun<kind, FromArray>;                                                      \
        }
        VORN_PIXEL_OP_KINDS(VORN_LOOP)
#undef VORN_LOOP
    default:
        return nullptr;
    }
}

// How a clipped run is written: directly when there is no stage, by the
// stage's own loop when there is one that has a loop, else pixel by pixel
// through the chain. Returns the loop and, for a stage's loop, sets `stage`.
template <bool FromArray> RunLoop chooseLoop(const PixelSink& sink, StageRun& stage) {
    const PixelOp* head = sink.head;
    if (head == nullptr) {
        return RunDirect;
    }
    if (head->next == nullptr) {
        stage = loopFor<FromArray>(head->kind);
        if (stage != nullptr) {
            return FromArray ? pixel_ops::sourceRunLoop(head->kind)
                             : pixel_ops::colorRunLoop(head->kind);
        }
    }
    return RunChain;
}

// The lanes of four pixels selected by four bits: lane k is all ones where
// bit k is set. Constant data, ready before any static constructor runs, so
// a skin recipe drawn while the module loads may take this path too.
struct LaneMasks {
    alignas(16) std::uint32_t of[16][4];
};

constexpr LaneMasks makeLaneMasks() {
    LaneMasks t{};
    for (int bits = 0; bits < 16; ++bits)
        for (int k = 0; k < 4; ++k)
            t.of[bits][k] = ((bits >> k) & 1) != 0 ? 0xFFFFFFFFu : 0u;
    return t;
}

constexpr LaneMasks laneMasks = makeLaneMasks();

// A masked row under stage kind K, or under no stage for OpNone: each group
// of four is computed whole and the pixels not drawn get their own values
// back. The stage kinds here do not look at coordinates.
template <PixelOpKind K>
void maskedVectorRow(std::uint32_t* p, const std::uint32_t* src, int n, int room,
                     std::uint64_t drawn, std::uint32_t param) {
    pixel_simd::Params prm{};
    if constexpr (K != OpNone) {
        static_assert(pixel_ops::sourceRunLoop(K) == RunVector && K != OpChecker);
        prm = pixel_simd::makeParams<K>(param);
    }
    int i = 0;
    for (; i < n && i + 4 <= room; i += 4) {
        const int bits = static_cast<int>((drawn >> i) & 15u);
        if (bits == 0) {
            continue;
        }
        __m128i* at = reinterpret_cast<__m128i*>(p + i);
        const __m128i d = _mm_loadu_si128(at);
        __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if constexpr (K != OpNone) {
            r = pixel_simd::kernel<K>(r, d, prm);
        }
        const __m128i lanes = _mm_load_si128(reinterpret_cast<const __m128i*>(laneMasks.of[bits]));
        _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(lanes, r), _mm_andnot_si128(lanes, d)));
    }
    for (; i < n; ++i) {
        if (((drawn >> i) & 1u) == 0) {
            continue;
        }
        if constexpr (K == OpNone) {
            p[i] = src[i];
        } else {
            std::uint32_t out;
            if (pixel_math::stage<K>(src[i], p[i], param, 0, 0, nullptr, out)) {
                p[i] = out;
            }
        }
    }
}

MaskedRowWriter::VectorRow maskedVectorRowFor(PixelOpKind kind) {
    switch (kind) {
#define VORN_MASKED(kind, value, reads, colorRun, sourceRun)                                       \
    case kind:                                                                                     \
        if constexpr (sourceRun == RunVector) {                                                    \
            return maskedVectorRow<kind>;                                                          \
        } else {                                                                                   \
            return nullptr;                                                                        \
        }
        VORN_PIXEL_OP_KINDS(VORN_MASKED)
#undef VORN_MASKED
    default:
        return nullptr;
    }
}

} // namespace

bool runsTakeFastPath(const Canvas& canvas) {
    return canvas.fastPaths && memoryBound(canvas.sink);
}

void clipRows(const Canvas& canvas, std::int64_t& first, std::int64_t& last) {
    if (runsTakeFastPath(canvas)) {
        first = std::max<std::int64_t>(first, 0);
        last = std::min<std::int64_t>(last, canvas.sink.clipHeight - 1);
    }
}

namespace {

// A clipped run written by the loop chosen for it: directly (a fill of the
// colour, or a copy of the source), or by the stage's own loop.
template <bool FromArray>
void writeRun(RunLoop loop, StageRun stage, const DirectRun& run, const std::uint32_t* src,
              Color colour, const PixelSink& sink) {
    if (loop == RunDirect) {
        if constexpr (FromArray) {
            copyDirect(run, src);
        } else {
            fillDirect(run, colour);
        }
    } else {
        stage(run, src, colour, sink.head->param, sink.gammaTable);
    }
}

// A run of one colour (src null) or from an array: clipped once and written
// by its loop, or, where the list gives it none, pixel by pixel through the
// chain.
template <bool FromArray>
void emitRun(Canvas& canvas, std::int32_t x, std::int32_t y, int dx, int dy,
             const std::uint32_t* src, Color colour, std::int64_t n) {
    PixelSink& sink = canvas.sink;
    if (runsTakeFastPath(canvas)) {
        DirectRun run;
        if (!clipRun(sink, x, y, dx, dy, n, run)) {
            return;
        }
        if constexpr (FromArray) {
            src += run.first;
        }
        StageRun stage = nullptr;
        const RunLoop loop = chooseLoop<FromArray>(sink, stage);
        if (loop != RunChain) {
            canvas.runPixels[loop] += static_cast<std::uint64_t>(run.n);
            writeRun<FromArray>(loop, stage, run, src, colour, sink);
            return;
        }
        x = run.x;
        y = run.y;
        n = run.n;
    }
    canvas.runPixels[RunChain] += static_cast<std::uint64_t>(n > 0 ? n : 0);
    for (std::int64_t i = 0; i < n; ++i) {
        sink.x = static_cast<std::int32_t>(x + i * dx);
        sink.y = static_cast<std::int32_t>(y + i * dy);
        sink.colour = FromArray ? src[i] : colour;
        passPixelOn(sink);
    }
}

} // namespace

void emitColorRun(Canvas& canvas, std::int32_t x, std::int32_t y, int dx, int dy, std::int64_t n,
                  Color colour) {
    emitRun<false>(canvas, x, y, dx, dy, nullptr, colour, n);
}

void emitSourceRun(Canvas& canvas, std::int32_t x, std::int32_t y, int dx, const std::uint32_t* src,
                   std::int64_t n) {
    emitRun<true>(canvas, x, y, dx, 0, src, 0, n);
}

void emitColorRect(Canvas& canvas, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                   std::int32_t y1, Color colour) {
    const PixelSink& sink = canvas.sink;
    StageRun stage = nullptr;
    const RunLoop loop = runsTakeFastPath(canvas) ? chooseLoop<false>(sink, stage) : RunChain;
    if (loop == RunChain) {
        std::int64_t first = y0;
        std::int64_t last = y1;
        clipRows(canvas, first, last);
        const std::int64_t n = static_cast<std::int64_t>(x1) - x0 + 1;
        for (std::int64_t y = first; y <= last; ++y) {
            emitColorRun(canvas, x0, static_cast<std::int32_t>(y), 1, 0, n, colour);
        }
        return;
    }
    // The clip and the choice of loop are made once for all rows.
    const std::int32_t left = std::max(x0, 0);
    const std::int32_t right = std::min(x1, sink.clipWidth - 1);
    const std::int32_t top = std::max(y0, 0);
    const std::int32_t bottom = std::min(y1, sink.clipHeight - 1);
    if (right < left || bottom < top) {
        return;
    }
    DirectRun run{nullptr, 1, right - left + 1, left, 0, 1, 0, 0};
    canvas.runPixels[loop] += static_cast<std::uint64_t>(run.n) * (bottom - top + 1);
    for (std::int32_t y = top; y <= bottom; ++y) {
        run.p = pixelAddress(sink, left, y);
        run.y = y;
        writeRun<false>(loop, stage, run, nullptr, colour, sink);
    }
}

void emitSourceRows(Canvas& canvas, std::int32_t x, std::int32_t y, int dx, int dy,
                    const std::uint32_t* src, std::int64_t srcStride, std::int64_t n,
                    std::int64_t rows) {
    const PixelSink& sink = canvas.sink;
    StageRun stage = nullptr;
    const RunLoop loop = runsTakeFastPath(canvas) ? chooseLoop<true>(sink, stage) : RunChain;
    if (loop == RunChain) {
        for (std::int64_t k = 0; k < rows; ++k) {
            emitSourceRun(canvas, x, static_cast<std::int32_t>(y + k * dy), dx, src + k * srcStride,
                          n);
        }
        return;
    }
    // Every row has the same columns, so they are clipped once.
    std::int64_t lo = 0;
    std::int64_t hi = n;
    clipAxis(x, dx, sink.clipWidth, lo, hi);
    std::int64_t firstRow = 0;
    std::int64_t endRow = rows;
    clipAxis(y, dy, sink.clipHeight, firstRow, endRow);
    if (hi <= lo || endRow <= firstRow) {
        return;
    }
    DirectRun run{nullptr, dx, hi - lo, static_cast<std::int32_t>(x + lo * dx), 0, dx, 0, lo};
    canvas.runPixels[loop] += static_cast<std::uint64_t>(run.n * (endRow - firstRow));
    for (std::int64_t k = firstRow; k < endRow; ++k) {
        run.y = static_cast<std::int32_t>(y + k * dy);
        run.p = pixelAddress(sink, run.x, run.y);
        writeRun<true>(loop, stage, run, src + k * srcStride + lo, 0, sink);
    }
}

MaskedRowWriter::MaskedRowWriter(Canvas& canvas) : canvas(canvas) {
    if (!runsTakeFastPath(canvas)) {
        return;
    }
    const PixelOp* head = canvas.sink.head;
    if (head == nullptr) {
        vectorRow = maskedVectorRow<OpNone>;
        loop = RunDirect;
    } else if (head->next == nullptr && (vectorRow = maskedVectorRowFor(head->kind)) != nullptr) {
        loop = RunVector;
    }
}

void MaskedRowWriter::write(std::int32_t x, std::int32_t y, const std::uint32_t* src, int n,
                            std::uint64_t drawn) {
    if (n < 64) {
        drawn &= (std::uint64_t{1} << n) - 1;
    }
    const PixelSink& sink = canvas.sink;
    if (vectorRow == nullptr) {
        while (drawn != 0) {
            const int start = std::countr_zero(drawn);
            const int length = std::countr_one(drawn >> start);
            emitSourceRun(canvas, x + start, y, 1, src + start, length);
            drawn = start + length >= 64 ? 0 : drawn >> (start + length) << (start + length);
        }
        return;
    }
    if (static_cast<std::uint32_t>(y) >= static_cast<std::uint32_t>(sink.clipHeight)) {
        return;
    }
    // Columns before the canvas's left edge are dropped from the front,
    // those past its right edge from the back.
    const std::int64_t skip = std::max<std::int64_t>(0, -static_cast<std::int64_t>(x));
    if (skip >= n) {
        return;
    }
    drawn >>= skip;
    const std::int32_t left = static_cast<std::int32_t>(x + skip);
    const std::int64_t room = static_cast<std::int64_t>(sink.clipWidth) - left;
    const int count = static_cast<int>(std::min<std::int64_t>(n - skip, room));
    if (count <= 0) {
        return;
    }
    if (count < 64) {
        drawn &= (std::uint64_t{1} << count) - 1;
    }
    canvas.runPixels[loop] += static_cast<std::uint64_t>(countDrawn(drawn));
    vectorRow(pixelAddress(sink, left, y), src + skip, count,
              static_cast<int>(std::min<std::int64_t>(room, 64)), drawn,
              sink.head != nullptr ? sink.head->param : 0);
}
