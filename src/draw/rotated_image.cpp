// drawImageRotated. Every box pixel maps to a source point in single
// precision exactly as the formulation writes it; where the pixels are plain
// memory, four points at a time are mapped and tested with SSE2, each drawn
// point is sampled with the vector blend of bilinear_simd.h from converted
// source blocks, and each row's drawn pixels go to the run loops together.
// Everything that lets whole parts of the box go unvisited (the narrowed
// window of source blocks, the rows and the spans of each row) only ever
// skips pixels that the exact test would not draw, or that could not change
// the destination.
#include "draw/rotated_image.h"

#if !defined(__SSE2__)
#error "drawImageRotated needs SSE2 (x86-64, or i686 built with -msse2)"
#endif

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>

#include "draw/bilinear_simd.h"
#include "draw/canvas.h"
#include "draw/memory_access.h"
#include "draw/pixel_runs.h"
#include "draw/rotation_reach.h"
#include "draw/rotation_source.h"
#include "pixels/image.h"

namespace {

using rotation::Bounds;
using rotation::Box;
using rotation::Mapping;
using rotation::Origins;
using rotation::Reach;
using rotation::RowSpans;

// Columns are sampled in blocks of this many, one bit each in a mask.
constexpr int blockColumns = 64;
// Groups of four may start at any column of a block, so the arrays of a
// block have room for three more.
constexpr int blockRoom = blockColumns + 3;

// The column terms ca rx and sa rx of a block's count columns, then three
// NaNs, which map to points outside any bounds.
struct ColumnTerms {
    float caRx[blockRoom];
    float saRx[blockRoom];

    void compute(const Mapping& map, std::int64_t firstM, int count) {
        for (int j = 0; j < count; ++j) {
            const float rx = static_cast<float>(firstM + j) - map.halfW;
            caRx[j] = map.ca * rx;
            saRx[j] = map.sa * rx;
        }
        std::fill(caRx + count, caRx + count + 3, NAN);
        std::fill(saRx + count, saRx + count + 3, NAN);
    }
};

// The mapped points of one block row, in lanes of four: for each drawn
// column its fractions, where its block is and, once sampled, its colour.
// A column that is not drawn has fractions 0 and the first block, so a
// group of four can be sampled whole.
struct BlockRow {
    std::int32_t ix[blockRoom];
    std::int32_t iy[blockRoom];
    // The block's place among converted blocks.
    std::int32_t at[blockRoom];
    float fx[blockRoom];
    float fy[blockRoom];
    Color colours[blockRoom];
};

// The weights of a group of four columns, one column in each lane.
struct GroupWeights {
    __m128 gx;
    __m128 fx;
    __m128 gy;
    __m128 fy;
};

// The sample of column j + K of a group.
template <int K, class Source>
__m128 sampleLane(const Source& source, const BlockRow& row, int j, const GroupWeights& g) {
    constexpr int lane = _MM_SHUFFLE(K, K, K, K);
    const bilinear_simd::Weights w{
        _mm_shuffle_ps(g.gx, g.gx, lane), _mm_shuffle_ps(g.fx, g.fx, lane),
        _mm_shuffle_ps(g.gy, g.gy, lane), _mm_shuffle_ps(g.fy, g.fy, lane)};
    return source.blend(row, j + K, w);
}

// The channels of that sample rounded in single precision, the largest
// offsets from the rounded values kept in `off`.
template <int K, class Source>
__m128i nearestLane(const Source& source, const BlockRow& row, int j, const GroupWeights& g,
                    __m128& off) {
    __m128 laneOff;
    const __m128i n = bilinear_simd::nearestChannels(sampleLane<K>(source, row, j, g), laneOff);
    off = _mm_max_ps(off, laneOff);
    return n;
}

// The four samples of a group, each with its four channels in the lanes of
// a vector, packed into their colours.
template <class Source>
__m128i sampleChannelLanes(const Source& source, const BlockRow& row, int j,
                           const GroupWeights& g) {
    __m128 off = _mm_setzero_ps();
    __m128i n[4] = {nearestLane<0>(source, row, j, g, off), nearestLane<1>(source, row, j, g, off),
                    nearestLane<2>(source, row, j, g, off), nearestLane<3>(source, row, j, g, off)};
    if (bilinear_simd::anyTie(off)) {
        n[0] = bilinear_simd::packedChannelsInDouble(sampleLane<0>(source, row, j, g));
        n[1] = bilinear_simd::packedChannelsInDouble(sampleLane<1>(source, row, j, g));
        n[2] = bilinear_simd::packedChannelsInDouble(sampleLane<2>(source, row, j, g));
        n[3] = bilinear_simd::packedChannelsInDouble(sampleLane<3>(source, row, j, g));
    }
    return bilinear_simd::packColors(n[0], n[1], n[2], n[3]);
}

// The source read straight from the image's pixels.
struct PixelSource {
    const Color* pixels;
    std::ptrdiff_t stride;

