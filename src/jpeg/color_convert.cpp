#include "jpeg/color_convert.h"

#include "jpeg/jpeg_tables.h"

#include <cstring>

void UpsamplingMaps::build(int h, int v) {
    for (int k = 0; k < 4; ++k)
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column) {
                int i = 8 * (k / 2) + row;
                int j = 8 * (k % 2) + column;
                map[k][row * 8 + column] = static_cast<std::uint8_t>(j / h + (i / v) * 8);
            }
}

void convertBlock(const std::uint8_t y[64], const std::uint8_t cb[64], const std::uint8_t cr[64],
                  const std::uint8_t* map, std::uint32_t* dest, int rowBytes) {
    const JpegTables& t = jpegTables();
    const std::uint8_t* clamp = t.rangeLimit + 256;
    for (int row = 0; row < 8; ++row) {
        std::uint32_t* out =
            reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(dest) + row * rowBytes);
        for (int column = 0; column < 8; ++column) {
            int n = row * 8 + column;
            int k = map ? map[n] : n;
            int luma = y[n];
            int b = cb[k];
            int r = cr[k];
            std::uint32_t blue = clamp[luma + t.cbToB[b]];
            std::uint32_t green = clamp[luma + t.cbCrToG[r * 256 + b]];
            std::uint32_t red = clamp[luma + t.crToR[r]];
            out[column] = red << 16 | green << 8 | blue;
        }
    }
}

namespace {

inline int clampSample(int v) {
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

// Per chroma row: the three colour terms of each pixel column, then every
// pixel row under it as plain arithmetic on whole rows, which the compiler
// turns into vector code. The clamp gives what the range table gives for
// every sum a pixel can have (-226 to 480).
template <int H, int V>
void convertUpsampled(const std::uint8_t y[][64], const std::uint8_t cb[64],
                      const std::uint8_t cr[64], std::uint32_t* dest, int rowBytes) {
    constexpr int width = 8 * H;
    const JpegTables& t = jpegTables();
    for (int cy = 0; cy < 8; ++cy) {
        std::int16_t blueTerm[width], greenTerm[width], redTerm[width];
        for (int cx = 0; cx < 8; ++cx) {
            const int b = cb[cy * 8 + cx];
            const int r = cr[cy * 8 + cx];
            for (int dx = 0; dx < H; ++dx) {
                blueTerm[cx * H + dx] = t.cbToB[b];
                greenTerm[cx * H + dx] = t.cbCrToG[r * 256 + b];
                redTerm[cx * H + dx] = t.crToR[r];
            }
        }
        for (int dy = 0; dy < V; ++dy) {
            const int py = cy * V + dy;
            std::uint8_t luma[width];
            for (int half = 0; half < H; ++half)
                std::memcpy(luma + 8 * half, y[(py / 8) * H + half] + (py % 8) * 8, 8);
            std::uint32_t* out =
                reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(dest) + py * rowBytes);
            for (int x = 0; x < width; ++x) {
                const std::uint32_t blue = clampSample(luma[x] + blueTerm[x]);
                const std::uint32_t green = clampSample(luma[x] + greenTerm[x]);
                const std::uint32_t red = clampSample(luma[x] + redTerm[x]);
                out[x] = red << 16 | green << 8 | blue;
            }
        }
    }
}

} // namespace

void convertMcu(int h, int v, const std::uint8_t y[][64], const std::uint8_t cb[64],
                const std::uint8_t cr[64], std::uint32_t* dest, int rowBytes) {
    if (h == 2 && v == 2)
        convertUpsampled<2, 2>(y, cb, cr, dest, rowBytes);
    else if (h == 2)
        convertUpsampled<2, 1>(y, cb, cr, dest, rowBytes);
    else if (v == 2)
        convertUpsampled<1, 2>(y, cb, cr, dest, rowBytes);
    else
        convertBlock(y[0], cb, cr, nullptr, dest, rowBytes);
}
