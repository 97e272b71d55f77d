// Lines, rectangles and circles. Integer shapes are runs; the float shapes
// reach sub-pixel accuracy through plotPoint and coverage blends.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "draw/float_coords.h"
#include "draw/pixel_math.h"
#include "draw/pixel_runs.h"

namespace {

// Both ends are inclusive, so 3 to 7 gives 5; a reversed pair gives zero or less. Widening before
// the subtraction keeps far-apart ends from overflowing.
std::int64_t runLength(std::int32_t first, std::int32_t last) {
    return static_cast<std::int64_t>(last) - first + 1;
}

// trunc(frac(v) * 255): the fraction of a position as a byte, between -254
// and 254. Infinities and NaN have none.
int fractionByte(float v) {
    const float f = v - std::trunc(v);
    // Infinity minus itself is NaN, and only NaN differs from itself, so both cases give 0 without
    // an undefined cast to int. 2.5 gives 127 and -2.5 gives -127.
    return f == f ? static_cast<int>(f * 255) : 0;
}

std::int32_t saturateCoord(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -coordLimit, coordLimit));
}

} // namespace

void Canvas::hLine(int x0, int y, int x1, Color colour) {
    emitColorRun(*this, x0, y, 1, 0, runLength(x0, x1), colour);
}

void Canvas::vLine(int x, int y0, int y1, Color colour) {
    emitColorRun(*this, x, y0, 0, 1, runLength(y0, y1), colour);
}

void Canvas::fillRows(int x0, int y0, int x1, int y1, Color colour) {
    emitColorRect(*this, x0, y0, x1, y1, colour);
}

void Canvas::drawRect(int x0, int y0, int x1, int y1, bool filled, Color colour) {
    if (filled) {
        fillRows(x0, y0, x1, y1, colour);
        return;
    }
    // The horizontal edges own the corners, so the sides cover only the rows between: y0 = 2 and
    // y1 = 6 leave 3.
    const std::int64_t inner = runLength(y0, y1) - 2;
    hLine(x0, y0, x1, colour);
    if (inner > 0) {
        emitColorRun(*this, x1, y0 + 1, 0, 1, inner, colour);
        emitColorRun(*this, x0, y0 + 1, 0, 1, inner, colour);
    }
    hLine(x0, y1, x1, colour);
}

void Canvas::drawLineF(float x0, float y0, float x1, float y1, Color colour) {
    // Ordering the ends by y makes dy non-negative, so only dx needs its sign handled below.
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    plotPoint(x0, y0, colour);
    plotPoint(x1, y1, colour);
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float adx = dx < 0 ? -dx : dx;
    std::int32_t n;
    float stepX;
    float stepY;
    // The longer axis advances one pixel per step and the other by the slope: (0, 0) to (4, 2)
    // takes 4 steps of (1, 0.5). A line of no length divides 0 by 0 here, but n is then 0 and the
    // step goes unused.
    if (adx >= dy) {
        n = truncToInt(adx);
        stepX = dx < 0 ? -1.0f : 1.0f;
        stepY = dy / adx;
    } else {
        n = truncToInt(dy);
        stepX = dx / dy;
        stepY = 1.0f;
    }
    float x = x0;
    float y = y0;
    for (std::int32_t i = 0; i < n; ++i) {
        x += stepX;
        y += stepY;
        plotPoint(x, y, colour);
    }
}

void Canvas::mixPixel(int x, int y, Color colour, int weight) {
    // The position must be set before the reader runs, as the reader gets nothing but the sink to
    // find the destination pixel by.
    sink.x = x;
    sink.y = y;
    const std::uint32_t dest = sink.reader(sink);
    sink.colour = pixel_math::mix(colour, dest, weight);
    passPixelOn(sink);
}

