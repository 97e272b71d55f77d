#include "draw/stage_loops.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <utility>

#include "draw/memory_access.h"
#include "draw/pixel_math.h"
#include "draw/pixel_simd.h"

namespace {

// Pixel s over d under stage K at (x, y), or s itself under no stage; d
// when the stage drops the pixel.
template <PixelOpKind K>
inline std::uint32_t stagedPixel(std::uint32_t s, std::uint32_t d, std::uint32_t param,
                                 std::int32_t x, std::int32_t y, const std::uint8_t* gamma) {
    if constexpr (K == OpNone) {
        return s;
    } else {
        std::uint32_t out;
        return pixel_math::stage<K>(s, d, param, x, y, gamma, out) ? out : d;
    }
}

// The lanes of four pixels selected by four bits: lane k is all ones where
// bit k is set. Constant data, ready before any static constructor runs, so
// a skin recipe drawn while the module loads may take this path too.
struct LaneMasks {
    alignas(16) std::uint32_t of[16][4];
};

constexpr LaneMasks makeLaneMasks() {
    LaneMasks t{};
    for (int bits = 0; bits < 16; ++bits) {
        for (int k = 0; k < 4; ++k) {
            t.of[bits][k] = ((bits >> k) & 1) != 0 ? 0xFFFFFFFFu : 0u;
        }
    }
    return t;
}

constexpr LaneMasks laneMasks = makeLaneMasks();

// The one vector loop: groups g = 0..count-1 of four pixels, each read from
// walk.dest(g), combined with walk.source(g) under stage K and stored back
// in the lanes walk.lanes(g) selects; a group with no lanes is not touched.
// The walks below say where the groups lie and which lanes they write.
template <PixelOpKind K, class Walk>
inline void groupLoop(const Walk& walk, std::ptrdiff_t count, const pixel_simd::Params& prm) {
    for (std::ptrdiff_t g = 0; g < count; ++g) {
        const int lanes = walk.lanes(g);
        if (lanes == 0) {
            continue;
        }
        __m128i* at = walk.dest(g);
        const __m128i d = _mm_loadu_si128(at);
        __m128i r = walk.source(g);
        if constexpr (K != OpNone) {
            r = pixel_simd::kernel<K>(r, d, prm);
        }
        if (lanes != 15) {
            const __m128i keep =
                _mm_load_si128(reinterpret_cast<const __m128i*>(laneMasks.of[lanes]));
            r = _mm_or_si128(_mm_and_si128(keep, r), _mm_andnot_si128(keep, d));
        }
        _mm_storeu_si128(at, r);
    }
}

template <PixelOpKind K> pixel_simd::Params paramsFor(std::uint32_t param) {
    if constexpr (K == OpNone) {
        return pixel_simd::Params{};
    } else {
        return pixel_simd::makeParams<K>(param);
    }
}

// A run's groups from its pixel i on: forward, or backward in memory with
// the source's four read in reverse; the source one colour or an array.
template <bool FromArray, bool Backward> struct RunWalk {
    std::uint32_t* p;
    const std::uint32_t* src;
    __m128i colour;

    static int lanes(std::ptrdiff_t) { return 15; }
    __m128i* dest(std::ptrdiff_t g) const {
        return reinterpret_cast<__m128i*>(Backward ? p - 4 * g - 3 : p + 4 * g);
    }
    __m128i source(std::ptrdiff_t g) const {
        if constexpr (!FromArray) {
            return colour;
        } else {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * g));
            return Backward ? _mm_shuffle_epi32(s, _MM_SHUFFLE(0, 1, 2, 3)) : s;
        }
    }
};

// A row's groups of which only the pixels whose bit is set are drawn.
struct MaskedWalk {
    std::uint32_t* p;
    const std::uint32_t* src;
    std::uint64_t drawn;

    int lanes(std::ptrdiff_t g) const { return static_cast<int>((drawn >> (4 * g)) & 15u); }
    __m128i* dest(std::ptrdiff_t g) const { return reinterpret_cast<__m128i*>(p + 4 * g); }
    __m128i source(std::ptrdiff_t g) const {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * g));
    }
};

// One span's groups.
struct SpanWalk {
    std::uint32_t* p;
    const std::uint32_t* src;