    void place(__m128i ix, __m128i iy, __m128, __m128, __m128i inside, BlockRow& row, int j) const {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row.ix + j), _mm_and_si128(ix, inside));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row.iy + j), _mm_and_si128(iy, inside));
    }

    static int clearLanes(const BlockRow&, int) { return 0; }

    __m128 blend(const BlockRow& row, int j, const bilinear_simd::Weights& w) const {
        const Color* p = pixels + static_cast<std::ptrdiff_t>(row.iy[j]) * stride + row.ix[j];
        return bilinear_simd::blendPixels(p, stride, w);
    }

    __m128i sampleGroup(const BlockRow& row, int j, const GroupWeights& g) const {
        return sampleChannelLanes(*this, row, j, g);
    }
};

// Converted blocks are worth it when there are more samples than pixels to
// convert, and are placed in single precision, exact below 2^24 pixels.
constexpr std::int64_t maxConvertedPixels = std::int64_t{1} << 22;

// Blocks up to this many pixels (a 40 x 40 layer and its margin) are
// converted on the stack.
constexpr int localPixels = 42 * 42;

// Where the mapped points' blocks lie among converted blocks. Where the
// blocks say which are clear, a point in a clear block is left out, its
// sample's top byte being 0: that is only for a stage under which such a
// pixel leaves its destination.
class BlockPlaces {
  public:
    BlockPlaces(const rotation::SourceBlocks& blocks, bool skipClear)
        : blocks(blocks), clear(skipClear ? blocks.clear : nullptr),
          left(_mm_set1_ps(static_cast<float>(blocks.left))),
          top(_mm_set1_ps(static_cast<float>(blocks.top))),
          stride(_mm_set1_ps(static_cast<float>(blocks.stride))) {}

    // The block's place is (iy - top) stride + (ix - left), whole numbers
    // below 2^24 for every drawn column.
    void place(__m128i, __m128i, __m128 ix, __m128 iy, __m128i inside, BlockRow& row, int j) const {
        const __m128 at = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(iy, top), stride), _mm_sub_ps(ix, left));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row.at + j),
                         _mm_and_si128(_mm_cvttps_epi32(at), inside));
    }

    // One bit for each of the four columns from j whose block is clear.
    int clearLanes(const BlockRow& row, int j) const {
        if (clear == nullptr) {
            return 0;
        }
        const std::int32_t* at = row.at + j;
        return clear[at[0]] | clear[at[1]] << 1 | clear[at[2]] << 2 | clear[at[3]] << 3;
    }

  protected:
    rotation::SourceBlocks blocks;

  private:
    const std::uint8_t* clear;
    __m128 left;
    __m128 top;
    __m128 stride;
};

// The blocks converted with each pixel's four channels.
class BlockSource : public BlockPlaces {
  public:
    using BlockPlaces::BlockPlaces;

