// The pixel arithmetic the controls are checked against, written out plainly
// per pixel: the stage formulas byte by byte, the bilinear sample of a
// rotated layer, and a small buffer to compose expected pictures in.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "draw/canvas.h"
#include "pixels/image.h"
#include "pixels/vec4.h"
#include "widgets/rect.h"

namespace plain {

inline int byteOf(std::uint32_t c, int k) {
    return static_cast<int>((c >> (8 * k)) & 0xFFu);
}

inline std::uint32_t bytewise(std::uint32_t s, std::uint32_t d, int (*f)(int s, int d, int p), int p) {
    std::uint32_t out = 0;
    for (int k = 0; k < 4; ++k) {
        int v = f(byteOf(s, k), byteOf(d, k), p);
        v = v < 0 ? 0 : v > 255 ? 255 : v;
        out |= static_cast<std::uint32_t>(v) << (8 * k);
    }
    return out;
}

// What one stage makes of source s over destination d; nothing when it
// drops the pixel. Only the kinds the controls push.
inline std::optional<std::uint32_t> stage(int kind, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    switch (kind) {
    case OpNone:
        return s;
    case OpBlend:
        return mixColor(d, s, 255 - static_cast<int>(p & 0xFF));
    case OpAddBiased:
        return bytewise(
            s, d, [](int s, int d, int p) { return s + d - p; }, static_cast<int>(p));
    case OpSubtractBiased:
        return bytewise(
            s, d, [](int s, int d, int p) { return d - s + p; }, static_cast<int>(p));
    case OpAddBiasedDouble:
        return bytewise(
            s, d, [](int s, int d, int p) { return d + 2 * (s - p); }, static_cast<int>(p));
    case OpMultiply:
        return bytewise(
            s, d, [](int s, int d, int) { return (s * (d + 1)) >> 8; }, 0);
    case OpWriteAlpha:
        return (s & 0xFF000000u) | (d & 0x00FFFFFFu);
    case OpBlendSourceAlpha:
        return (d & 0xFF000000u) | (mixColor(s, d, static_cast<int>(s >> 24)) & 0x00FFFFFFu);
    case OpBlendDestAlpha:
        return (d & 0xFF000000u) | (mixColor(s, d, static_cast<int>(d >> 24)) & 0x00FFFFFFu);
    default:
        return std::nullopt;
    }
}

// The canvas's coverage curve: trunc(255 * sqrt(i / 255)).
inline int gamma(int i) {
    return static_cast<int>(std::pow(i / 255.0, 0.5) * 255.0);
}

// The sample a rotated copy puts at box pixel (m, n), or nothing where the
// sampling point is not well inside the image.
inline std::optional<std::uint32_t> rotatedSample(const Image& image, int boxW, int boxH, int m, int n, float angle,
                                                  float scale, float offsetX, float offsetY) {
    const double theta = std::numbers::pi * angle;
    const float ca = static_cast<float>(std::cos(theta) / scale);
    const float sa = static_cast<float>(std::sin(theta) / scale);
    const float rx = static_cast<float>(m) - static_cast<float>(boxW) * 0.5f;
    const float ry = static_cast<float>(n) - static_cast<float>(boxH) * 0.5f;
    const float sx = ca * rx - sa * ry + static_cast<float>(image.width) * 0.5f + offsetX * scale;
    const float sy = sa * rx + ca * ry + static_cast<float>(image.height) * 0.5f + offsetY * scale;
    if (!(1 < sx && sx < static_cast<float>(image.width - 1) && 1 < sy && sy < static_cast<float>(image.height - 1))) {
        return std::nullopt;
    }
    const int ix = static_cast<int>(sx);
    const int iy = static_cast<int>(sy);
    const float fx = sx - static_cast<float>(ix);
    const float fy = sy - static_cast<float>(iy);
    auto at = [&](int x, int y) { return fromColor(image.pixels[y * image.width + x]); };
    return ((at(ix, iy) * (1 - fx) * (1 - fy) + at(ix + 1, iy) * fx * (1 - fy)) +
            (at(ix, iy + 1) * (1 - fx) * fy + at(ix + 1, iy + 1) * fx * fy))
        .toColor();
}

// Pixels of a w x h area, top row first.
struct Picture {
    Picture(int w, int h, std::uint32_t fill = 0) : w(w), h(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * w + x]; }
    // Source s through one stage onto (x, y).
    void put(int x, int y, int kind, std::uint32_t param, std::uint32_t s) {
        if (const auto out = stage(kind, param, s, at(x, y))) {
            at(x, y) = *out;
        }
    }
    void hLine(int x0, int y, int x1, int kind, std::uint32_t param, std::uint32_t s) {
        for (int x = x0; x <= x1; ++x) {
            put(x, y, kind, param, s);
        }
    }
    void vLine(int x, int y0, int y1, int kind, std::uint32_t param, std::uint32_t s) {
        for (int y = y0; y <= y1; ++y) {
            put(x, y, kind, param, s);
        }
    }
    void fill(int x0, int y0, int x1, int y1, int kind, std::uint32_t param, std::uint32_t s) {
        for (int y = y0; y <= y1; ++y) {
            hLine(x0, y, x1, kind, param, s);
        }
    }
    int w;
    int h;
    std::vector<std::uint32_t> pixels;
};

