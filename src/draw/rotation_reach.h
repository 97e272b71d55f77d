// Which pixels of the box a turned image can reach: the values of one call
// of drawImageRotated, the box, the bounds of the source blocks, and what
// narrows the blocks, the rows and each row's columns to those that can be
// drawn. Everything here only ever leaves out pixels that the exact test
// would not draw, or that could not change the destination.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "draw/rotation_source.h"

class Image;

namespace rotation {

// The single-precision values of one call. The source point of box pixel
// (m, n) is sx = ((ca rx - sa ry) + cx) + shiftX, sy = ((sa rx + ca ry) + cy)
// + shiftY with rx = m - W / 2, ry = n - H / 2, each operation rounded in
// this order; it is drawn when 1 < sx < iw - 1 and 1 < sy < ih - 1.
struct Mapping {
    float ca;
    float sa;
    float cx;
    float cy;
    float shiftX;
    float shiftY;
    float halfW;
    float halfH;
    float maxX;
    float maxY;

    float sourceX(float rx, float saRy) const { return ca * rx - saRy + cx + shiftX; }
    float sourceY(float rx, float caRy) const { return sa * rx + caRy + cy + shiftY; }
};

// Box pixels m in [firstM, endM), n in [firstN, endN).
struct Box {
    std::int64_t firstM;
    std::int64_t endM;
    std::int64_t firstN;
    std::int64_t endN;
};

// The strict bounds a source point must lie within for its block to be one
// of the origins: with sx > 1, trunc(sx) >= x0 is sx >= x0 and trunc(sx) <= x1
// is sx < x1 + 1, so for the whole interior these are the formulation's
// own bounds 1 and iw - 1.
struct Bounds {
    float lowX;
    float highX;
    float lowY;
    float highY;
};

Bounds boundsOf(const Origins& o);

// Whether no operation of the mapping over the box can overflow (and so
// produce a NaN), and whether every rx and ry is exact: then a source
// coordinate is monotonic along every row and column and lies within a
// known distance of its value in exact arithmetic.
struct Reach {
    bool monotonic = false;
    bool exactOffsets = false;
    double errorX = 0;
    double errorY = 0;
};

Reach reachOf(const Mapping& map, const Box& box);

// Narrows the origins to the blocks the box can reach.
void narrowToReach(const Mapping& map, const Box& box, Origins& o);
// Narrows the origins to the blocks that meet `opaque`; false when none does.
bool narrowToOpaque(const OpaqueBounds& opaque, Origins& o);
// The same from a scan of the top bytes of the origins' own pixels.
bool narrowToOpaqueBlocks(const Image& image, Origins& o);

// The columns of a row that can hold drawn pixels, found in exact arithmetic
// with the bounds widened by the rounding error: a superset of the columns
// the exact test passes. Each bound is a linear function of the row, worked
// out once; a bound too large to be evaluated to a fraction of a column in
// double is left out, which only widens the spans.
class RowSpans {
  public:
    RowSpans(const Mapping& map, const Bounds& bounds, const Reach& reach, const Box& box) {
        const double lastRow = static_cast<double>(box.endN);
        // low < k rx + c0 + c1 ry < high for the source x (k = ca, c1 = -sa)
        // and y (k = sa, c1 = ca).
        add(map.ca, static_cast<double>(map.cx) + map.shiftX, -static_cast<double>(map.sa),
            bounds.lowX - reach.errorX, bounds.highX + reach.errorX, map, lastRow);
        add(map.sa, static_cast<double>(map.cy) + map.shiftY, map.ca, bounds.lowY - reach.errorY,
            bounds.highY + reach.errorY, map, lastRow);
    }

    // Narrows [first, end) (first >= 0) to the columns of row n that may be
    // drawn, with half a column to spare on each side: far more than the
    // bounds' error in double.
    void narrow(std::int64_t n, std::int64_t& first, std::int64_t& end) const {
        const double row = wholeAsDouble(n);
        if (!(lowRow < row && row < highRow)) {
            end = first;
            return;
        }
        double lo = wholeAsDouble(first);
        double hi = wholeAsDouble(end);
        for (int i = 0; i < count; ++i) {
            lo = std::max(lo, limits[i].lowAt0 + limits[i].perRow * row - spare);
            hi = std::min(hi, limits[i].highAt0 + limits[i].perRow * row + spare);
        }
        if (!(lo < hi)) {
            end = first;
            return;
        }
        // Both lie in [first, end] here, so truncation is the floor.
        end = std::min(end, truncateWithin(hi, end) + 1);
        first = std::min(truncateWithin(lo, end), end);
    }