    __m128 blend(const BlockRow& row, int j, const bilinear_simd::Weights& w) const {
        const rotation::Fractions* p = blocks.fractions + row.at[j];
        const std::ptrdiff_t below = blocks.stride;
        return bilinear_simd::blendFractions(_mm_load_ps(p[0].channels), _mm_load_ps(p[1].channels),
                                             _mm_load_ps(p[below].channels),
                                             _mm_load_ps(p[below + 1].channels), w);
    }

    __m128i sampleGroup(const BlockRow& row, int j, const GroupWeights& g) const {
        return sampleChannelLanes(*this, row, j, g);
    }
};

// The blocks of an image whose every pixel has equal blue, green and red,
// converted with each pixel's grey and alpha only. Those three channels
// would go through the same operations on the same fractions, so one lane
// stands for them, and a vector holds the grey and alpha of two samples:
// lane for lane the operations of the formulation, in its order.
class GreyBlockSource : public BlockPlaces {
  public:
    using BlockPlaces::BlockPlaces;

    __m128i sampleGroup(const BlockRow& row, int j, const GroupWeights& g) const {
        const std::int32_t* at = row.at + j;
        const __m128 first = blendPair(at[0], at[1], _mm_unpacklo_ps(g.gx, g.fx),
                                       _mm_unpacklo_ps(g.gy, g.gy), _mm_unpacklo_ps(g.fy, g.fy));
        const __m128 second = blendPair(at[2], at[3], _mm_unpackhi_ps(g.gx, g.fx),
                                        _mm_unpackhi_ps(g.gy, g.gy), _mm_unpackhi_ps(g.fy, g.fy));
        __m128 firstOff;
        __m128 secondOff;
        __m128i n01 = bilinear_simd::nearestChannels(first, firstOff);
        __m128i n23 = bilinear_simd::nearestChannels(second, secondOff);
        if (bilinear_simd::anyTie(_mm_max_ps(firstOff, secondOff))) {
            n01 = bilinear_simd::packedChannelsInDouble(first);
            n23 = bilinear_simd::packedChannelsInDouble(second);
        }
        // Blue, green and red from each sample's grey, the top byte from its alpha.
        return bilinear_simd::packColors(_mm_shuffle_epi32(n01, _MM_SHUFFLE(1, 0, 0, 0)),
                                         _mm_shuffle_epi32(n01, _MM_SHUFFLE(3, 2, 2, 2)),
                                         _mm_shuffle_epi32(n23, _MM_SHUFFLE(1, 0, 0, 0)),
                                         _mm_shuffle_epi32(n23, _MM_SHUFFLE(3, 2, 2, 2)));
    }

  private:
    // The samples of the blocks at s and t: lanes grey and alpha of s, then
    // of t. `across` holds gx and fx of s, then of t; gy and fy each sample's
    // weight twice.
    __m128 blendPair(std::int32_t s, std::int32_t t, __m128 across, __m128 gy, __m128 fy) const {
        const __m128 ws = _mm_shuffle_ps(across, across, _MM_SHUFFLE(1, 1, 0, 0));
        const __m128 wt = _mm_shuffle_ps(across, across, _MM_SHUFFLE(3, 3, 2, 2));
        const float* ps = blocks.greys + 2 * static_cast<std::ptrdiff_t>(s);
        const float* pt = blocks.greys + 2 * static_cast<std::ptrdiff_t>(t);
        const std::ptrdiff_t below = 2 * static_cast<std::ptrdiff_t>(blocks.stride);
        // p00 gx and p10 fx of each, then p01 gx and p11 fx.
        const __m128 tops = _mm_mul_ps(_mm_loadu_ps(ps), ws);
        const __m128 topt = _mm_mul_ps(_mm_loadu_ps(pt), wt);
        const __m128 bottoms = _mm_mul_ps(_mm_loadu_ps(ps + below), ws);
        const __m128 bottomt = _mm_mul_ps(_mm_loadu_ps(pt + below), wt);
        const __m128 upper =
            _mm_add_ps(_mm_mul_ps(_mm_shuffle_ps(tops, topt, _MM_SHUFFLE(1, 0, 1, 0)), gy),
                       _mm_mul_ps(_mm_shuffle_ps(tops, topt, _MM_SHUFFLE(3, 2, 3, 2)), gy));
        const __m128 lower =
            _mm_add_ps(_mm_mul_ps(_mm_shuffle_ps(bottoms, bottomt, _MM_SHUFFLE(1, 0, 1, 0)), fy),
                       _mm_mul_ps(_mm_shuffle_ps(bottoms, bottomt, _MM_SHUFFLE(3, 2, 3, 2)), fy));
        return _mm_add_ps(upper, lower);
    }
};

