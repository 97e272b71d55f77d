#include "jpeg/color_convert.h"

#include "jpeg/jpeg_tables.h"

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

template <int H, int V>
void convertUpsampled(const std::uint8_t y[][64], const std::uint8_t cb[64],
                      const std::uint8_t cr[64], std::uint32_t* dest, int rowBytes) {
    const JpegTables& t = jpegTables();
    const std::uint8_t* clamp = t.rangeLimit + 256;
    for (int cy = 0; cy < 8; ++cy) {
        for (int cx = 0; cx < 8; ++cx) {
            const int b = cb[cy * 8 + cx];
            const int r = cr[cy * 8 + cx];
            const int blueTerm = t.cbToB[b];
            const int greenTerm = t.cbCrToG[r * 256 + b];
            const int redTerm = t.crToR[r];
            for (int dy = 0; dy < V; ++dy) {
                const int py = cy * V + dy;
                std::uint32_t* out =
                    reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(dest) + py * rowBytes);
                for (int dx = 0; dx < H; ++dx) {
                    const int px = cx * H + dx;
                    const int luma = y[(py / 8) * H + px / 8][(py % 8) * 8 + px % 8];
                    const std::uint32_t blue = clamp[luma + blueTerm];
                    const std::uint32_t green = clamp[luma + greenTerm];
                    const std::uint32_t red = clamp[luma + redTerm];
                    out[px] = red << 16 | green << 8 | blue;
                }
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