    // Narrows the rows [firstN, endN) to those where narrow can leave
    // columns of [first, end), with a row to spare on each side. In a row
    // with a drawn pixel each lower bound lies at least half a column below
    // each upper one; each pair of bounds is a linear function of the row.
    void narrowRows(std::int64_t first, std::int64_t end, std::int64_t& firstN,
                    std::int64_t& endN) const {
        const double rows[2] = {static_cast<double>(firstN), static_cast<double>(endN)};
        double lo = std::max(rows[0], lowRow);
        double hi = std::min(rows[1], highRow);
        const Line lows[3] = {{static_cast<double>(first), 0}, lowLine(0), lowLine(1)};
        const Line highs[3] = {{static_cast<double>(end), 0}, highLine(0), highLine(1)};
        bool none = false;
        for (int a = 0; a <= count; ++a) {
            for (int b = 0; b <= count; ++b) {
                // highs[b] - lows[a] = at0 + perRow n > 0
                const double at0 = highs[b].at0 - lows[a].at0;
                const double perRow = highs[b].perRow - lows[a].perRow;
                if (perRow == 0) {
                    none = none || !(at0 > 0);
                } else if (perRow > 0) {
                    lo = std::max(lo, -at0 / perRow);
                } else {
                    hi = std::min(hi, -at0 / perRow);
                }
            }
        }
        if (none || !(lo < hi)) {
            endN = firstN;
            return;
        }
        // Both lie in [firstN, endN] here.
        firstN = std::max(firstN, static_cast<std::int64_t>(std::floor(lo)) - 1);
        endN = std::min(endN, static_cast<std::int64_t>(std::floor(hi)) + 2);
    }

  private:
    // v truncated, for 0 <= v <= limit. The 32-bit target converts a double
    // to a 32-bit whole number in one instruction but to a 64-bit one only
    // through the x87 unit, changing its rounding mode each time, which took
    // a tenth of a knob's redraw there.
    static std::int64_t truncateWithin(double v, std::int64_t limit) {
        if (limit <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<std::int32_t>(v);
        }
        return static_cast<std::int64_t>(v);
    }
    // v as a double, exactly; a 32-bit v converts in one instruction there.
    static double wholeAsDouble(std::int64_t v) {
        const auto narrow = static_cast<std::int32_t>(v);
        return narrow == v ? static_cast<double>(narrow) : static_cast<double>(v);
    }

    struct Limit {
        double lowAt0;
        double highAt0;
        double perRow;
    };
    struct Line {
        double at0;
        double perRow;
    };

    static constexpr double spare = 0.5;

    // The bounds narrow uses, with its spare columns.
    Line lowLine(int i) const { return {limits[i].lowAt0 - spare, limits[i].perRow}; }
    Line highLine(int i) const { return {limits[i].highAt0 + spare, limits[i].perRow}; }

    // Solved for m = rx + W / 2 with ry = n - H / 2: m lies between
    // (bound - c0 - c1 ry) / k + W / 2 for the two bounds.
    void add(double k, double c0, double c1, double low, double high, const Mapping& map,
             double lastRow) {
        if (k == 0) {
            addRows(c0, c1, low, high, map);
            return;
        }
        const double perRow = -c1 / k;
        const double atLow = (low - c0) / k + map.halfW - perRow * map.halfH;
        const double atHigh = (high - c0) / k + map.halfW - perRow * map.halfH;
        // Below 2^40 double is exact to 2^-12.
        if (!(std::abs(atLow) + std::abs(atHigh) + std::abs(perRow) * lastRow < 0x1p40)) {
            return;
        }
        limits[count++] = {std::min(atLow, atHigh), std::max(atLow, atHigh), perRow};
    }

    // Without a column term the bound holds for the whole row or none of it:
    // ry lies between (bound - c0) / c1 for the two bounds.
    void addRows(double c0, double c1, double low, double high, const Mapping& map) {
        if (c1 == 0) {
            return;
        }
        const double atLow = (low - c0) / c1 + map.halfH;
        const double atHigh = (high - c0) / c1 + map.halfH;
        if (!(std::abs(atLow) + std::abs(atHigh) < 0x1p40)) {
            return;
        }
        lowRow = std::max(lowRow, std::min(atLow, atHigh) - spare);
        highRow = std::min(highRow, std::max(atLow, atHigh) + spare);
    }

    Limit limits[2] = {};
    int count = 0;
    double lowRow = -INFINITY;
    double highRow = INFINITY;
};

} // namespace rotation