// Maps the columns [first, end) of a block in row ry into `row`, four at a
// time from first. Every group is mapped whole, drawn or not, which costs
// less than a branch that cannot be foreseen. The lanes past end are either
// past the block's columns, where the terms' NaNs keep them from being
// drawn, or columns that may be drawn like any other.
template <class Source>
std::uint64_t mapBlockRow(const Mapping& map, const Bounds& bounds, const ColumnTerms& terms,
                          int first, int end, float ry, const Source& source, BlockRow& row) {
    const __m128 saRy = _mm_set1_ps(map.sa * ry);
    const __m128 caRy = _mm_set1_ps(map.ca * ry);
    const __m128 cx = _mm_set1_ps(map.cx);
    const __m128 cy = _mm_set1_ps(map.cy);
    const __m128 shiftX = _mm_set1_ps(map.shiftX);
    const __m128 shiftY = _mm_set1_ps(map.shiftY);
    const __m128 lowX = _mm_set1_ps(bounds.lowX);
    const __m128 highX = _mm_set1_ps(bounds.highX);
    const __m128 lowY = _mm_set1_ps(bounds.lowY);
    const __m128 highY = _mm_set1_ps(bounds.highY);
    std::uint64_t mask = 0;
    for (int j = first; j < end; j += 4) {
        const __m128 sx =
            _mm_add_ps(_mm_add_ps(_mm_sub_ps(_mm_loadu_ps(terms.caRx + j), saRy), cx), shiftX);
        const __m128 sy =
            _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_loadu_ps(terms.saRx + j), caRy), cy), shiftY);
        const __m128 inside =
            _mm_and_ps(_mm_and_ps(_mm_cmplt_ps(lowX, sx), _mm_cmplt_ps(sx, highX)),
                       _mm_and_ps(_mm_cmplt_ps(lowY, sy), _mm_cmplt_ps(sy, highY)));
        const int drawn = _mm_movemask_ps(inside);
        // Drawn points have both coordinates above 1, where truncation and
        // the fractions it leaves are exact.
        const __m128i ix = _mm_cvttps_epi32(sx);
        const __m128i iy = _mm_cvttps_epi32(sy);
        const __m128 wholeX = _mm_cvtepi32_ps(ix);
        const __m128 wholeY = _mm_cvtepi32_ps(iy);
        source.place(ix, iy, wholeX, wholeY, _mm_castps_si128(inside), row, j);
        _mm_storeu_ps(row.fx + j, _mm_and_ps(_mm_sub_ps(sx, wholeX), inside));
        _mm_storeu_ps(row.fy + j, _mm_and_ps(_mm_sub_ps(sy, wholeY), inside));
        mask |= static_cast<std::uint64_t>(drawn) << j;
    }
    return mask;
}

// Samples the groups of four columns from first of a mapped block row, as
// mapBlockRow mapped them, into its colours: every group with a drawn
// column is sampled whole, which costs less than picking its columns out,
// and its four colours packed together. Returns the columns still drawn,
// those the source leaves out taken away.
template <class Source>
std::uint64_t sampleGroups(BlockRow& row, int first, int end, std::uint64_t mapped,
                           const Source& source) {
    const __m128 one = _mm_set1_ps(1.0f);
    std::uint64_t drawn = 0;
    for (int j = first; j < end; j += 4) {
        const int lanes = static_cast<int>((mapped >> j) & 15u) & ~source.clearLanes(row, j);
        if (lanes == 0) {
            continue;
        }
        const __m128 fx = _mm_loadu_ps(row.fx + j);
        const __m128 fy = _mm_loadu_ps(row.fy + j);
        const GroupWeights g{_mm_sub_ps(one, fx), fx, _mm_sub_ps(one, fy), fy};
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row.colours + j),
                         source.sampleGroup(row, j, g));
        drawn |= static_cast<std::uint64_t>(lanes) << j;
    }
    return drawn;
}

