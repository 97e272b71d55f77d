#include "draw/pixel_runs.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "draw/memory_access.h"
#include "draw/stage_loops.h"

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

// The parameter of the chain's one stage, if it has one.
std::uint32_t paramOf(const PixelSink& sink) {
    return sink.head != nullptr ? sink.head->param : 0;
}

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

// How a clipped run is written: directly when there is no stage, by the
// stage's own loop when there is one that has a loop, else pixel by pixel
// through the chain. Returns the loop and, unless it is the chain, sets
// `write`.
template <bool FromArray> RunLoop chooseLoop(const PixelSink& sink, StageLoops::Run& write) {
    const StageLoops* loops = loopsOfChain(sink);
    if (loops == nullptr) {
        return RunChain;
    }
    write = FromArray ? loops->sourceRun : loops->colourRun;
    return FromArray ? loops->sourceLoop : loops->colourLoop;
}

} // namespace

const StageLoops* loopsOfChain(const PixelSink& sink) {
    const PixelOp* head = sink.head;
    if (head == nullptr) {
        return &stageLoopsOf(OpNone);
    }
    if (head->next != nullptr || !pixel_ops::addsStage(head->kind)) {
        return nullptr;
    }
    return &stageLoopsOf(head->kind);
}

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
        StageLoops::Run write = nullptr;
        const RunLoop loop = chooseLoop<FromArray>(sink, write);
        if (loop != RunChain) {
            canvas.runPixels[loop] += static_cast<std::uint64_t>(run.n);
            write(run, src, colour, paramOf(sink), sink.gammaTable);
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
    StageLoops::Run write = nullptr;
    const RunLoop loop = runsTakeFastPath(canvas) ? chooseLoop<false>(sink, write) : RunChain;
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
        write(run, nullptr, colour, paramOf(sink), sink.gammaTable);
    }
}

void emitSourceRows(Canvas& canvas, std::int32_t x, std::int32_t y, int dx, int dy,
                    const std::uint32_t* src, std::int64_t srcStride, std::int64_t n,
                    std::int64_t rows) {
    const PixelSink& sink = canvas.sink;
    StageLoops::Run write = nullptr;
    const RunLoop loop = runsTakeFastPath(canvas) ? chooseLoop<true>(sink, write) : RunChain;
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
        write(run, src + k * srcStride + lo, 0, paramOf(sink), sink.gammaTable);
    }
}

MaskedRowWriter::MaskedRowWriter(Canvas& canvas) : canvas(canvas) {
    if (!runsTakeFastPath(canvas)) {
        return;
    }
    if (const StageLoops* loops = loopsOfChain(canvas.sink)) {
        vectorRow = loops->maskedRow;
        loop = loops->sourceLoop;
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
              static_cast<int>(std::min<std::int64_t>(room, 64)), drawn, paramOf(sink));
}