void Canvas::drawRectF(float x0, float y0, float x1, float y1, bool filled, Color colour) {
    if (x1 < x0) {
        std::swap(x0, x1);
    }
    if (y1 < y0) {
        std::swap(y0, y1);
    }
    if (!filled) {
        drawLineF(x0, y0, x1, y0, colour);
        drawLineF(x1, y0 + 1, x1, y1 - 1, colour);
        drawLineF(x0, y0 + 1, x0, y1 - 1, colour);
        drawLineF(x0, y1, x1, y1, colour);
        return;
    }
    const std::int32_t ix0 = truncToInt(x0);
    const std::int32_t iy0 = truncToInt(y0);
    const std::int32_t ix1 = truncToInt(x1);
    const std::int32_t iy1 = truncToInt(y1);
    // Negative positions give negative fractions; coverage indices are held
    // to a byte as blendPixel holds its coverage.
    const int fx0 = fractionByte(x0);
    const int fy0 = fractionByte(y0);
    const int fx1 = fractionByte(x1);
    const int fy1 = fractionByte(y1);
    const std::int32_t w = truncToInt(x1 - x0);
    const std::int32_t h = truncToInt(y1 - y0);

    // A partly covered row: both ends weighted by the corner coverage, the
    // pixels between by the row's own fraction. With no whole column between
    // the edges only the first pixel is drawn.
    const auto edgeRow = [&](std::int32_t row, int fy) {
        // The corner's weight is the product of its two fractions: fx0 = 127 and fy = 127 give 128
        // * 127 >> 8 = 63 as the table index. The mask keeps the index within 0 to 255 when a
        // fraction is negative.
        mixPixel(ix0, row, colour, gammaTable[(((255 - fx0) * fy) >> 8) & 0xFF]);
        if (w < 1) {
            return;
        }
        std::int64_t first = 1;
        std::int64_t end = w;
        // On the fast path columns outside the clip width are skipped, so a very wide row costs no
        // more than the visible part: ix0 = -5 starts at i = 5.
        if (runsTakeFastPath(*this)) {
            first = std::max<std::int64_t>(first, -static_cast<std::int64_t>(ix0));
            end = std::min<std::int64_t>(end, static_cast<std::int64_t>(sink.clipWidth) - ix0);
        }
        const int middle = pixel_math::clampByte(fy);
        for (std::int64_t i = first; i < end; ++i) {
            mixPixel(static_cast<std::int32_t>(ix0 + i), row, colour, middle);
        }
        mixPixel(saturateCoord(static_cast<std::int64_t>(ix0) + w), row, colour,
                 gammaTable[((fx1 * fy) >> 8) & 0xFF]);
    };

    std::int64_t first = iy0;
    if (fy0 != 0) {
        edgeRow(iy0, fy0);
        ++first;
    }
    // The partly covered rows are taken off the whole ones: y0 = 2.5 and y1 = 6.5 give h = 4 and
    // first = 3, so last = 5, with rows 2 and 6 left to edgeRow.
    std::int64_t last = first + h - (fy0 != 0) - (fy1 != 0);
    clipRows(*this, first, last);
    // The solid span leaves out the columns blended by fraction, so no pixel is drawn twice: x0 =
    // 2.5 and x1 = 6.5 fill columns 3 to 5.
    const std::int32_t spanFirst = ix0 + (fx0 != 0);
    const std::int32_t spanLast = ix1 - (fx1 != 0);
    for (std::int64_t row = first; row <= last; ++row) {
        const std::int32_t r = saturateCoord(row);
        if (fx0 != 0) {
            blendPixel(ix0, r, colour, 255 - fx0);
        }
        hLine(spanFirst, r, spanLast, colour);
        if (fx1 != 0) {
            blendPixel(ix1, r, colour, fx1);
        }
    }
    if (fy1 != 0) {
        edgeRow(iy1, fy1);
    }
}

void Canvas::drawCircleF(float cx, float cy, float r, bool filled, Color colour) {
    // Below one pixel the circle fades instead of shrinking: r = 0.5 scales the colour by 191,
    // from 255 * 0.75. Returning for r <= 0 also keeps the division below away from zero.
    if (r < 1) {
        colour = scaleColor(colour, truncToInt(255 * r * (2 - r)));
        filled = false;
        if (r <= 0) {
            return;
        }
    }
    const float k = 1 / r;
    float a = r;
    float b = 0;
    std::int32_t top = -1;
    std::int32_t bottom = truncToInt(cy) - 1;
    // Stops as soon as A is not positive, which also ends a NaN radius.
    do {
        if (filled) {
            // As a shrinks, t moves down from the top of the circle and u down from its centre, b
            // being negative. Several steps can land on one row, so a row is filled only when it
            // passes the last one; top starting at -1 leaves out rows above 0.
            const std::int32_t t = truncToInt(cy - a);
            if (t > top) {
                top = t;
                hLine(truncToInt(cx + b) + 1, t, truncToInt(cx - b), colour);
            }
            const std::int32_t u = truncToInt(cy - b);
            if (u > bottom) {
                bottom = u;
                hLine(truncToInt(cx - a) + 1, u, truncToInt(cx + a), colour);
            }
        }
        // The four points are quarter turns of one another, so the loop covers the whole circle
        // while a falls from r to 0.
        plotPoint(cx + a, cy - b, colour);
        plotPoint(cx - a, cy + b, colour);
        plotPoint(cx + b, cy + a, colour);
        plotPoint(cx - b, cy - a, colour);
        // Each step turns (a, b) by about 1 / r, roughly one pixel along the edge. b must use the
        // new a, or the points would spiral outwards: r = 10 goes from (10, 0) to (10, -1) to
        // (9.9, -1.99).
        a = a + k * b;
        b = b - k * a;
    } while (a > 0);
}