// Blocks of columns sampled row by row, the drawn pixels of each block row
// handed to the run loops together. Every box pixel is its own destination
// and the source is not in the canvas, so the order of the writes changes
// nothing.
template <class Source>
void drawInBlocks(const Mapping& map, const Bounds& bounds, const RowSpans* spans, int x0, int y0,
                  const Box& box, Canvas& canvas, const Source& source, ColumnSpan* drawnColumns) {
    ColumnTerms terms;
    BlockRow points;
    std::fill(std::begin(points.colours), std::end(points.colours), 0u);
    MaskedRowWriter rows(canvas);
    for (std::int64_t blockM = box.firstM; blockM < box.endM; blockM += blockColumns) {
        const std::int64_t blockEnd = std::min<std::int64_t>(blockM + blockColumns, box.endM);
        terms.compute(map, blockM, static_cast<int>(blockEnd - blockM));
        std::int64_t firstN = box.firstN;
        std::int64_t endN = box.endN;
        if (spans != nullptr) {
            spans->narrowRows(blockM, blockEnd, firstN, endN);
        }
        for (std::int64_t n = endN - 1; n >= firstN; --n) {
            std::int64_t first = blockM;
            std::int64_t end = blockEnd;
            if (spans != nullptr) {
                spans->narrow(n, first, end);
                if (first >= end) {
                    continue;
                }
            }
            const float ry = static_cast<float>(n) - map.halfH;
            const std::uint64_t mapped =
                mapBlockRow(map, bounds, terms, static_cast<int>(first - blockM),
                            static_cast<int>(end - blockM), ry, source, points);
            const std::uint64_t drawn =
                mapped != 0 ? sampleGroups(points, static_cast<int>(first - blockM),
                                           static_cast<int>(end - blockM), mapped, source)
                            : 0;
            if (drawn == 0) {
                continue;
            }
            // Only the columns from the first drawn one to the last.
            const int from = std::countr_zero(drawn);
            const int to = blockColumns - std::countl_zero(drawn);
            rows.write(static_cast<std::int32_t>(x0 + blockM + from),
                       static_cast<std::int32_t>(y0 + n), points.colours + from, to - from,
                       drawn >> from);
            if (drawnColumns != nullptr) {
                ColumnSpan& span = drawnColumns[n];
                span.first =
                    span.first < span.end ? std::min(span.first, blockM + from) : blockM + from;
                span.end = std::max(span.end, blockM + to);
            }
        }
    }
}

// Whether the image's pixels lie in the canvas's own memory: then every pixel
// must be sampled after the ones drawn before it, as the chain would.
bool imageInCanvas(const PixelSink& sink, const Image& image) {
    if (image.width <= 0 || image.height <= 0) {
        return false;
    }
    const std::uint32_t* first = image.pixels;
    return meetsCanvas(sink, first,
                       first + static_cast<std::ptrdiff_t>(image.width) *
                                   static_cast<std::ptrdiff_t>(image.height));
}

