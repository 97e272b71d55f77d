// Points, lines, rectangles and circles. Integer shapes are runs; the float
// shapes reach sub-pixel accuracy through points spread over four pixels
// and coverage blends, which over plain memory are done inline.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "draw/float_coords.h"
#include "draw/memory_access.h"
#include "draw/pixel_math.h"
#include "draw/pixel_runs.h"
#include "draw/pixel_simd.h"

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

// Points spread over their four pixels (plotPoint's, and those of lines and
// circles), the partly covered pixels of float rectangles, and the rows of
// discs. Over plain memory under no stage, or one stage with a form for a
// single pixel, each point's pixel is read once and written straight back:
// the mix and the stage both see what it held, as in the chain, whose
// second read finds it untouched. A point whose four pixels are all on the
// canvas is mixed four pixels at once. Such pixels count as written pixel by
// pixel; otherwise every pixel of a point, and every mixed one, goes through
// the chain. Under no stage a row is stored here as a run stores it, clipped
// once; otherwise it is a run.
class ShapeWriter {
  public:
    explicit ShapeWriter(Canvas& canvas) : canvas(canvas) {
        if (!runsTakeFastPath(canvas)) {
            return;
        }
        const StageLoops* loops = loopsOfChain(canvas.sink);
        if (loops != nullptr && loops->onePixel != nullptr) {
            stage = canvas.sink.head != nullptr ? loops->onePixel : nullptr;
            stageFour = canvas.sink.head != nullptr ? loops->fourPixels : nullptr;
            param = canvas.sink.head != nullptr ? canvas.sink.head->param : 0;
            direct = true;
        }
    }

    void plot(float x, float y, Color colour) {
        const PointSpread s = spreadPoint(x, y);
        if (!direct) {
            for (int k = 0; k < 4; ++k) {
                canvas.blendPixel(s.x + (k & 1), s.y + (k >> 1), colour, s.coverage[k]);
            }
            return;
        }
        const PixelSink& sink = canvas.sink;
        if (insideClip(sink, s.x, s.y) && insideClip(sink, s.x + 1, s.y + 1)) {
            plotInside(s, colour);
            return;
        }
        std::uint64_t drawn = 0;
        for (int k = 0; k < 4; ++k) {
            const std::int32_t px = s.x + (k & 1);
            const std::int32_t py = s.y + (k >> 1);
            if (!insideClip(sink, px, py)) {
                continue;
            }
            std::uint32_t* p = pixelAddress(sink, px, py);
            const std::uint32_t d = *p;
            const std::uint32_t mixed =
                pixel_math::mix(colour, d, canvas.gammaTable[s.coverage[k] & 0xFF]);
            *p = stage != nullptr ? stage(mixed, d, param) : mixed;
            ++drawn;
        }
        canvas.runPixels[RunPerPixel] += drawn;
    }

    // Colour mixed over the pixel at (x, y) with the weight as it is.
    void mix(std::int32_t x, std::int32_t y, Color colour, int weight) {
        if (!direct) {
            mixThroughChain(x, y, colour, weight);
            return;
        }
        if (!insideClip(canvas.sink, x, y)) {
            return;
        }
        std::uint32_t* p = pixelAddress(canvas.sink, x, y);
        const std::uint32_t d = *p;
        const std::uint32_t mixed = pixel_math::mix(colour, d, weight);
        *p = stage != nullptr ? stage(mixed, d, param) : mixed;
        ++canvas.runPixels[RunPerPixel];
    }

    void span(std::int32_t x0, std::int32_t y, std::int32_t x1, Color colour) {
        if (!direct || stage != nullptr) {
            canvas.hLine(x0, y, x1, colour);
            return;
        }
        const PixelSink& sink = canvas.sink;
        const std::int32_t left = std::max(x0, 0);
        const std::int32_t right = std::min(x1, sink.clipWidth - 1);
        if (static_cast<std::uint32_t>(y) >= static_cast<std::uint32_t>(sink.clipHeight) ||
            right < left) {
            return;
        }
        std::fill_n(pixelAddress(sink, left, y), right - left + 1, colour);
        canvas.runPixels[RunDirect] += static_cast<std::uint64_t>(right - left + 1);
    }

  private:
    void mixThroughChain(std::int32_t x, std::int32_t y, Color colour, int weight) {
        PixelSink& sink = canvas.sink;
        sink.x = x;
        sink.y = y;
        sink.colour = pixel_math::mix(colour, sink.reader(sink), weight);
        passPixelOn(sink);
    }

