// The scalar formulation of drawImageRotated, kept as the reference the
// vectorised blit is held to: every pixel computed on its own, in single
// precision in the order the sums are written, and put through the chain one
// by one, bottom row first and right to left.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

#include "draw/canvas.h"
#include "draw/pixel_runs.h"
#include "pixels/image.h"
#include "pixels/vec4.h"

namespace reference {

// Each byte value over 255, as fromColor gives it.
struct ByteFractions {
    float v[256];
    ByteFractions() {
        for (int i = 0; i < 256; ++i) {
            v[i] = static_cast<float>(i) / 255.0f;
        }
    }
};
inline const ByteFractions byteFraction;

// (p00 (1 - fx)(1 - fy) + p10 fx (1 - fy)) + (p01 (1 - fx) fy + p11 fx fy) on
// the four channels, with the float operations of Vec4's fromColor, products
// and sums in the same order.
inline Vec4 bilinear(Color p00, Color p10, Color p01, Color p11, float fx, float fy) {
    const float gx = 1 - fx;
    const float gy = 1 - fy;
    float c[4];
    for (int k = 0; k < 4; ++k) {
        const int shift = 8 * k;
        const float a = byteFraction.v[(p00 >> shift) & 0xFFu];
        const float b = byteFraction.v[(p10 >> shift) & 0xFFu];
        const float d = byteFraction.v[(p01 >> shift) & 0xFFu];
        const float e = byteFraction.v[(p11 >> shift) & 0xFFu];
        c[k] = (a * gx * gy + b * fx * gy) + (d * gx * fy + e * fx * fy);
    }
    return Vec4(c[2], c[1], c[0], c[3]);
}

inline void drawImageRotated(int x0, int y0, int x1, int y1, Canvas* canvas, const Image* image, float angle,
                             float scale, float offsetX, float offsetY) {
    if (canvas == nullptr || image == nullptr || image->pixels == nullptr) {
        return;
    }
    const double theta = std::numbers::pi * angle;
    const float ca = static_cast<float>(std::cos(theta) / scale);
    const float sa = static_cast<float>(std::sin(theta) / scale);
    const std::int64_t boxW = static_cast<std::int64_t>(x1) - x0;
    const std::int64_t boxH = static_cast<std::int64_t>(y1) - y0;
    const int iw = image->width;
    const int ih = image->height;
    const float cx = static_cast<float>(iw) * 0.5f;
    const float cy = static_cast<float>(ih) * 0.5f;
    const float halfW = static_cast<float>(boxW) * 0.5f;
    const float halfH = static_cast<float>(boxH) * 0.5f;
    const float shiftX = offsetX * scale;
    const float shiftY = offsetY * scale;
    const float maxX = static_cast<float>(iw - 1);
    const float maxY = static_cast<float>(ih - 1);
    const Color* px = image->pixels;
    // Box pixels off the canvas would draw nothing; skip them unvisited.
    std::int64_t firstM = 0;
    std::int64_t firstN = 0;
    std::int64_t endM = boxW;
    std::int64_t endN = boxH;
    if (runsTakeFastPath(*canvas)) {
        firstM = std::max<std::int64_t>(0, -static_cast<std::int64_t>(x0));
        firstN = std::max<std::int64_t>(0, -static_cast<std::int64_t>(y0));
        endM = std::min<std::int64_t>(endM, canvas->sink.clipWidth - static_cast<std::int64_t>(x0));
        endN = std::min<std::int64_t>(endN, canvas->sink.clipHeight - static_cast<std::int64_t>(y0));
    }
    for (std::int64_t n = endN - 1; n >= firstN; --n) {
        const float ry = static_cast<float>(n) - halfH;
        for (std::int64_t m = endM - 1; m >= firstM; --m) {
            const float rx = static_cast<float>(m) - halfW;
            const float sx = ca * rx - sa * ry + cx + shiftX;
            const float sy = sa * rx + ca * ry + cy + shiftY;
            // Strictly inside, so the four samples stay in the image.
            if (!(1 < sx && sx < maxX && 1 < sy && sy < maxY)) {
                continue;
            }
            const int ix = static_cast<int>(sx);
            const int iy = static_cast<int>(sy);
            const float fx = sx - static_cast<float>(ix);
            const float fy = sy - static_cast<float>(iy);
            const Color* row = px + static_cast<std::ptrdiff_t>(iy) * iw + ix;
            const Vec4 v = bilinear(row[0], row[1], row[iw], row[iw + 1], fx, fy);
            canvas->putPixel(static_cast<int>(x0 + m), static_cast<int>(y0 + n), v.toColor());
        }
    }
}

} // namespace reference