// Every pixel on its own through the chain, bottom row first and right to
// left, each sampled just before it is drawn.
void drawPixelByPixel(const Mapping& map, int x0, int y0, const Box& box, Canvas& canvas,
                      const Image& image) {
    const std::ptrdiff_t stride = image.width;
    for (std::int64_t n = box.endN - 1; n >= box.firstN; --n) {
        const float ry = static_cast<float>(n) - map.halfH;
        const float saRy = map.sa * ry;
        const float caRy = map.ca * ry;
        for (std::int64_t m = box.endM - 1; m >= box.firstM; --m) {
            const float rx = static_cast<float>(m) - map.halfW;
            const float sx = map.sourceX(rx, saRy);
            const float sy = map.sourceY(rx, caRy);
            if (!(1 < sx && sx < map.maxX && 1 < sy && sy < map.maxY)) {
                continue;
            }
            const int ix = static_cast<int>(sx);
            const int iy = static_cast<int>(sy);
            const float fx = sx - static_cast<float>(ix);
            const float fy = sy - static_cast<float>(iy);
            const bilinear_simd::Weights w{_mm_set1_ps(1 - fx), _mm_set1_ps(fx),
                                           _mm_set1_ps(1 - fy), _mm_set1_ps(fy)};
            const Color* p = image.pixels + static_cast<std::ptrdiff_t>(iy) * stride + ix;
            canvas.putPixel(static_cast<int>(x0 + m), static_cast<int>(y0 + n),
                            bilinear_simd::sampleColor(p, stride, w));
        }
    }
}

// The clipped, unaliased case: narrows what is visited, then samples in
// blocks, from the kept source's blocks when there is one.
void drawClipped(const Mapping& map, int x0, int y0, const Box& box, Canvas& canvas,
                 const Image& image, RotationSource* kept, ColumnSpan* drawn) {
    Origins origins{1, image.width - 2, 1, image.height - 2};
    if (origins.empty() || box.endM <= box.firstM || box.endN <= box.firstN) {
        return;
    }
    if (kept != nullptr) {
        kept->follow(image);
    }
    const Reach reach = reachOf(map, box);
    if (reach.monotonic) {
        narrowToReach(map, box, origins);
    }
    // Under a stage that a clear pixel leaves alone, only the blocks and
    // points with some opacity need a visit.
    const PixelOp* head = canvas.sink.head;
    const bool skipClear = head != nullptr && head->next == nullptr &&
                           pixel_ops::clearSourceKeepsDestination(head->kind);
    if (skipClear && !origins.empty() &&
        !(kept != nullptr ? narrowToOpaque(kept->opaque(), origins)
                          : narrowToOpaqueBlocks(image, origins))) {
        return;
    }
    if (origins.empty()) {
        return;
    }
    const Bounds bounds = boundsOf(origins);
    const RowSpans spans(map, bounds, reach, box);
    const RowSpans* rowSpans = reach.exactOffsets ? &spans : nullptr;
    const std::int64_t boxPixels = (box.endM - box.firstM) * (box.endN - box.firstN);
    const std::int64_t limit = std::min(boxPixels, maxConvertedPixels);
    rotation::SourceBlocks blocks;
    if (kept != nullptr && kept->blocksOf(origins, limit, blocks)) {
        if (blocks.greys != nullptr) {
            drawInBlocks(map, bounds, rowSpans, x0, y0, box, canvas,
                         GreyBlockSource(blocks, skipClear), drawn);
        } else {
            drawInBlocks(map, bounds, rowSpans, x0, y0, box, canvas, BlockSource(blocks, skipClear),
                         drawn);
        }
    } else if (kept == nullptr && origins.pixels() <= limit) {
        rotation::Fractions local[localPixels];
        rotation::FractionStore wide;
        rotation::Fractions* fractions = local;
        if (origins.pixels() > localPixels) {
            fractions = wide.hold(static_cast<std::size_t>(origins.pixels()));
        }
        rotation::convertBlocks(image.pixels, image.width, origins, fractions);
        std::uint8_t localClear[localPixels];
        std::vector<std::uint8_t> wideClear;
        std::uint8_t* clear = nullptr;
        if (skipClear) {
            clear = localClear;
            if (origins.pixels() > localPixels) {
                wideClear.resize(static_cast<std::size_t>(origins.pixels()));
                clear = wideClear.data();
            }
            rotation::markClearBlocks(image.pixels, image.width, origins, clear);
        }
        blocks = {fractions, nullptr, origins.x0, origins.y0, origins.x1 - origins.x0 + 2, clear};
        drawInBlocks(map, bounds, rowSpans, x0, y0, box, canvas, BlockSource(blocks, skipClear),
                     drawn);
    } else {
        drawInBlocks(map, bounds, rowSpans, x0, y0, box, canvas,
                     PixelSource{image.pixels, image.width}, drawn);
    }
}

