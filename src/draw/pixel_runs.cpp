#include "draw/pixel_runs.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>

#include "draw/memory_access.h"
#include "draw/pixel_math.h"

namespace {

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

// One stage applied in place along a run. The source is either one colour or
// an array read forward; each pixel reads its source before its destination,
// as the chain does, so a source that overlaps the canvas behaves alike.
template <PixelOpKind K, bool FromArray>
void stageLoop(const DirectRun& run, const std::uint32_t* src, std::uint32_t colour,
               std::uint32_t param, const std::uint8_t* gamma) {
    std::uint32_t* p = run.p;
    std::int32_t x = run.x;
    std::int32_t y = run.y;
    for (std::int64_t i = 0; i < run.n; ++i) {
        const std::uint32_t s = FromArray ? src[i] : colour;
        const std::uint32_t d = pixel_math::readsDestination(K) ? *p : 0;
        std::uint32_t out;
        if (pixel_math::stage<K>(s, d, param, x, y, gamma, out)) {
            *p = out;
        }
        p += run.step;
        if constexpr (K == OpChecker) {
            x += run.dx;
            y += run.dy;
        }
    }
}

void fillDirect(const DirectRun& run, std::uint32_t colour) {
    if (run.step == 1) {
        std::fill_n(run.p, run.n, colour);
        return;
    }
    std::uint32_t* p = run.p;
    for (std::int64_t i = 0; i < run.n; ++i, p += run.step) {
        *p = colour;
    }
}

bool overlaps(const DirectRun& run, const std::uint32_t* src) {
    const std::uint32_t* last = run.p + (run.n - 1) * run.step;
    const std::uint32_t* lo = std::min<const std::uint32_t*>(run.p, last);
    const std::uint32_t* hi = std::max<const std::uint32_t*>(run.p, last) + 1;
    return std::less<const std::uint32_t*>()(src, hi) &&
           std::less<const std::uint32_t*>()(lo, src + run.n);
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

// A constant colour under one stage: a few kinds give one result for the
// whole run and become plain fills.
template <PixelOpKind K>
void colourStageRun(const DirectRun& run, std::uint32_t colour, std::uint32_t param,
                    const std::uint8_t* gamma) {
    if constexpr (K == OpGammaMap) {
        std::uint32_t out;
        pixel_math::stage<OpGammaMap>(colour, 0, param, 0, 0, gamma, out);
        fillDirect(run, out);
    } else if constexpr (K == OpColorKey) {
        if (colour != param) {
            fillDirect(run, colour);
        }
    } else {
        stageLoop<K, false>(run, nullptr, colour, param, gamma);
    }
}

template <PixelOpKind K>
void sourceStageRun(const DirectRun& run, const std::uint32_t* src, std::uint32_t,
                    std::uint32_t param, const std::uint8_t* gamma) {
    stageLoop<K, true>(run, src, 0, param, gamma);
}

using StageRun = void (*)(const DirectRun&, const std::uint32_t*, std::uint32_t, std::uint32_t,
                          const std::uint8_t*);

template <PixelOpKind K>
void colourStageEntry(const DirectRun& run, const std::uint32_t*, std::uint32_t colour,
                      std::uint32_t param, const std::uint8_t* gamma) {
    colourStageRun<K>(run, colour, param, gamma);
}

template <template <PixelOpKind> class Pick> StageRun pickStage(PixelOpKind kind) {
    switch (kind) {
    case OpBlend:
        return Pick<OpBlend>::fn;
    case OpAnd:
        return Pick<OpAnd>::fn;
    case OpOr:
        return Pick<OpOr>::fn;
    case OpXor:
        return Pick<OpXor>::fn;
    case OpAddBiased:
        return Pick<OpAddBiased>::fn;
    case OpSubtractBiased:
        return Pick<OpSubtractBiased>::fn;
    case OpAddBiasedDouble:
        return Pick<OpAddBiasedDouble>::fn;
    case OpMultiply:
        return Pick<OpMultiply>::fn;
    case OpChecker:
        return Pick<OpChecker>::fn;
    case OpGammaMap:
        return Pick<OpGammaMap>::fn;
    case OpWriteAlpha:
        return Pick<OpWriteAlpha>::fn;
    case OpBlendSourceAlpha:
        return Pick<OpBlendSourceAlpha>::fn;
    case OpBlendDestAlpha:
        return Pick<OpBlendDestAlpha>::fn;
    case OpColorKey:
        return Pick<OpColorKey>::fn;
    default:
        return nullptr;
    }
}

template <PixelOpKind K> struct ColourPick { static constexpr StageRun fn = colourStageEntry<K>; };
template <PixelOpKind K> struct SourcePick { static constexpr StageRun fn = sourceStageRun<K>; };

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

void emitColourRun(Canvas& canvas, std::int32_t x, std::int32_t y, int dx, int dy, std::int64_t n,
                   Color colour) {
    PixelSink& sink = canvas.sink;
    if (runsTakeFastPath(canvas)) {
        DirectRun run;
        if (!clipRun(sink, x, y, dx, dy, n, run)) {
            return;
        }
        const PixelOp* head = sink.head;
        if (head == nullptr) {
            fillDirect(run, colour);
            return;
        }
        if (head->next == nullptr) {
            pickStage<ColourPick>(head->kind)(run, nullptr, colour, head->param, sink.gammaTable);
            return;
        }
        x = run.x;
        y = run.y;
        n = run.n;
    }
    sink.colour = colour;
    for (std::int64_t i = 0; i < n; ++i) {
        sink.x = static_cast<std::int32_t>(x + i * dx);
        sink.y = static_cast<std::int32_t>(y + i * dy);
        passPixelOn(sink);
    }
}

void emitSourceRun(Canvas& canvas, std::int32_t x, std::int32_t y, int dx, const std::uint32_t* src,
                   std::int64_t n) {
    PixelSink& sink = canvas.sink;
    if (runsTakeFastPath(canvas)) {
        DirectRun run;
        if (!clipRun(sink, x, y, dx, 0, n, run)) {
            return;
        }
        src += run.first;
        const PixelOp* head = sink.head;
        if (head == nullptr) {
            copyDirect(run, src);
            return;
        }
        if (head->next == nullptr) {
            pickStage<SourcePick>(head->kind)(run, src, 0, head->param, sink.gammaTable);
            return;
        }
        x = run.x;
        n = run.n;
    }
    sink.y = y;
    for (std::int64_t i = 0; i < n; ++i) {
        sink.x = static_cast<std::int32_t>(x + i * dx);
        sink.colour = src[i];
        passPixelOn(sink);
    }
}
