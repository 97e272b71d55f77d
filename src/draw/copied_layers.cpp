#include "draw/copied_layers.h"

#include <algorithm>

#include "draw/pixel_simd.h"
#include "draw/stage_loops.h"

namespace {

// The spans the layers are drawn over at a time.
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

// A pixel of the changed columns that did not change gets what the layers
// made of it then, so the layers are drawn over the whole groups of four
// that meet the changed columns, and the groups outside take what the
// layers made. The spans of many rows are handed to each layer at once.
void redrawCopiedLayers(std::uint32_t* pixels, std::ptrdiff_t stride, int w, int h,
                        const ColumnSpan* changed, const Color* made, const CopiedLayer* layers,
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
        const int first = static_cast<int>(std::clamp<std::int64_t>(changed[y].first, 0, w));
        const int end =
            std::max(first, static_cast<int>(std::clamp<std::int64_t>(changed[y].end, 0, w)));
        const int lo = std::min(first / 4, groupsInRow);
        const int hi = std::max(lo, std::min((end + 3) / 4, groupsInRow));
        copyGroups(row, made + at, lo);
        copyGroups(row + 4 * hi, made + at + 4 * hi, groupsInRow - hi);
        if (lo < hi) {
            pending[waiting++] = {row, at, lo, hi};
            if (waiting == spansAtATime) {
                drawPending();
            }
        }
        for (int x = 4 * groupsInRow; x < w; ++x) {
            if (x < first || x >= end) {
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