// The rows of a box drawn pixel by pixel count as drawn whole.
void drawnWhole(ColumnSpan* drawn, std::int64_t boxW, std::int64_t boxH) {
    if (drawn != nullptr) {
        std::fill(drawn, drawn + boxH, ColumnSpan{0, boxW});
    }
}

void drawRotated(int x0, int y0, int x1, int y1, Canvas* canvas, const Image* image, float angle,
                 float scale, float offsetX, float offsetY, RotationSource* kept,
                 ColumnSpan* drawn) {
    const std::int64_t boxW = static_cast<std::int64_t>(x1) - x0;
    const std::int64_t boxH = static_cast<std::int64_t>(y1) - y0;
    if (drawn != nullptr && boxH > 0) {
        std::fill(drawn, drawn + boxH, ColumnSpan{0, 0});
    }
    if (canvas == nullptr || image == nullptr || image->pixels == nullptr) {
        return;
    }
    const double theta = std::numbers::pi * angle;
    const Mapping map{static_cast<float>(std::cos(theta) / scale),
                      static_cast<float>(std::sin(theta) / scale),
                      static_cast<float>(image->width) * 0.5f,
                      static_cast<float>(image->height) * 0.5f,
                      offsetX * scale,
                      offsetY * scale,
                      static_cast<float>(boxW) * 0.5f,
                      static_cast<float>(boxH) * 0.5f,
                      static_cast<float>(image->width - 1),
                      static_cast<float>(image->height - 1)};
    Box box{0, boxW, 0, boxH};
    if (!runsTakeFastPath(*canvas)) {
        drawPixelByPixel(map, x0, y0, box, *canvas, *image);
        drawnWhole(drawn, boxW, boxH);
        return;
    }
    // Box pixels off the canvas would draw nothing; skip them unvisited.
    box.firstM = std::max<std::int64_t>(0, -static_cast<std::int64_t>(x0));
    box.firstN = std::max<std::int64_t>(0, -static_cast<std::int64_t>(y0));
    box.endM = std::min<std::int64_t>(boxW, canvas->sink.clipWidth - static_cast<std::int64_t>(x0));
    box.endN =
        std::min<std::int64_t>(boxH, canvas->sink.clipHeight - static_cast<std::int64_t>(y0));
    // Image sides from 2^24 on are not exact in float, where the blocks'
    // bounds are worked out.
    constexpr int exactSide = 1 << 24;
    if (imageInCanvas(canvas->sink, *image) || image->width >= exactSide ||
        image->height >= exactSide) {
        drawPixelByPixel(map, x0, y0, box, *canvas, *image);
        drawnWhole(drawn, boxW, boxH);
    } else {
        drawClipped(map, x0, y0, box, *canvas, *image, kept, drawn);
    }
}

} // namespace

void drawImageRotated(int x0, int y0, int x1, int y1, Canvas* canvas, const Image* image,
                      float angle, float scale, float offsetX, float offsetY) {
    drawRotated(x0, y0, x1, y1, canvas, image, angle, scale, offsetX, offsetY, nullptr, nullptr);
}

void drawImageRotated(int x0, int y0, int x1, int y1, Canvas* canvas, const Image* image,
                      float angle, float scale, float offsetX, float offsetY,
                      RotationSource& kept) {
    drawRotated(x0, y0, x1, y1, canvas, image, angle, scale, offsetX, offsetY, &kept, nullptr);
}

void drawImageRotated(int x0, int y0, int x1, int y1, Canvas* canvas, const Image* image,
                      float angle, float scale, float offsetX, float offsetY, RotationSource& kept,
                      ColumnSpan* drawn) {
    drawRotated(x0, y0, x1, y1, canvas, image, angle, scale, offsetX, offsetY, &kept, drawn);
}