    // The four pixels are distinct, so mixing them together reads what the
    // pixel-by-pixel order would read.
    void plotInside(const PointSpread& s, Color colour) {
        std::uint32_t* upper = pixelAddress(canvas.sink, s.x, s.y);
        std::uint32_t* lower = pixelAddress(canvas.sink, s.x, s.y + 1);
        const __m128i d = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<__m128i*>(upper)),
                                             _mm_loadl_epi64(reinterpret_cast<__m128i*>(lower)));
        const std::uint8_t* gamma = canvas.gammaTable;
        const __m128i w =
            _mm_add_epi32(_mm_setr_epi32(gamma[s.coverage[0] & 0xFF], gamma[s.coverage[1] & 0xFF],
                                         gamma[s.coverage[2] & 0xFF], gamma[s.coverage[3] & 0xFF]),
                          _mm_set1_epi32(1));
        const __m128i pair = _mm_or_si128(w, _mm_slli_epi32(w, 16));
        __m128i out =
            pixel_simd::mix(_mm_set1_epi32(static_cast<int>(colour)), d,
                            _mm_unpacklo_epi32(pair, pair), _mm_unpackhi_epi32(pair, pair));
        if (stageFour != nullptr) {
            alignas(16) std::uint32_t mixed[4];
            alignas(16) std::uint32_t under[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(mixed), out);
            _mm_store_si128(reinterpret_cast<__m128i*>(under), d);
            stageFour(mixed, under, param);
            out = _mm_load_si128(reinterpret_cast<const __m128i*>(mixed));
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(upper), out);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(lower), _mm_unpackhi_epi64(out, out));
        canvas.runPixels[RunPerPixel] += 4;
    }

    Canvas& canvas;
    bool direct = false;
    StageLoops::OnePixel stage = nullptr; // null under no stage
    StageLoops::FourPixels stageFour = nullptr;
    std::uint32_t param = 0;
};

} // namespace

void Canvas::plotPoint(float x, float y, Color colour) {
    ShapeWriter(*this).plot(x, y, colour);
}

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
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    ShapeWriter writer(*this);
    writer.plot(x0, y0, colour);
    writer.plot(x1, y1, colour);
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float adx = dx < 0 ? -dx : dx;
    std::int32_t n;
    float stepX;
    float stepY;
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
        writer.plot(x, y, colour);
    }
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
    ShapeWriter writer(*this);

    // A partly covered row: both ends weighted by the corner coverage, the
    // pixels between by the row's own fraction. With no whole column between
    // the edges only the first pixel is drawn.
    const auto edgeRow = [&](std::int32_t row, int fy) {
        writer.mix(ix0, row, colour, gammaTable[(((255 - fx0) * fy) >> 8) & 0xFF]);
        if (w < 1) {
            return;
        }
        std::int64_t first = 1;
        std::int64_t end = w;
        if (runsTakeFastPath(*this)) {
            first = std::max<std::int64_t>(first, -static_cast<std::int64_t>(ix0));
            end = std::min<std::int64_t>(end, static_cast<std::int64_t>(sink.clipWidth) - ix0);
        }
        const int middle = pixel_math::clampByte(fy);
        for (std::int64_t i = first; i < end; ++i) {
            writer.mix(static_cast<std::int32_t>(ix0 + i), row, colour, middle);
        }
        writer.mix(saturateCoord(static_cast<std::int64_t>(ix0) + w), row, colour,
                   gammaTable[((fx1 * fy) >> 8) & 0xFF]);
    };

    std::int64_t first = iy0;
    if (fy0 != 0) {
        edgeRow(iy0, fy0);
        ++first;
    }
    std::int64_t last = first + h - (fy0 != 0) - (fy1 != 0);
    clipRows(*this, first, last);
    const std::int32_t spanFirst = ix0 + (fx0 != 0);
    const std::int32_t spanLast = ix1 - (fx1 != 0);
    for (std::int64_t row = first; row <= last; ++row) {
        const std::int32_t r = saturateCoord(row);
        if (fx0 != 0) {
            writer.mix(ix0, r, colour, gammaTable[(255 - fx0) & 0xFF]);
        }
        hLine(spanFirst, r, spanLast, colour);
        if (fx1 != 0) {
            writer.mix(ix1, r, colour, gammaTable[fx1 & 0xFF]);
        }
    }
    if (fy1 != 0) {
        edgeRow(iy1, fy1);
    }
}

void Canvas::drawCircleF(float cx, float cy, float r, bool filled, Color colour) {
    if (r < 1) {
        colour = scaleColor(colour, truncToInt(255 * r * (2 - r)));
        filled = false;
        if (r <= 0) {
            return;
        }
    }
    ShapeWriter writer(*this);
    const float k = 1 / r;
    float a = r;
    float b = 0;
    std::int32_t top = -1;
    std::int32_t bottom = truncToInt(cy) - 1;
    // Stops as soon as A is not positive, which also ends a NaN radius.
    do {
        if (filled) {
            const std::int32_t t = truncToInt(cy - a);
            if (t > top) {
                top = t;
                writer.span(truncToInt(cx + b) + 1, t, truncToInt(cx - b), colour);
            }
            const std::int32_t u = truncToInt(cy - b);
            if (u > bottom) {
                bottom = u;
                writer.span(truncToInt(cx - a) + 1, u, truncToInt(cx + a), colour);
            }
        }
        writer.plot(cx + a, cy - b, colour);
        writer.plot(cx - a, cy + b, colour);
        writer.plot(cx + b, cy + a, colour);
        writer.plot(cx - b, cy - a, colour);
        a = a + k * b;
        b = b - k * a;
    } while (a > 0);
}