    static int lanes(std::ptrdiff_t) { return 15; }
    __m128i* dest(std::ptrdiff_t g) const { return reinterpret_cast<__m128i*>(p + 4 * g); }
    __m128i source(std::ptrdiff_t g) const {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * g));
    }
};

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
    *p = stagedPixel<K>(s, *p, param, static_cast<std::int32_t>(run.x + i * run.dx),
                        static_cast<std::int32_t>(run.y + i * run.dy), gamma);
}

// A forward run of four pixels or more, all of them four at a time: the
// first four and the last four are worked out before anything is stored,
// the groups between from the first 16-byte boundary on, so a pixel that two
// groups reach is worked out twice from the same pixels and comes out the
// same.
template <PixelOpKind K, bool FromArray>
void forwardRun(const DirectRun& run, const std::uint32_t* src, std::uint32_t colour,
                std::uint32_t param) {
    const pixel_simd::Params prm = pixel_simd::makeParams<K>(param);
    const __m128i same = _mm_set1_epi32(static_cast<int>(colour));
    const auto groupAt = [&](std::int64_t i) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run.p + i));
        const __m128i s =
            FromArray ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)) : same;
        return pixel_simd::kernel<K>(s, d, prm);
    };
    const __m128i first = groupAt(0);
    const __m128i last = groupAt(run.n - 4);
    const std::int64_t aligned =
        static_cast<std::int64_t>((16 - (reinterpret_cast<std::uintptr_t>(run.p) & 15)) & 15) / 4;
    const std::int64_t groups = (run.n - aligned) / 4;
    // A run of one colour has no array: its null src is not moved.
    const std::uint32_t* from = FromArray ? src + aligned : src;
    groupLoop<K>(RunWalk<FromArray, false>{run.p + aligned, from, same}, groups, prm);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(run.p), first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(run.p + run.n - 4), last);
}

