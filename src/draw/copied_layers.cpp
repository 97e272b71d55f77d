#include "draw/copied_layers.h"

#include <algorithm>
#include <bit>

#include "draw/pixel_simd.h"
#include "draw/stage_loops.h"

namespace {

// Groups of four compared at a time, one bit each, and the spans the layers
// are drawn over at a time.
constexpr int maskGroups = 64;
constexpr int spansAtATime = 64;

// Copies n groups of four.
void copyGroups(std::uint32_t* p, const Color* src, int n) {
    for (int i = 0; i < 4 * n; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
    }
}

} // namespace

bool copiesPixelByPixel(int kind) {
    return stageLoopsOf(kind).spans != nullptr;
}

// The pixels that changed in a row usually lie together (what one layer drew
// over the rectangle), so each run of up to 64 groups of a row is compared a
// group of four at a time: the layers are drawn over each run of changed
// groups, where a pixel that did not change gets what the layers made of it
// then, and the groups between runs take what the layers made. The spans of
// many rows are handed to each layer at once.
void redrawCopiedLayers(std::uint32_t* pixels, std::ptrdiff_t stride, int w, int h,
                        const Color* under, const Color* made, const CopiedLayer* layers,
                        int count) {
    const int groupsInRow = w / 4;
    GroupSpan pending[spansAtATime];
    int waiting = 0;
    const auto drawPending = [&] {
        for (int k = 0; k < count && waiting > 0; ++k) {
            stageLoopsOf(layers[k].kind).spans(pending, waiting, layers[k].pixels, layers[k].param);
        }
        waiting = 0;
    };
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * w;
        for (int first = 0; first < groupsInRow; first += maskGroups) {
            const int n = std::min(groupsInRow - first, maskGroups);
            const int x0 = 4 * first;
            std::uint64_t changed = 0;
            for (int g = 0; g < n; ++g) {
                const int x = x0 + 4 * g;
                const __m128i same = _mm_cmpeq_epi32(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + at + x)));
                changed |= static_cast<std::uint64_t>(_mm_movemask_epi8(same) != 0xFFFF) << g;
            }
            // Each run of changed groups is drawn over; the groups between
            // runs take what the layers made.
            int done = 0;
            while (changed != 0) {
                const int lo = std::countr_zero(changed);
                const int hi = lo + std::countr_one(changed >> lo);
                copyGroups(row + x0 + 4 * done, made + at + x0 + 4 * done, lo - done);
                pending[waiting++] = {row, at, first + lo, first + hi};
                if (waiting == spansAtATime) {
                    drawPending();
                }
                done = hi;
                changed = hi >= maskGroups ? 0 : changed >> hi << hi;
            }
            copyGroups(row + x0 + 4 * done, made + at + x0 + 4 * done, n - done);
        }
        for (int x = 4 * groupsInRow; x < w; ++x) {
            if (row[x] == under[at + x]) {
                row[x] = made[at + x];
                continue;
            }
            for (int k = 0; k < count; ++k) {
                row[x] = stageLoopsOf(layers[k].kind)
                             .onePixel(layers[k].pixels[at + x], row[x], layers[k].param);
            }
        }
    }
    drawPending();
}