// The twelve runs of the bevelled edge, in their order, through the biased
// stage, onto what the body left: the literal edge, byte by byte.
inline void bevelEdge(Picture& p, const Rect& b, bool sunken) {
    const int kind = sunken ? OpSubtractBiased : OpAddBiased;
    const int l = b.left, t = b.top, r = b.right, bt = b.bottom;
    p.hLine(l, t, r - 1, kind, 128, 0xB0B0B0);
    p.hLine(l, bt - 1, r - 1, kind, 128, 0x505050);
    p.vLine(l, t + 1, bt - 2, kind, 128, 0xB0B0B0);
    p.vLine(r - 1, t + 1, bt - 2, kind, 128, 0x505050);
    p.hLine(l + 1, t + 1, r - 2, kind, 128, 0xA0A0A0);
    p.hLine(l + 1, bt - 2, r - 2, kind, 128, 0x606060);
    p.vLine(l + 1, t + 2, bt - 3, kind, 128, 0xA0A0A0);
    p.vLine(r - 2, t + 2, bt - 3, kind, 128, 0x606060);
    p.hLine(l + 2, t + 2, r - 3, kind, 128, 0x909090);
    p.hLine(l + 2, bt - 3, r - 3, kind, 128, 0x707070);
    p.vLine(l + 2, t + 3, bt - 4, kind, 128, 0x909090);
    p.vLine(r - 3, t + 3, bt - 4, kind, 128, 0x707070);
}

// A filled rectangle with whole-number rows and fractional left and right
// edges: the edge columns mixed by their coverage through the canvas's
// gamma curve, full columns between them.
inline void barRows(Picture& p, float x0, float x1, int top, int bottom, std::uint32_t colour) {
    if (x1 < x0) {
        std::swap(x0, x1);
    }
    const int ix0 = static_cast<int>(x0);
    const int ix1 = static_cast<int>(x1);
    const int fx0 = static_cast<int>((x0 - std::trunc(x0)) * 255);
    const int fx1 = static_cast<int>((x1 - std::trunc(x1)) * 255);
    auto blend = [&](int x, int y, int coverage) { p.at(x, y) = mixColor(colour, p.at(x, y), gamma(coverage)); };
    for (int y = top; y <= bottom; ++y) {
        if (fx0 != 0) {
            blend(ix0, y, 255 - fx0);
        }
        for (int x = ix0 + (fx0 != 0); x <= ix1 - (fx1 != 0); ++x) {
            p.at(x, y) = colour;
        }
        if (fx1 != 0) {
            blend(ix1, y, fx1);
        }
    }
}

// The w x h block of a top-down buffer of width stride from (x0, y0) on.
inline std::vector<std::uint32_t> crop(const std::vector<std::uint32_t>& pixels, int stride, int x0, int y0, int w,
                                       int h) {
    std::vector<std::uint32_t> out;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            out.push_back(pixels[static_cast<std::size_t>(y) * stride + x]);
        }
    }
    return out;
}

} // namespace plain