// One stage applied in place along a run. The source is either one colour or
// an array read forward; each pixel reads its source before its destination,
// as the chain does, so a source that overlaps the canvas behaves alike.
// With Vector, blocks of four go through the vector loop when the pixels
// are adjacent in memory and the source cannot be one of them.
template <PixelOpKind K, bool FromArray, bool Vector>
void stageLoop(const DirectRun& run, const std::uint32_t* src, std::uint32_t colour,
               std::uint32_t param, const std::uint8_t* gamma) {
    std::int64_t i = 0;
    if constexpr (Vector) {
        if (run.step == 1 && run.n >= 4 && (!FromArray || !overlaps(run, src))) {
            forwardRun<K, FromArray>(run, src, colour, param);
            return;
        }
        if constexpr (FromArray) {
            if (run.step == -1 && !overlaps(run, src)) {
                // Single pixels up to a 16-byte boundary of the destination.
                for (; i < run.n && (reinterpret_cast<std::uintptr_t>(run.p - i - 3) & 15) != 0;
                     ++i) {
                    stagePixel<K, FromArray>(run, src, i, colour, param, gamma);
                }
                const pixel_simd::Params prm = pixel_simd::makeParams<K>(param);
                const std::int64_t groups = (run.n - i) / 4;
                groupLoop<K>(RunWalk<true, true>{run.p - i, src + i, _mm_setzero_si128()}, groups,
                             prm);
                i += 4 * groups;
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
        // The run lies in memory, so its length fits a pointer's width: the
        // 32-bit target counts in 32 bits, and from a copy, which the stores
        // cannot change.
        const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(run.n);
        std::ptrdiff_t k = 0;
        // Single pixels up to a 16-byte boundary, then aligned blocks of 16.
        for (; k < n && (reinterpret_cast<std::uintptr_t>(p + k) & 15) != 0; ++k) {
            p[k] = colour;
        }
        const __m128i v = _mm_set1_epi32(static_cast<int>(colour));
        for (; k + 16 <= n; k += 16) {
            __m128i* at = reinterpret_cast<__m128i*>(p + k);
            _mm_store_si128(at, v);
            _mm_store_si128(at + 1, v);
            _mm_store_si128(at + 2, v);
            _mm_store_si128(at + 3, v);
        }
        for (; k + 4 <= n; k += 4) {
            _mm_store_si128(reinterpret_cast<__m128i*>(p + k), v);
        }
        i = k;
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

// Under no stage a run is a plain fill or copy.
template <bool FromArray>
void directRun(const DirectRun& run, const std::uint32_t* src, std::uint32_t colour, std::uint32_t,
               const std::uint8_t*) {
    FromArray ? copyDirect(run, src) : fillDirect(run, colour);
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

// A masked row: each group of four is computed whole and the pixels not
// drawn get their own values back. The kinds here do not look at
// coordinates.
template <PixelOpKind K>
void maskedRow(std::uint32_t* p, const std::uint32_t* src, int n, int room, std::uint64_t drawn,
               std::uint32_t param) {
    // The last group may reach past n: src holds three more, never drawn.
    const int groups = std::min((n + 3) / 4, room / 4);
    groupLoop<K>(MaskedWalk{p, src, drawn}, groups, paramsFor<K>(param));
    for (int i = 4 * groups; i < n; ++i) {
        if (((drawn >> i) & 1u) != 0) {
            p[i] = stagedPixel<K>(src[i], p[i], param, 0, 0, nullptr);
        }
    }
}

template <PixelOpKind K>
void spans(const GroupSpan* list, int count, const std::uint32_t* src, std::uint32_t param) {
    const pixel_simd::Params prm = paramsFor<K>(param);
    for (const GroupSpan* span = list; span != list + count; ++span) {
        const std::ptrdiff_t x = 4 * span->lo;
        groupLoop<K>(SpanWalk{span->row + x, src + span->at + x}, span->hi - span->lo, prm);
    }
}

template <PixelOpKind K>
std::uint32_t onePixel(std::uint32_t s, std::uint32_t d, std::uint32_t param) {
    return stagedPixel<K>(s, d, param, 0, 0, nullptr);
}

template <PixelOpKind K>
void fourPixels(std::uint32_t* s, const std::uint32_t* d, std::uint32_t param) {
    __m128i* at = reinterpret_cast<__m128i*>(s);
    _mm_store_si128(at, pixel_simd::kernel<K>(_mm_load_si128(at),
                                              _mm_load_si128(reinterpret_cast<const __m128i*>(d)),
                                              pixel_simd::makeParams<K>(param)));
}

template <PixelOpKind K, bool FromArray> constexpr StageLoops::Run runOf() {
    constexpr RunLoop loop = FromArray ? pixel_ops::sourceRunLoop(K) : pixel_ops::colorRunLoop(K);
    if constexpr (loop == RunChain) {
        return nullptr;
    } else {
        return stageRun<K, FromArray>;
    }
}

template <PixelOpKind K> constexpr StageLoops loopsOfKind() {
    StageLoops loops{pixel_ops::colorRunLoop(K),
                     pixel_ops::sourceRunLoop(K),
                     runOf<K, false>(),
                     runOf<K, true>(),
                     nullptr,
                     nullptr,
                     nullptr,
                     nullptr};
    if constexpr (pixel_ops::sourceRunLoop(K) == RunVector) {
        loops.maskedRow = maskedRow<K>;
        loops.spans = spans<K>;
        loops.onePixel = onePixel<K>;
        loops.fourPixels = fourPixels<K>;
    }
    return loops;
}

constexpr StageLoops noStage{RunDirect,         RunDirect,     directRun<false>, directRun<true>,
                             maskedRow<OpNone>, spans<OpNone>, onePixel<OpNone>, nullptr};

constexpr int kindSlots =
    *std::max_element(std::begin(pixel_ops::allKinds), std::end(pixel_ops::allKinds)) + 1;

template <std::size_t... I> constexpr auto makeTable(std::index_sequence<I...>) {
    std::array<StageLoops, kindSlots> table{};
    table.fill(noStage);
    ((table[pixel_ops::allKinds[I]] = loopsOfKind<pixel_ops::allKinds[I]>()), ...);
    return table;
}

constexpr auto stageTable = makeTable(std::make_index_sequence<std::size(pixel_ops::allKinds)>());

} // namespace

const StageLoops& stageLoopsOf(int kind) {
    return kind >= 0 && kind < kindSlots ? stageTable[kind] : noStage;
}
